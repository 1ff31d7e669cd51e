// The baseline, marker size, point and style rules shared by the plots.
#include "bgraph/render/plots/plot_common.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/value_positions.h"
#include "bgraph/model/series/series.h"

// Turns a graph's layout, axis ranges and series into the few numbers and objects the plots draw
// with. Nothing is kept between calls, so the layout must be in place and the axis scaled before
// these are asked. Line styles fall back from the point to its series, while colours are handed
// out as copies, so that an element never shares the set it was made from.
BgrPlotBox bgrPlotBox(const BgrGraph* graph) {
  const BgrLayout* layout = graph->layout;
  return {layout->x[9], layout->y[9], layout->width[9], layout->height[9]};
}

int32_t bgrAxisLabelsWidth(const BgrGraph* graph) { return graph->layout->width[6]; }

int32_t bgrBarBaselinePixel(const BgrAxis* valuesAxis, int32_t lowEnd, int32_t highEnd) {
  const int32_t origin = bgrAxisOriginPixel(lowEnd, highEnd, valuesAxis);
  // -1 means that 0 has no pixel on the axis. A range of -20 to -10 between 240 and 40 then gives
  // 40.
  if (origin != -1) return origin;
  return valuesAxis->maximum < 0 ? highEnd : lowEnd;
}

double bgrAreaBaselineValue(const BgrAxis* valuesAxis) {
  if (valuesAxis->maximum < 0) return valuesAxis->maximum;
  if (valuesAxis->minimum > 0) return valuesAxis->minimum;
  return 0.0;
}

int32_t bgrPlotMarkerSize(const BgrGraph* graph) { return (graph->width + graph->height) / 100; }

BgrDataPoint* bgrPlottedPoint(int32_t n, const BgrSeries* series) {
  BgrDataPoint* point = bgrSeriesPointAt(n, series);
  return point && !point->isNull ? point : nullptr;
}

int16_t bgrPointLineStyle(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (!point || point->lineStyle == BGR_POINT_SERIES_STYLE) return series->lineStyle;
  return point->lineStyle;
}

bool bgrIsNoLine(int16_t style) { return (style & 0xFF) == BGR_LINE_NONE; }

BgrAttributes* bgrPlotAttributeCopy(BgrAttributes* set, const BgrPart* owner) {
  if (!set) return nullptr;
  return bgrAllocLike<BgrAttributes>(owner, set, set->context);
}

BgrAttributes* bgrPointElementColours(int32_t n, const BgrSeries* series) {
  BgrDataPoint* point = bgrSeriesPointAt(n, series);
  BgrAttributes* set = bgrPointAttributes(n, series);
  // Compares addresses, not colours, so a separate set with equal colours is still copied. The
  // point is tested first because the comparison reads it.
  if (!point || set == point->attributes) return nullptr;
  return bgrPlotAttributeCopy(set, point);
}
