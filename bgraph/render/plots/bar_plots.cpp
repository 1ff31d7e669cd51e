// The six bar and column plots.
#include "bgraph/render/plots/bar_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/scale/value_positions.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/layout/bar_geometry.h"
#include "bgraph/render/plots/plot_common.h"

namespace {

// Whether the values of a category run along x (bars) or y (columns).
enum class Direction { Columns, Bars };

// The values axis' pixel ends: the smallest values' end and the largest's.
struct ValueEnds {
  int32_t low;
  int32_t high;
};

// Pixel rows grow downwards, so for columns low is the larger number: a box from 10 to 210 gives
// low 210 and high 10. For bars low is the left edge.
ValueEnds valueEnds(const BgrPlotBox& box, Direction direction) {
  if (direction == Direction::Columns) return {box.bottom(), box.y};
  return {box.x, box.right()};
}

// The plot's extent along the categories.
double categoryLength(const BgrPlotBox& box, Direction direction) {
  return direction == Direction::Columns ? box.width : box.height;
}

// x and y are the upper left corner of the bar. The point owns the element, which also records the
// series and point number.
void addBar(BgrGraph* graph, BgrDataPoint* point, BgrSeries* series, int32_t m, int32_t x, int32_t y, int32_t width,
            int32_t height, int16_t look, int32_t depth, int32_t key) {
  bgrAllocLike<BgrBarElement>(point, point, &graph->drawContext->elementList, x, y, width, height, look, depth,
                              BGR_CODE_POINT, series, m, int16_t{0}, bgrPointElementColours(m, series), int16_t{0},
                              key);
}

// Unlike addBar, y is the lower edge here and z the front of the row.
void addBlock(BgrGraph* graph, BgrDataPoint* point, BgrSeries* series, int32_t m, int32_t x, int32_t y, int32_t z,
              int32_t width, int32_t height, int32_t depth, int32_t key) {
  bgrAllocLike<BgrBlockElement>(point, point, &graph->drawContext->elementList, x, y, z, width, height, depth,
                                BGR_CODE_POINT, series, m, bgrPointElementColours(m, series), int16_t{0}, key);
}

// Plain columns or bars.
int16_t plotPlain(BgrGraph* graph, Direction direction) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return -1;
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  if (seriesCount == 0) return -2;
  const BgrPlotBox box = bgrPlotBox(graph);
  const ValueEnds ends = valueEnds(box, direction);
  const double length = categoryLength(box, direction);
  const int32_t baseline = bgrBarBaselinePixel(graph->valuesAxis, ends.low, ends.high);
  const int32_t width = bgrTruncate(bgrBarWidth(length, graph));
  const double overlap = graph->has3DObjects ? 0.0 : graph->overlap;
  // Distance between the bars of neighbouring series: a width of 20 with an overlap of 0.25 gives
  // 15, an overlap of 1 puts them on top of each other, and a negative overlap leaves gaps.
  const double barStep = std::ceil(width * (1 - overlap));
  const double gap = bgrCategoryGap(length, graph);
  const double step = bgrCategoryStep(length, graph);
  // Columns advance to the right from the left edge, bars up from the bottom.
  const double start = direction == Direction::Columns ? box.x + gap : box.bottom() - gap;
  const double sign = direction == Direction::Columns ? 1.0 : -1.0;
  const int32_t overlays = bgrOverlaySeriesCount(graph);
  int32_t key = BGR_BAR_KEY;
  for (int32_t s = seriesCount; s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    if (series->overlay) continue;
    // Treats overlay series as having the lowest numbers: with one overlay, series 2 gets offset 0
    // and stands first in its category.
    const double first = start + sign * (s - overlays - 1) * barStep;
    const int32_t points = bgrSeriesPointCount(series);
    for (int32_t m = 1; m <= points; ++m) {
      if (BgrDataPoint* point = bgrPlottedPoint(m, series)) {
        // Starting at 40 with a step of 100, the third column stands at 240. Missing points leave
        // their place empty, since the position depends on m alone.
        const int32_t at = bgrTruncate(first + sign * (m - 1) * step + 0.5);
        const int32_t pixel = bgrValueToPixel(graph->valuesAxis, ends.low, ends.high, point->yValue);
        // Taking the smaller pixel and the absolute distance covers both signs: with the baseline
        // at 200, a column ending at 150 starts at 150 and is 50 high, one ending at 230 starts at
        // 200 and is 30 high.
        const int32_t near = std::min(pixel, baseline);
        const int32_t span = std::abs(pixel - baseline);
        if (direction == Direction::Columns) {
          addBar(graph, point, series, m, at, near, width, span, graph->has3DObjects, width, key);
        } else {
          // For bars, at is the lower edge, because they advance upwards; subtracting the width
          // gives the top.
          addBar(graph, point, series, m, near, at - width, span, width, graph->has3DObjects, width, key);
        }
      }
      // Moves for missing points too and runs on across series. Without 3D objects, 3 series of 4
      // points use 75010 down to 74977; with them the keys rise, so later bars get the higher
      // ones.
      key += graph->has3DObjects ? 3 : -3;
    }
  }
  return 0;
}

