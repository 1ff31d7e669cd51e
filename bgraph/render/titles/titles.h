// The graph title and the three axis titles as text elements of the graph:
// each takes its display item's text from the label texts, is anchored in
// its layout area by its text part's alignment (on 3D graphs at a point of
// the 3D box) and is clipped to that area. Between renderings the graph
// title and the 2D axis titles are redrawn at once in the current surface.
#pragma once

#include <cstdint>

class BgrGraph;

// Element codes of the titles (selection and object code alike).
constexpr int16_t BGR_CODE_GRAPH_TITLE = 4;
constexpr int16_t BGR_CODE_DEPTH_AXIS_TITLE = 5;
constexpr int16_t BGR_CODE_CATEGORY_AXIS_TITLE = 6;
constexpr int16_t BGR_CODE_VALUES_AXIS_TITLE = 7;

// The graph title (display item 1) in area 0, replacing the graph's title
// element; with the immediate-redraw flag set, area 0 is first filled with
// the graph's background and the title drawn at once. 0; -1 when the text
// cannot be made (the graph then has no title element).
int16_t bgrDrawTitle(BgrGraph* graph);

// The horizontal axis title in area 3: the category axis' (item 3, code 6)
// for the area, column, line and scatter families, the values axis' (item
// 4, code 7) for bars. On 3D graphs it hangs from the edge of the
// horizontal labels area nearer the plot. The immediate redraw of a 2D
// graph fills the area first only when the title's background is
// transparent. 0, and nothing for other families; -1 when the text cannot
// be made.
int16_t bgrDrawHorizontalAxisTitle(BgrGraph* graph);

// The vertical axis title in area 4: the values axis' (item 4, code 7), or
// the category axis' (item 3, code 6) for bars; on 3D graphs attached to
// the outer edge of the vertical labels area. Otherwise as the horizontal
// one.
int16_t bgrDrawVerticalAxisTitle(BgrGraph* graph);

// The depth axis title of a 3D graph (item 2, code 5) in area 5, attached
// at the back of the plot box to the depth labels area. 0 and nothing for
// 2D and pie graphs; -1 when the text cannot be made. Never redrawn at
// once.
int16_t bgrDrawDepthAxisTitle(BgrGraph* graph);
