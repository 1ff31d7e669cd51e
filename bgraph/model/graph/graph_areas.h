// The graph's areas as hit-test and highlight targets: the outline of a
// layout area (projected for the axis label areas of 3D graphs), the axis
// whose labels area a point lies in, and inverting an area on the window.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;

// The outline of layout area `area` offset by (dx, dy): four corners and
// the first one again into points[0..4]. 2D graphs and areas 0 and 1: the
// area's rectangle; 3D axis titles (3 to 5): the box of the title element's
// first primitive; 3D axis label areas (6 to 8): the label area projected
// at the near or far depth. 0, or -1 when the area cannot be outlined.
int16_t bgrAreaPolygon(int16_t area, int32_t dx, int32_t dy, POINT points[5], BgrGraph* graph);

// The part kind of the axis whose labels area (6, then 7, then 8 on 3D
// graphs) holds (x, y) into *kind, left alone when none does or the graph
// is a pie. 0.
int16_t bgrAxisAt(HWND window, int32_t x, int32_t y, int16_t* kind, BgrGraph* graph);

// Inverts, on the window, the area of object code `code` (4 title, 5 to 7
// axis titles, 8 legend, 9 to 11 axis labels; 12 nothing) offset by
// (dx, dy). 0; -1 for another code, an area without outline or a window
// without device context.
int16_t bgrHighlightArea(HWND window, int32_t dx, int32_t dy, int16_t code, BgrGraph* graph);
