// The metric and colour tables of Windows 3.1 (VGA-sized elements, "Windows
// Default" colours) on the platform's 1024 x 768 screen, and one brush per
// system colour.
#include "platform/user/paint/system_metrics.h"

#include <array>

#include "platform/gdi/surface_dc.h"

namespace {

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int captionHeight = 20;

constexpr std::array<int, 43> metrics = {
    screenWidth,                  // SM_CXSCREEN
    screenHeight,                 // SM_CYSCREEN
    17,                           // SM_CXVSCROLL
    17,                           // SM_CYHSCROLL
    captionHeight,                // SM_CYCAPTION
    1,                            // SM_CXBORDER
    1,                            // SM_CYBORDER
    4,                            // SM_CXDLGFRAME
    4,                            // SM_CYDLGFRAME
    17,                           // SM_CYVTHUMB
    17,                           // SM_CXHTHUMB
    32,                           // SM_CXICON
    32,                           // SM_CYICON
    32,                           // SM_CXCURSOR
    32,                           // SM_CYCURSOR
    18,                           // SM_CYMENU
    screenWidth,                  // SM_CXFULLSCREEN
    screenHeight - captionHeight, // SM_CYFULLSCREEN
    0,                            // SM_CYKANJIWINDOW
    1,                            // SM_MOUSEPRESENT
    17,                           // SM_CYVSCROLL
    17,                           // SM_CXHSCROLL
    0,                            // SM_DEBUG
    0,                            // SM_SWAPBUTTON
    0, 0, 0, 0,                   // reserved
    100,                          // SM_CXMIN
    27,                           // SM_CYMIN
    18,                           // SM_CXSIZE
    18,                           // SM_CYSIZE
    5,                            // SM_CXFRAME
    5,                            // SM_CYFRAME
    100,                          // SM_CXMINTRACK
    27,                           // SM_CYMINTRACK
    4,                            // SM_CXDOUBLECLK
    4,                            // SM_CYDOUBLECLK
    64,                           // SM_CXICONSPACING
    64,                           // SM_CYICONSPACING
    0,                            // SM_MENUDROPALIGNMENT
    0,                            // SM_PENWINDOWS
    0,                            // SM_DBCSENABLED
};

std::array<COLORREF, 21> colors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

std::array<HBRUSH, 21>& colorBrushes() {
  static std::array<HBRUSH, 21> brushes{};
  return brushes;
}

}  // namespace

int GetSystemMetrics(int index) {
  if (index < 0 || index >= static_cast<int>(metrics.size())) return 0;
  return metrics[index];
}

void SetSysColors(int count, const int* elements, const COLORREF* values) {
  for (int i = 0; i < count; ++i) {
    if (elements[i] < 0 || elements[i] >= static_cast<int>(colors.size())) continue;
    const auto index = static_cast<std::size_t>(elements[i]);
    colors[index] = values[i];
    colorBrushes()[index] = 0;  // the next request makes a brush of the new colour
  }
}

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(colors.size())) return 0;
  return colors[index];
}

HBRUSH systemColorBrush(int index) {
  if (index < 0 || index >= static_cast<int>(colors.size())) return 0;
  HBRUSH& brush = colorBrushes()[static_cast<std::size_t>(index)];
  if (brush == 0) brush = createPermanentBrush(colors[static_cast<std::size_t>(index)]);
  return brush;
}

HBRUSH backgroundBrush(HBRUSH background) {
  if (background > 0 && background <= colors.size()) return systemColorBrush(background - 1);
  return background;
}
