// The data extents of a graph: the smallest and largest values per series
// and over all series, the sums per series and per category that pie
// labels and stacked graphs use, and the preparation that scales each axis
// to them before a rendering, with the 3D scaling of the axis label fonts.
// Extents are values owned by the data they come from; none is null.
#pragma once

#include <cstdint>

class BgrGraph;
class BgrSeries;
class BgrValue;

// Per series: the smallest and largest y (x for scatter) value of its
// points, and the smallest among those that are not negative numbers.
const BgrValue* bgrSeriesMinY(const BgrSeries* series);
const BgrValue* bgrSeriesMaxY(const BgrSeries* series);
const BgrValue* bgrSeriesMinNonNegativeY(const BgrSeries* series);
const BgrValue* bgrSeriesMinX(const BgrSeries* series);
const BgrValue* bgrSeriesMaxX(const BgrSeries* series);
const BgrValue* bgrSeriesMinNonNegativeX(const BgrSeries* series);

// The sum term of point n (1-based): its y number, n for a y that is not a
// number, 0 without y.
double bgrSeriesTerm(int32_t n, const BgrSeries* series);

// Sums of the series' y terms (bgrSeriesTerm): all terms, those below 0,
// those above 0.
double bgrSeriesTotal(const BgrSeries* series);
double bgrSeriesNegativeSum(const BgrSeries* series);
double bgrSeriesPositiveSum(const BgrSeries* series);

// Over all series: the y extents; the x extents (a scatter graph's x values,
// else the first and last category; the non-negative x minimum only for
// scatter); the names of the first and last series.
const BgrValue* bgrMinValue(const BgrGraph* graph);
const BgrValue* bgrMaxValue(const BgrGraph* graph);
const BgrValue* bgrMinNonNegativeValue(const BgrGraph* graph);
const BgrValue* bgrMinX(const BgrGraph* graph);
const BgrValue* bgrMaxX(const BgrGraph* graph);
const BgrValue* bgrMinNonNegativeX(const BgrGraph* graph);
const BgrValue* bgrFirstSeriesName(const BgrGraph* graph);
const BgrValue* bgrLastSeriesName(const BgrGraph* graph);

// Per category over all series: the largest total (at least 0), the
// smallest sum of negative terms (at most 0), the largest sum of positive
// terms (at least 0).
double bgrMaxCategorySum(const BgrGraph* graph);
double bgrMinNegativeCategorySum(const BgrGraph* graph);
double bgrMaxPositiveCategorySum(const BgrGraph* graph);

// Scales the values axis (stacked graphs to the category sums), the
// category axis and, for 3D graphs, the series axis to the data. 0.
int16_t bgrAutoscaleAxes(BgrGraph* graph);

// 3D graphs only: scales the label fonts of the series, category and values
// axes by (the 3D view's size factor + 2) / 3. 0.
int16_t bgrScaleAxisFonts3D(BgrGraph* graph);

// The largest tick-label width and height of the series axis.
int16_t bgrSeriesAxisLabelsExtent(BgrGraph* graph, int32_t* width, int32_t* height);
