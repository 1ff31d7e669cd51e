// What a graph's data may be and how it is reset: the check of axis data
// types with the resets a new type forces, resetting series and
// categories, the design-time sample data, and the title setter.
#pragma once

#include <cstdint>

class BgrGraph;

// Reset modes: 0 every series and category deleted; 1 every series
// deleted, the categories kept; 2 every point cleared and every category
// deleted; 3 every point cleared. The drawing context is reset and the graph
// marked changed. 0, or -1 (nothing changed) for another mode.
int16_t bgrResetGraphData(int16_t mode, BgrGraph* graph);

// Whether a value of graph data type `type` may go onto the axis of `role`:
// the series axis takes strings only; the category axis anything but a
// string on a scatter graph; the values axis anything but a string, and only
// numbers on pie and stacked graphs. Accepting a new type for the category
// or values axis first resets the data it invalidates (modes 2 and 3) and
// sets the axis' type. 1 accepted, 0 refused.
int16_t bgrAcceptAxisType(int16_t role, int16_t type, BgrGraph* graph);

// Accepts a point's x and y types at once when they are the axes' types;
// else as bgrAcceptAxisType for the category axis, then the values axis.
int16_t bgrCheckPointTypes(int16_t xType, int16_t yType, BgrGraph* graph);

// Sample data: three series "Unix", "Mac", "Windows" (only "Unix" on pie
// graphs) of five points each, sample mode 1. 0, or the negative result of
// adding a series.
int16_t bgrSampleData(BgrGraph* graph);

// One series "Series 1" (sample mode 2), or with `three` three series
// "Series 1" to "Series 3" (mode 3), of five points each.
int16_t bgrSampleDataSeries(int16_t three, BgrGraph* graph);

// Refreshes the sample data of the graph's sample mode: 1 for mode 0 (real
// data, which the caller may sort), else the filler's result.
int16_t bgrSetSampleMode(BgrGraph* graph);

// Sets the title text (null: empty). The graph is marked changed unless
// the title keeps both its emptiness and its line count. The text setter's
// result.
int16_t bgrSetTitle(const char* text, BgrGraph* graph);
