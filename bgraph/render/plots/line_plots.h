// The line, scatter and overlay plots: series as connected points, as
// polyline runs and markers in 2D and as ribbons in 3D, with invisible hit
// elements for every point and the drop lines the axes ask for; scatter
// points placed by their own x; and the overlay series of bar graphs as
// lines across the bars.
#pragma once

#include <cstdint>

class BgrGraph;

// Depth keys of the line plots' elements.
constexpr int32_t BGR_CATEGORY_DROP_KEY = 25000;
constexpr int32_t BGR_RIBBON_KEY = 75000;
constexpr int32_t BGR_OVERLAY_RIBBON_KEY = 25000;
constexpr int32_t BGR_SCATTER_KEY = 50000;
constexpr int32_t BGR_BAR_OVERLAY_KEY = 50000;

// The 2D line plot of the series whose overlay flag is `overlay` (1: the
// overlays of a column or area graph): a polyline per run of points of
// one colour and style without gaps, markers and drop lines. 0; 1 without
// categories; -1 when the point buffer cannot be had.
int16_t bgrPlotLines(int16_t overlay, BgrGraph* graph);

// The 3D line plot of those series: ribbons between neighbouring points,
// short stubs for isolated points, hidden 3D hit lines and drop lines, one
// depth row per series (overlays in front). 0; 1 without categories.
int16_t bgrPlotLines3D(int16_t overlay, BgrGraph* graph);

// The scatter plot: every series' points at their x and y values, with
// markers, connecting lines in series order and drop lines. 0.
int16_t bgrPlotScatter(BgrGraph* graph);

// The overlay series of a bar graph as lines and markers across the bars,
// flat or 3D; each point stands at the middle of its category, counted
// from the bottom as the bars are. 0; 1 without categories.
int16_t bgrPlotBarOverlays(BgrGraph* graph);
int16_t bgrPlotBarOverlays3D(BgrGraph* graph);
