// Extremes and sums over a graph's points, and the axis preparation that
// hands them to the autoscaling. Every walk is one pass over the points.
#include "bgraph/model/scale/data_extents.h"

#include <algorithm>
#include <cmath>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"

namespace {

// Finds the smallest and largest values and the sums in a graph's data and hands them to the axis
// autoscaling. Extremes are found in two stages by one comparison rule: a scan over a series'
// points, then one over the series' winners. For sums, point n of the series together makes up
// category n, which is what stacked graphs are scaled to. The extremes point into the graph's data
// and are null when nothing qualifies. The axis pass takes the values axis, the category axis,
// then a 3D graph's series axis.
enum class Extreme { Min, Max, MinNonNegative };

// Whether `candidate` replaces `current` as the extreme: the first value
// found; then a smaller (greater) one; ties keep the earlier value.
bool replaces(const BgrValue* candidate, const BgrValue* current, Extreme kind) {
  // Numbers below 0 are turned away, but a value that yields no number stays a candidate. Testing
  // this before the null check keeps a negative first value from becoming the starting extreme:
  // -3, 7, 0 gives 0.
  if (kind == Extreme::MinNonNegative) {
    double number = 0;
    if (candidate->getNumber(&number) == 0 && number < 0) return false;
  }
  if (!current) return true;
  const int16_t order = candidate->compare(current);
  return kind == Extreme::Max ? order > 0 : order < 0;
}

const BgrValue* seriesExtreme(const BgrSeries* series, bool x, Extreme kind) {
  const BgrValue* extreme = nullptr;
  const int32_t count = bgrSeriesPointCount(series);
  for (int32_t n = 1; n <= count; ++n) {
    const BgrDataPoint* point = bgrSeriesPointAt(n, series);
    const BgrValue* value = point ? (x ? point->xValue : point->yValue) : nullptr;
    // Missing points and missing values are skipped, so the result is null when no point supplies
    // one.
    if (value && replaces(value, extreme, kind)) extreme = value;
  }
  return extreme;
}

const BgrValue* graphExtreme(const BgrGraph* graph, bool x, Extreme kind) {
  const BgrValue* extreme = nullptr;
  const int32_t count = bgrGraphSeriesCount(graph);
  for (int32_t n = 1; n <= count; ++n) {
    const BgrValue* value = seriesExtreme(bgrGraphSeries(n, graph), x, kind);
    if (value && replaces(value, extreme, kind)) extreme = value;
  }
  return extreme;
}

struct Sums {
  double total = 0, negative = 0, positive = 0;
  // A 0 enters neither part: the terms 5, -2, 0 and 3 give total 6, negative -2 and positive 8.
  void add(double t) {
    total += t;
    if (t < 0) negative += t;
    if (t > 0) positive += t;
  }
};

Sums seriesSums(const BgrSeries* series) {
  Sums sums;
  const int32_t count = bgrSeriesPointCount(series);
  for (int32_t n = 1; n <= count; ++n) sums.add(bgrSeriesTerm(n, series));
  return sums;
}

// The largest total, smallest negative and largest positive category sum,
// bounded by 0 as their getters say.
Sums categorySums(const BgrGraph* graph) {
  Sums extremes;
  const int32_t categories = bgrCategoryCount(graph);
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  for (int32_t c = 1; c <= categories; ++c) {
    Sums sums;
    // Point c of a series belongs to category c; a series without that point adds 0.
    for (int32_t s = 1; s <= seriesCount; ++s) sums.add(bgrSeriesTerm(c, bgrGraphSeries(s, graph)));
    // The three extremes may come from different categories. With 5 and -2 in category 1 and 1 and
    // 3 in category 2, the total is 4 from category 2, while -2 and 5 come from category 1.
    extremes.total = std::max(extremes.total, sums.total);
    extremes.negative = std::min(extremes.negative, sums.negative);
    extremes.positive = std::max(extremes.positive, sums.positive);
  }
  return extremes;
}

const BgrValue* categoryAt(int32_t n, const BgrGraph* graph) {
  BgrValue* value = nullptr;
  return graph->categories && bgrCategoryAt(n, &value, graph->categories) == 0 ? value : nullptr;
}

void scaleValuesAxis(BgrGraph* graph) {
  BgrAxis* axis = graph->valuesAxis;
  if (!graph->stacked) {
    const BgrValue* low = bgrAxisIsLogarithmic(axis) ? bgrMinNonNegativeValue(graph) : bgrMinValue(graph);
    bgrAutoscaleNumber(low, bgrMaxValue(graph), axis);
    return;
  }
  // A stack reaches up by its positive terms and down by its negative ones, so the net total is
  // not enough: 5 and -2 need the range -2 to 5, not 3.
  const Sums sums = categorySums(graph);
  BgrTextPart* holder = graph->axisTextPart;
  auto* low = bgrAllocLike<BgrNumberValue>(graph, holder, sums.negative);
  auto* high = bgrAllocLike<BgrNumberValue>(graph, holder, sums.positive);
  // Without memory for both values the axis keeps its scale. Both are temporaries of this call,
  // unlike the extents of the unstacked case, which belong to the data.
  if (low && high) bgrAutoscaleNumber(low, high, axis);
  bgrDeleteObject(low);
  bgrDeleteObject(high);
}

}  // namespace

