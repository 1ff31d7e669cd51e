// The one tracked button press.
#include "render/painters/button_press.h"

namespace {

ButtonPress& current() {
  static ButtonPress press{};
  return press;
}

}  // namespace

void gfPaintMarkButtonPress(const ButtonPress& press) {
  // A press without an object is stored as all zeros, so no old report, row or active flag
  // remains.
  current() = press.object != nullptr ? press : ButtonPress{};
}

ButtonPress gfPaintButtonPress() { return current(); }