// Stacked columns or bars.
int16_t plotStacked(BgrGraph* graph, Direction direction) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return -1;
  const BgrPlotBox box = bgrPlotBox(graph);
  const ValueEnds ends = valueEnds(box, direction);
  const double length = categoryLength(box, direction);
  const BgrAxis* axis = graph->valuesAxis;
  const int32_t baseline = bgrBarBaselinePixel(axis, ends.low, ends.high);
  const int32_t width = bgrTruncate(bgrBarWidth(length, graph));
  const double gap = bgrCategoryGap(length, graph);
  const double step = bgrCategoryStep(length, graph);
  const bool logarithmic = bgrAxisIsLogarithmic(axis);
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  for (int32_t j = 1; j <= categories; ++j) {
    const double position =
        direction == Direction::Columns ? box.x + gap + (j - 1) * step : box.bottom() - gap - (j - 1) * step;
    const int32_t at = bgrTruncate(position);
    // Separate totals keep the signs from cancelling: 5, -3 and 2 stack to 7 on one side and to -3
    // on the other.
    double positiveSum = 0, negativeSum = 0;
    int32_t positiveEdge = baseline, negativeEdge = baseline;
    // Both sides move before use, so the starting key itself is not given out: positive bars get
    // 74996, 74992 and so on, negative ones 75004, 75008 and so on.
    int32_t positiveKey = BGR_STACK_KEY, negativeKey = BGR_STACK_KEY;
    for (int32_t s = 1; s <= seriesCount; ++s) {
      BgrSeries* series = bgrGraphSeries(s, graph);
      // A series too short to reach this category adds nothing to the stack.
      if (series->overlay || bgrSeriesPointCount(series) < j) continue;
      BgrDataPoint* point = bgrSeriesPointAt(j, series);
      if (point && point->isNull) continue;
      const double value = bgrSeriesTerm(j, series);
      if (value > 0) {
        // The pixel comes from the running total, not from adding bar heights. Heights do not add
        // up on a logarithmic axis, and rounding errors would pile up on a linear one.
        const int32_t pixel = bgrNumberToPixel(axis, ends.low, ends.high, positiveSum + value);
        positiveKey -= 4;
        if (direction == Direction::Columns) {
          addBar(graph, point, series, j, at, pixel, width, positiveEdge - pixel, 0, 0, positiveKey);
        } else {
          addBar(graph, point, series, j, positiveEdge, at - width, pixel - positiveEdge, width, 0, 0, positiveKey);
        }
        positiveSum += value;
        // The next bar starts exactly where this one ends, which leaves no seam between them.
        positiveEdge = pixel;
      } else if (value < 0 && !logarithmic) {
        const int32_t pixel = bgrNumberToPixel(axis, ends.low, ends.high, negativeSum + value);
        negativeKey += 4;
        if (direction == Direction::Columns) {
          // Negative columns hang down: the top is the edge reached so far, and the new pixel is
          // the bottom.
          addBar(graph, point, series, j, at, negativeEdge, width, pixel - negativeEdge, 0, 0, negativeKey);
        } else {
          addBar(graph, point, series, j, pixel, at - width, negativeEdge - pixel, width, 0, 0, negativeKey);
        }
        negativeSum += value;
        negativeEdge = pixel;
      }
    }
  }
  return 0;
}

