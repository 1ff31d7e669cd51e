// Selecting an attribute set's pens and brushes into the target device
// context around each primitive, with the monochrome fallback decided on the
// reference context, and the rectangle fills of graph areas.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrAttributes;
class BgrShape;

// What a selection changed in the target context, put back by its end call.
struct BgrDcState {
  COLORREF backColor;
  int backMode;
  HBRUSH brush;
  HPEN pen;
};

// Whether the device behind `hdc` shows two colours at most: 2 raised to
// planes x bits per pixel is at most 2 and it has at most 2 colours.
bool bgrIsMonochrome(HDC hdc);

// Selects the fill brush of `selector` (0 foreground, 1 background, 2 shade)
// of `set` (null: the element's part's set) and a one-pixel solid outline in
// the set's background colour, in opaque background mode. A patterned set
// draws its hatch lines in the background colour over the selector's colour;
// monochrome devices get black hatches on white. Returns 0, or -1 for a bad
// selector or no set (nothing is changed then).
int16_t bgrSelectFill(HDC reference, HDC target, BgrDcState* state, int16_t selector, BgrAttributes* set,
                      BgrShape* element);
// Puts back the pen, brush, background colour and mode bgrSelectFill
// changed; 0.
int16_t bgrEndFill(HDC reference, HDC target, BgrDcState* state);

// Selects the pen of the style word in the colour of the selector's brush
// (black on monochrome devices), in transparent background mode. Returns 0,
// or -1 for a bad selector or no set.
int16_t bgrSelectLine(HDC reference, HDC target, BgrDcState* state, int16_t selector, uint16_t penStyle,
                      BgrAttributes* set, BgrShape* element);
// Puts back the pen, background colour and mode; 0.
int16_t bgrEndLine(HDC reference, HDC target, BgrDcState* state);

// The colour-device fill of bgrSelectFill without outline pen; 0, or -1 for
// a bad selector or no set.
int16_t bgrSelectBrushOnly(HDC reference, HDC target, BgrDcState* state, int16_t selector, BgrAttributes* set,
                           BgrShape* element);
// Puts back the brush, background colour and mode; 0.
int16_t bgrEndBrushOnly(HDC reference, HDC target, BgrDcState* state);

// Fills (x, y, x + width, y + height) of the target with the set's
// background brush and, with `frame` set, frames it one pixel wide with its
// foreground brush; 0.
int16_t bgrFillFrameRect(HDC reference, HDC target, int32_t x, int32_t y, int32_t width, int32_t height,
                         int16_t frame, BgrAttributes* set);
// The same for (0, 0, width, height).
int16_t bgrFillGraphRect(HDC reference, HDC target, int32_t width, int32_t height, int16_t frame,
                         BgrAttributes* set);
