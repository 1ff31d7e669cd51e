// The installed text drawer and its dispatch.
#include "bgraph/draw/primitives/text_drawer.h"

namespace {

// Borrowed, not copied: whoever installs a drawer must keep it alive until another one, or null,
// replaces it.
const BgrTextDrawer* gDrawer = nullptr;

}  // namespace

// Returning the old pointer lets a caller install a drawer for a while and then put the former one
// back.
const BgrTextDrawer* bgrSetTextDrawer(const BgrTextDrawer* drawer) {
  const BgrTextDrawer* previous = gDrawer;
  gDrawer = drawer;
  return previous;
}

int16_t bgrTextDrawerDraw(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                          int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                          BgrValue* value) {
  // A drawer may leave single operations null. Drawing nothing still returns 0, so a missing
  // drawer does not look like a failed draw.
  if (!gDrawer || !gDrawer->drawValueText) return 0;
  return gDrawer->drawValueText(reference, target, x, y, horizontalAlign, verticalAlign, clipX, clipY, clipWidth,
                                clipHeight, value);
}

int16_t bgrTextDrawerDrawAt(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                            int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                            int32_t clipHeight, BgrValue* value) {
  if (!gDrawer || !gDrawer->drawValueTextAt) return 0;
  return gDrawer->drawValueTextAt(reference, target, x, y, horizontalAlign, verticalAlign, clipX, clipY, clipWidth,
                                  clipHeight, value);
}

int16_t bgrTextDrawerPlace(HDC reference, HDC target, int32_t x, int32_t y, int32_t* left, int32_t* top,
                           int32_t* width, int32_t* height, BgrValue* value) {
  // Unlike the draws this reports failure, and the four outputs stay unwritten, so callers must
  // check the result before reading them.
  if (!gDrawer || !gDrawer->placeValueText) return -1;
  return gDrawer->placeValueText(reference, target, x, y, left, top, width, height, value);
}
