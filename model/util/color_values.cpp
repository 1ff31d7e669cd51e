// Resolution of system-colour references through the system's current
// colours.
#include "model/util/color_values.h"

#include "platform/user/paint/system_metrics.h"

// Turns a colour value into a concrete colour by testing its reference bits in turn, the first set
// one winning: 0x44000000 gives the window colour, not the button face. With none set, 0x01FF8040
// gives 0xFF8040.
COLORREF gfModelColorToRGB(uint32_t colorValue) {
  if (colorValue & COLORVALUE_WINDOW) return GetSysColor(COLOR_WINDOW);
  if (colorValue & COLORVALUE_APPWORKSPACE) return GetSysColor(COLOR_APPWORKSPACE);
  if (colorValue & COLORVALUE_WINDOW_ALSO) return GetSysColor(COLOR_WINDOW);
  if (colorValue & COLORVALUE_BUTTONFACE) return GetSysColor(COLOR_BTNFACE);
  if (colorValue & COLORVALUE_WINDOWTEXT) return GetSysColor(COLOR_WINDOWTEXT);
  if (colorValue & COLORVALUE_SYSTEM_INDEX) return GetSysColor(static_cast<int>(colorValue & 0xFFFF));
  return colorValue & 0x00FFFFFF;
}
