// Rectangle helpers.
#include "platform/user/rect.h"

#include <algorithm>

// Computes on RECTs in place or into a destination, with no state kept between calls. The
// combining functions rest on IsRectEmpty, which also counts a rectangle with crossed edges as
// empty, and they store an empty result as all zeros. Pointers are used unchecked, so each must
// point to a RECT.
void SetRect(RECT* rect, int left, int top, int right, int bottom) { *rect = RECT{left, top, right, bottom}; }

void SetRectEmpty(RECT* rect) { *rect = RECT{0, 0, 0, 0}; }

void CopyRect(RECT* destination, const RECT* source) { *destination = *source; }

BOOL IsRectEmpty(const RECT* rect) { return rect->left >= rect->right || rect->top >= rect->bottom; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

void OffsetRect(RECT* rect, int dx, int dy) {
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

// Each side moves, so the width changes by twice dx. Negative values shrink the rectangle and can
// cross its edges, which makes it empty.
void InflateRect(RECT* rect, int dx, int dy) {
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b) {
  // Built in a local first, so `destination` may be `a` or `b`.
  RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&result)) {
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = result;
  return TRUE;
}

BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b) {
  // Empty inputs are sorted out before the minimum and maximum are taken: an all-zero rectangle
  // would otherwise stretch the result to the origin.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(destination);
      return FALSE;
    }
    *destination = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *destination = *a;
    return TRUE;
  }
  *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(RECT* destination, const RECT* a, const RECT* b) {
  RECT result = *a;
  RECT common;
  if (IntersectRect(&common, a, b)) {
    bool fullWidth = common.left == a->left && common.right == a->right;
    bool fullHeight = common.top == a->top && common.bottom == a->bottom;
    // Cuts off the side that `b` covers: 0,0,10,10 less 0,0,10,4 leaves 0,4,10,10. When `b` covers
    // the whole of `a`, this first branch moves the top down to the bottom, and the test below
    // reports the result as empty.
    if (fullWidth && common.top == a->top) result.top = common.bottom;
    else if (fullWidth && common.bottom == a->bottom) result.bottom = common.top;
    else if (fullHeight && common.left == a->left) result.left = common.right;
    else if (fullHeight && common.right == a->right) result.right = common.left;
  }
  if (IsRectEmpty(&result)) {
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = result;
  return TRUE;
}
