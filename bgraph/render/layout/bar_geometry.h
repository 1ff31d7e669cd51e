// The geometry that every bar, column and 3D plot shares: bar width, the
// width of one category's group of bars, the gap between groups, the depth
// slot of each series and the oblique offset of bars drawn as 3D objects.
// Lengths are pixels along the axis the geometry is laid on.
#pragma once

#include <cstdint>

class BgrGraph;

// The width of one bar along `length` pixels of the category axis: -1.0
// without categories. 3D or stacked graphs give every category one bar,
// 3D-object graphs set their series side by side without overlap, others
// overlap the series' bars by the graph's overlap fraction; the spacing
// fraction of a bar is left before, between and after the groups.
double bgrBarWidth(double length, const BgrGraph* graph);

// The width of one category's group of bars, from the whole-pixel bar
// width.
double bgrCategoryGroupWidth(double length, const BgrGraph* graph);

// The gap between two groups: what the groups leave of `length` shared
// among the n + 1 gaps, 0.0 when that is 0.1 pixel or less.
double bgrCategoryGap(double length, const BgrGraph* graph);

// Group width plus gap: the distance from one category to the next.
double bgrCategoryStep(double length, const BgrGraph* graph);

// The depth slot of one series along `length` pixels of the depth axis:
// -1.0 without series.
double bgrDepthSlot(double length, const BgrGraph* graph);

// The distance from one series' slot to the next: (spacing + 1) x slot,
// rounded.
int32_t bgrDepthStep(double slot, const BgrGraph* graph);

// The oblique offset of bars drawn as 3D objects into *offset: half of
// the diagonal offset of a bar as wide as the bars along the plot area's
// width (column) or height (bar); 0.0 for other graphs. 0.
int16_t bgrBoxOffset3D(const BgrGraph* graph, double* offset);
