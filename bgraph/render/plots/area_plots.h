// The area plots: the region between each series' line and the baseline,
// as one trapezoid per pair of neighbouring points in 2D and as prisms in
// 3D, one per run of points on one side of 0, split at the interpolated
// crossing; with hidden hit elements for every point and drop lines.
#pragma once

#include <cstdint>

class BgrGraph;

constexpr int32_t BGR_AREA_KEY = 75000;

// Where the line from (px, py) to (x, y) meets the baseline pixel: px +
// trunc((baseline - py) / (y - py) * (x - px) + 0.5) when x lies right of
// px and y and py lie at least a pixel apart, else px.
int32_t bgrAreaCrossingX(int32_t px, int32_t py, int32_t x, int32_t y, int32_t baseline);

// The 2D area plot. 0 (nothing is made without categories).
int16_t bgrPlotArea(BgrGraph* graph);

// The 3D area plot. 0 (nothing is made without categories or series).
int16_t bgrPlotArea3D(BgrGraph* graph);
