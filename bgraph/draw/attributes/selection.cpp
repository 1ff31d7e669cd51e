// Pen and brush selection around primitives, and rectangle fills.
#include "bgraph/draw/attributes/selection.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "platform/gdi/gdi.h"

namespace {

// Brackets the drawing of a primitive between a select call and its matching end call, with
// BgrDcState carrying the replaced values from one to the other. The reference context decides
// whether the device is monochrome, while the changes are made to the target context. The set
// comes from the caller or, when that is null, from the element's part. A select call that returns
// -1 has stored nothing, so its end call must not follow.
BgrAttributes* setFor(BgrAttributes* set, BgrShape* element) {
  if (set) return set;
  return element && element->part ? element->part->attributes : nullptr;
}

// The fill brush of a selector on a monochrome device: a patterned set
// draws its hatch through the background brush.
BgrBrush* monochromeFillBrush(int16_t selector, BgrAttributes* set) {
  // With pattern 0 the selector's own brush is used, and bgrBrushHandleFor picks white or a hatch
  // from its colour.
  switch (selector) {
    case BGR_SELECT_FORE: return set->pattern ? set->back : set->fore;
    case BGR_SELECT_BACK: return set->back;
    case BGR_SELECT_SHADE: return set->pattern ? set->back : set->shade;
    default: return nullptr;
  }
}

// SetBkMode returns the mode it replaces, but the colour has to be read here before the select
// functions overwrite it.
void saveBackground(HDC target, BgrDcState* state, int mode) {
  state->backColor = GetBkColor(target);
  state->backMode = SetBkMode(target, mode);
}

void restoreBackground(HDC target, const BgrDcState* state) {
  SetBkColor(target, state->backColor);
  SetBkMode(target, state->backMode);
}

// The colour-device brush choice: the selector's brush, or for a patterned
// set the background brush over the selector's colour.
void selectColorBrush(HDC target, BgrDcState* state, BgrBrush* chosen, BgrAttributes* set) {
  // A hatch brush paints its lines in its own colour, and opaque mode paints the gaps in the
  // context's background colour. A green shade over a blue background thus gives blue lines on
  // green; the background selector gives one plain colour, as lines and gaps match.
  if (set->pattern) {
    state->brush = SelectObject(target, bgrBrushHandle(set->back));
    SetBkColor(target, bgrColorRgb(bgrBrushColor(chosen)));
  } else {
    state->brush = SelectObject(target, bgrBrushHandle(chosen));
  }
}

}  // namespace

bool bgrIsMonochrome(HDC hdc) {
  int depth = GetDeviceCaps(hdc, PLANES) * GetDeviceCaps(hdc, BITSPIXEL);
  bool twoShades = depth <= 1;  // 2 ^ depth <= 2
  // GetDeviceCaps reports -1 colours for devices deeper than 8 bits per pixel, which would pass
  // this test alone, so the depth must be small as well.
  int colours = GetDeviceCaps(hdc, NUMCOLORS);
  return twoShades && colours <= 2;
}

int16_t bgrSelectFill(HDC reference, HDC target, BgrDcState* state, int16_t selector, BgrAttributes* set,
                      BgrShape* element) {
  set = setFor(set, element);
  BgrBrush* chosen = bgrAttributesBrush(selector, set);
  // Checked before anything is saved or selected, which is why a failure leaves the target as it
  // was.
  if (!chosen) return -1;
  saveBackground(target, state, OPAQUE);
  if (bgrIsMonochrome(reference)) {
    state->brush = SelectObject(target, bgrBrushHandleFor(monochromeFillBrush(selector, set), true));
    SetBkColor(target, 0xFFFFFF);
  } else {
    selectColorBrush(target, state, chosen, set);
  }
  state->pen = SelectObject(target, bgrPenHandle(PS_SOLID, false, set->back));
  return 0;
}

// Must run before the set's brushes release their records, because GDI does not delete a pen or
// brush that is still selected in a device context.
int16_t bgrEndFill(HDC, HDC target, BgrDcState* state) {
  SelectObject(target, state->pen);
  SelectObject(target, state->brush);
  restoreBackground(target, state);
  return 0;
}

int16_t bgrSelectLine(HDC reference, HDC target, BgrDcState* state, int16_t selector, uint16_t penStyle,
                      BgrAttributes* set, BgrShape* element) {
  BgrBrush* chosen = bgrAttributesBrush(selector, setFor(set, element));
  if (!chosen) return -1;
  // Transparent mode leaves the gaps of a dashed pen unpainted; the fills need opaque mode for
  // their hatch gaps.
  saveBackground(target, state, TRANSPARENT);
  state->pen = SelectObject(target, bgrPenHandle(penStyle, bgrIsMonochrome(reference), chosen));
  return 0;
}

// The brush field of the state is not read, since bgrSelectLine does not fill it.
int16_t bgrEndLine(HDC, HDC target, BgrDcState* state) {
  SelectObject(target, state->pen);
  restoreBackground(target, state);
  return 0;
}

int16_t bgrSelectBrushOnly(HDC, HDC target, BgrDcState* state, int16_t selector, BgrAttributes* set,
                           BgrShape* element) {
  set = setFor(set, element);
  BgrBrush* chosen = bgrAttributesBrush(selector, set);
  if (!chosen) return -1;
  saveBackground(target, state, OPAQUE);
  selectColorBrush(target, state, chosen, set);
  return 0;
}

int16_t bgrEndBrushOnly(HDC, HDC target, BgrDcState* state) {
  SelectObject(target, state->brush);
  restoreBackground(target, state);
  return 0;
}

int16_t bgrFillFrameRect(HDC, HDC target, int32_t x, int32_t y, int32_t width, int32_t height, int16_t frame,
                         BgrAttributes* set) {
  if (!set) return 0;
  // The right and bottom edges are excluded: x = 50 and width = 20 cover the pixels 50 to 69.
  RECT rect{x, y, x + width, y + height};
  FillRect(target, &rect, bgrBrushHandle(set->back));
  // Drawn after the fill, which covers the same edge pixels.
  if (frame) FrameRect(target, &rect, bgrBrushHandle(set->fore));
  return 0;
}

int16_t bgrFillGraphRect(HDC reference, HDC target, int32_t width, int32_t height, int16_t frame,
                         BgrAttributes* set) {
  return bgrFillFrameRect(reference, target, 0, 0, width, height, frame, set);
}
