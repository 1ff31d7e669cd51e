// The bar and column plots: plain bars and columns (with the 3D look for
// the 3D-objects types), stacked ones, and 3D ones made of blocks in one
// depth row per series. Columns grow up from the horizontal category axis,
// bars to the right from the vertical one. Overlay series are left to the
// overlay plots.
#pragma once

#include <cstdint>

class BgrGraph;

// Depth keys the bars start from.
constexpr int32_t BGR_BAR_KEY = 75010;
constexpr int32_t BGR_STACK_KEY = 75000;
constexpr int32_t BGR_BLOCK_KEY = 75000;

// Plain columns and bars, one per point, the series of a category side by
// side as overlap allows (3D-objects graphs ignore it). 0; -1 without
// categories; -2 without series.
int16_t bgrPlotColumns(BgrGraph* graph);
int16_t bgrPlotBars(BgrGraph* graph);

// Stacked columns and bars: in each category the series' positive values
// stack away from the baseline in series order, the negative ones the
// other way (not on a logarithmic axis). A value that is not a number
// counts as the category number. 0; -1 without categories.
int16_t bgrPlotStackedColumns(BgrGraph* graph);
int16_t bgrPlotStackedBars(BgrGraph* graph);

// 3D columns and bars: a block per point, the first series in the front
// row. 0; -1 without categories or series (bars: -2 without series).
int16_t bgrPlotColumns3D(BgrGraph* graph);
int16_t bgrPlotBars3D(BgrGraph* graph);
