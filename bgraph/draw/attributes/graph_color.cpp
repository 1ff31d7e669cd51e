// Resolution of flagged graph colours through the system colours, and the
// default colour sequence.
#include "bgraph/draw/attributes/graph_color.h"

#include "platform/user/paint/system_metrics.h"

namespace {

// The system colour index a colour's flags name, -1 for none.
int systemIndexOf(uint32_t color) {
  if (color & BGR_COLOR_DESKTOP) return COLOR_BACKGROUND;
  if (color & BGR_COLOR_WINDOWTEXT) return COLOR_WINDOWTEXT;
  if (color & BGR_COLOR_APPWORKSPACE) return COLOR_APPWORKSPACE;
  if (color & BGR_COLOR_WINDOW) return COLOR_WINDOW;
  if (color & BGR_COLOR_BTNFACE) return COLOR_BTNFACE;
  // Reached only when no flag tested above is set. BGR_COLOR_TRANSPARENT is not tested, so it
  // alone gives -1.
  if (color & BGR_COLOR_SYSTEM) return static_cast<int>(color & 0xFFFFu);
  return -1;
}

// Values are in Windows order with red in the lowest byte, so 0x0000FF is red.
constexpr uint32_t kDefaultColors[14] = {
    0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
    0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080, 0xC000C0,
};

}  // namespace

uint32_t bgrResolveColor(uint32_t color) {
  int index = systemIndexOf(color);
  if (index < 0) return color;
  // With a white window colour, 0x40000000 becomes 0x40FFFFFF; the kept flag lets it be resolved
  // again.
  return (color & 0xFF000000u) | bgrColorRgb(GetSysColor(index));
}

uint32_t bgrDefaultColor(int32_t n) {
  int32_t remainder = n % 14;
  // The remainder takes the sign of n: -1 gives black, but -14 gives remainder 0 and so grey.
  return remainder < 0 ? 0 : kDefaultColors[remainder];
}

int32_t bgrMonoPattern(uint32_t color) {
  uint32_t rgb = bgrColorRgb(bgrResolveColor(color));
  for (int32_t i = 0; i < 16; ++i) {
    // Blue, 0xFF0000, is entry 3 and gets hatch 4; entry 13 gets 13 % 6 + 1 = 2.
    if (bgrDefaultColor(i) == rgb) return i % 6 + 1;
  }
  return static_cast<int32_t>(rgb & 1u) + 1;
}