const BgrValue* bgrSeriesMinY(const BgrSeries* series) { return seriesExtreme(series, false, Extreme::Min); }
const BgrValue* bgrSeriesMaxY(const BgrSeries* series) { return seriesExtreme(series, false, Extreme::Max); }
const BgrValue* bgrSeriesMinNonNegativeY(const BgrSeries* series) {
  return seriesExtreme(series, false, Extreme::MinNonNegative);
}
const BgrValue* bgrSeriesMinX(const BgrSeries* series) { return seriesExtreme(series, true, Extreme::Min); }
const BgrValue* bgrSeriesMaxX(const BgrSeries* series) { return seriesExtreme(series, true, Extreme::Max); }
const BgrValue* bgrSeriesMinNonNegativeX(const BgrSeries* series) {
  return seriesExtreme(series, true, Extreme::MinNonNegative);
}

double bgrSeriesTerm(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (!point || !point->yValue) return 0.0;
  double number = 0;
  return point->yValue->getNumber(&number) == 0 ? number : static_cast<double>(n);
}

double bgrSeriesTotal(const BgrSeries* series) { return seriesSums(series).total; }
double bgrSeriesNegativeSum(const BgrSeries* series) { return seriesSums(series).negative; }
double bgrSeriesPositiveSum(const BgrSeries* series) { return seriesSums(series).positive; }

const BgrValue* bgrMinValue(const BgrGraph* graph) { return graphExtreme(graph, false, Extreme::Min); }
const BgrValue* bgrMaxValue(const BgrGraph* graph) { return graphExtreme(graph, false, Extreme::Max); }
const BgrValue* bgrMinNonNegativeValue(const BgrGraph* graph) {
  return graphExtreme(graph, false, Extreme::MinNonNegative);
}

const BgrValue* bgrMinX(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_SCATTER ? graphExtreme(graph, true, Extreme::Min) : categoryAt(1, graph);
}

const BgrValue* bgrMaxX(const BgrGraph* graph) {
  if (graph->family == BGR_FAMILY_SCATTER) return graphExtreme(graph, true, Extreme::Max);
  // The list is tested here as well because its size is read before categoryAt makes its own test.
  // The result is the last category by position, whatever its value.
  return graph->categories ? categoryAt(bgrCategoryListSize(graph->categories), graph) : nullptr;
}

const BgrValue* bgrMinNonNegativeX(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_SCATTER ? graphExtreme(graph, true, Extreme::MinNonNegative) : nullptr;
}

const BgrValue* bgrFirstSeriesName(const BgrGraph* graph) {
  const BgrSeries* series = bgrGraphSeries(1, graph);
  return series ? series->nameValue : nullptr;
}

const BgrValue* bgrLastSeriesName(const BgrGraph* graph) {
  const BgrSeries* series = bgrGraphSeries(bgrGraphSeriesCount(graph), graph);
  return series ? series->nameValue : nullptr;
}

double bgrMaxCategorySum(const BgrGraph* graph) { return categorySums(graph).total; }
double bgrMinNegativeCategorySum(const BgrGraph* graph) { return categorySums(graph).negative; }
double bgrMaxPositiveCategorySum(const BgrGraph* graph) { return categorySums(graph).positive; }

int16_t bgrAutoscaleAxes(BgrGraph* graph) {
  scaleValuesAxis(graph);
  BgrAxis* category = graph->categoryAxis;
  // The scale type matters here for scatter graphs alone: for others bgrMinNonNegativeX gives
  // null, so the first category must be passed instead.
  const bool logX = graph->family == BGR_FAMILY_SCATTER && bgrAxisIsLogarithmic(category);
  bgrAutoscaleNumber(logX ? bgrMinNonNegativeX(graph) : bgrMinX(graph), bgrMaxX(graph), category);
  // A refusal on one axis does not stop the others, since the result codes are not looked at.
  if (graph->is3D) bgrAutoscaleNumber(bgrFirstSeriesName(graph), bgrLastSeriesName(graph), graph->seriesAxis);
  return 0;
}

int16_t bgrScaleAxisFonts3D(BgrGraph* graph) {
  if (!graph->is3D) return 0;
  BgrView3D* view = graph->drawContext ? graph->drawContext->view : nullptr;
  // Brings the size factor two thirds of the way to 1, which damps the font change: 2.5 gives 1.5
  // and 0.4 gives 0.8. Without a view the factor counts as 0, giving 2/3.
  const double factor = ((view ? bgrViewSizeFactor(view) : 0.0) + 2.0) / 3.0;
  bgrScaleAxisLabelFont(factor, graph->seriesAxis);
  bgrScaleAxisLabelFont(factor, graph->categoryAxis);
  bgrScaleAxisLabelFont(factor, graph->valuesAxis);
  return 0;
}

int16_t bgrSeriesAxisLabelsExtent(BgrGraph* graph, int32_t* width, int32_t* height) {
  return bgrAxisLabelsExtent(graph->drawContext, width, height, graph->seriesAxis);
}
