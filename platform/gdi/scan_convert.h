// Scan conversion: the pixel spans that polygons, rectangles, rounded
// rectangles and ellipses cover, by Windows' rule that a pixel belongs to a
// figure when its centre does (so right and bottom edges stay outside).
// Shared by drawing and by region creation. Internal to the GDI.
#pragma once

#include <vector>

#include "platform/gdi/region.h"
#include "platform/win_types.h"

struct Span {
  int y;
  int x0;  // first pixel
  int x1;  // one past the last pixel
};

// The spans inside `polygons` (each closed implicitly) under ALTERNATE or
// WINDING filling, row by row from the top, cut to `limit`: only its rows
// are scanned, so the work follows the limit and not the figure.
std::vector<Span> polygonSpans(const std::vector<std::vector<POINT>>& polygons, int fillMode, const RECT& limit);

// The span of row y inside `box` (pixel edges, right and bottom exclusive)
// with elliptic corners of radii rx and ry (an ellipse when they are half
// the box). False when the row holds no pixel of the figure.
bool roundedRowSpan(const RECT& box, double rx, double ry, int y, int& x0, int& x1);

// The spans of the rounded figure of roundedRowSpan in the rows of `limit`,
// cut to its columns.
std::vector<Span> roundedSpans(const RECT& box, double rx, double ry, const RECT& limit);

// The rows [first, last) of [top, bottom) that lie in `limit`.
void rowsWithin(int top, int bottom, const RECT& limit, int& first, int& last);

// The union of spans as a region.
Region regionOfSpans(const std::vector<Span>& spans);
