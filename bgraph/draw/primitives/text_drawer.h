// The seam through which text primitives draw and measure the graph values
// they show. Graph text drawing (fonts, alignment, rotation, display formats)
// lives with the graph's values and text parts, above the primitives, and
// installs itself here at the library's start-up (bgrInstallTextDrawer);
// until a drawer is installed, texts draw nothing and cannot be measured,
// and a text whose box depends on its measure gets an empty box.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrValue;

struct BgrTextDrawer {
  // Draws the value's text anchored at (x, y) with the alignment codes,
  // clipped to the box (clipX, clipY, clipWidth, clipHeight) when clipWidth
  // is positive. `drawValueTextAt` draws in one pass without the text part's
  // saved state and clips to a box whose top-left is (x, y). 0 on success.
  int16_t (*drawValueText)(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                           int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                           int32_t clipHeight, BgrValue* value);
  int16_t (*drawValueTextAt)(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                             int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                             int32_t clipHeight, BgrValue* value);
  // The box (left, top, width, height) the value's text takes when anchored
  // at (x, y) with its text part's alignment: 0, or -1 when it cannot be
  // measured.
  int16_t (*placeValueText)(HDC reference, HDC target, int32_t x, int32_t y, int32_t* left, int32_t* top,
                            int32_t* width, int32_t* height, BgrValue* value);
};

// Installs the drawer (null: none); returns the one it replaces.
const BgrTextDrawer* bgrSetTextDrawer(const BgrTextDrawer* drawer);

// The installed drawer's operations; without a drawer the draws do nothing
// and return 0, and placing returns -1.
int16_t bgrTextDrawerDraw(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                          int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                          BgrValue* value);
int16_t bgrTextDrawerDrawAt(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                            int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                            int32_t clipHeight, BgrValue* value);
int16_t bgrTextDrawerPlace(HDC reference, HDC target, int32_t x, int32_t y, int32_t* left, int32_t* top,
                           int32_t* width, int32_t* height, BgrValue* value);
