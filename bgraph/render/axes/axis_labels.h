// The second axis pass: each axis draws its line, then walks its ticks and
// at each one adds the tick label, the tick marks and the grid lines; the
// series labels of a 3D graph stand along the depth of the box, overlay
// series at the front.
#pragma once

#include <cstdint>

class BgrAxis;

// The horizontal axis of the plot box x1..x2, yB..yT with back depth zD:
// nothing when its line style is none; the category axis of a non-scatter
// graph walks its categories, the values axis and the axes of a scatter
// graph their values; any other axis draws nothing. 0.
int16_t bgrDrawAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis);

// The same for the vertical axis.
int16_t bgrDrawAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis);

// The axis line and, for the category axis of a non-scatter graph, a label
// with ticks and grid lines at the middle of each category group (of each
// category, spread end to end, for the area and line families). 0.
int16_t bgrDrawDiscreteAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                             BgrAxis* axis);
int16_t bgrDrawDiscreteAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                             BgrAxis* axis);

// The axis line, the origin line across the plot when the axis spans 0,
// and a label with ticks and grid lines at every major step, walking up from
// the origin and then down. -1 for the category axis of a non-scatter graph;
// else 0.
int16_t bgrDrawContinuousAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                               BgrAxis* axis);
int16_t bgrDrawContinuousAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                               BgrAxis* axis);

// The series labels of a 3D graph beside the box, the i-th at depth
// i x zD / (series + 1): first the overlay series (not on line and scatter
// graphs), then the others, each with its tick. -1 for an axis other than
// the series axis; else 0.
int16_t bgrDrawDepthAxisLabels(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                               BgrAxis* axis);