// 3D columns or bars. `reversed` visits each series' points from the last
// to the first; every point keeps its position either way.
int16_t plotBlocks(BgrGraph* graph, Direction direction, bool reversed) {
  const int32_t categories = bgrCategoryCount(graph);
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  if (categories == 0) return -1;
  if (seriesCount == 0) return direction == Direction::Columns ? -1 : -2;
  const BgrPlotBox box = bgrPlotBox(graph);
  const ValueEnds ends = valueEnds(box, direction);
  const double length = categoryLength(box, direction);
  const int32_t baseline = bgrBarBaselinePixel(graph->valuesAxis, ends.low, ends.high);
  const int32_t width = bgrTruncate(bgrBarWidth(length, graph));
  const double gap = bgrCategoryGap(length, graph);
  const double step = bgrCategoryStep(length, graph);
  // Depth is a share of the plot's width in both directions; bars do not use their category
  // length, which is the height.
  const double extent =
      (direction == Direction::Columns ? bgrAxisLabelsWidth(graph) - 2.0 : double(box.width)) * graph->depth;
  const double slot = bgrDepthSlot(bgrTruncate(extent), graph);
  const int32_t rowStep = bgrDepthStep(slot, graph);
  int32_t z = bgrTruncate(extent - (graph->spacing * slot + 0.5) - slot - 1.0);
  int32_t key = BGR_BLOCK_KEY;
  for (int32_t s = seriesCount; s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    if (series->overlay) continue;
    const int32_t points = bgrSeriesPointCount(series);
    for (int32_t visit = 0; visit < points; ++visit) {
      // With 4 points the reversed order visits 4, 3, 2, 1. Only the keys change with it, as the
      // position below is worked out from m.
      const int32_t m = reversed ? points - visit : visit + 1;
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      // Unlike in the plain plots, a missing point does not use up a key.
      if (!point) continue;
      const int32_t pixel = bgrValueToPixel(graph->valuesAxis, ends.low, ends.high, point->yValue);
      const int32_t span = std::abs(pixel - baseline);
      if (direction == Direction::Columns) {
        const int32_t x = bgrTruncate(box.x + gap + (m - 1) * step + 0.5);
        // The larger pixel is the lower edge, which addBlock expects: the baseline for a positive
        // value, the value's own pixel for a negative one.
        addBlock(graph, point, series, m, x, std::max(pixel, baseline), z, width, span, bgrTruncate(slot), key);
      } else {
        // y is the upper edge of the bar, and adding the width gives the lower one: with the
        // bottom at 300, a step of 60 and a width of 40, the first bar runs from 240 to 280.
        const int32_t y = bgrTruncate(box.bottom() - step - (m - 1) * step + 0.5);
        addBlock(graph, point, series, m, std::min(pixel, baseline), y + width, z, span, width, bgrTruncate(slot),
                 key);
      }
      key -= 6;
    }
    // Reached only for plotted series, so overlays leave no empty row.
    z -= rowStep;
  }
  return 0;
}

}  // namespace

int16_t bgrPlotColumns(BgrGraph* graph) { return plotPlain(graph, Direction::Columns); }
int16_t bgrPlotBars(BgrGraph* graph) { return plotPlain(graph, Direction::Bars); }
int16_t bgrPlotStackedColumns(BgrGraph* graph) { return plotStacked(graph, Direction::Columns); }
int16_t bgrPlotStackedBars(BgrGraph* graph) { return plotStacked(graph, Direction::Bars); }
// The view decides the visiting order: columns are reversed from a rotation of 1 degree upwards,
// bars when the elevation is below 0.
int16_t bgrPlotColumns3D(BgrGraph* graph) { return plotBlocks(graph, Direction::Columns, graph->rotationDegrees >= 1); }
int16_t bgrPlotBars3D(BgrGraph* graph) { return plotBlocks(graph, Direction::Bars, graph->elevationDegrees < 0); }
