// Rectangle and point helpers of USER: setting, testing, combining and
// moving RECTs. A rectangle holds the points with left <= x < right and
// top <= y < bottom; one with no such point is empty.
#pragma once

#include "platform/win_types.h"

void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* destination, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);

// The common part of `a` and `b`; an empty rectangle (all zero) and FALSE
// when they do not meet.
BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b);

// The smallest rectangle holding both (an empty one counts for nothing);
// FALSE when the result is empty.
BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b);

// `a` less `b` when that leaves a rectangle (b covers a whole side of a),
// else `a` itself. FALSE when the result is empty.
BOOL SubtractRect(RECT* destination, const RECT* a, const RECT* b);
