// The 2D and 3D pie plots, the wedge angles and the fitted radius.
#include "bgraph/render/plots/pie_plots.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/layout/bar_geometry.h"
#include "bgraph/render/plots/plot_common.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_text.h"

namespace {

// The largest explode fraction of the series' points.
double largestExplode(const BgrSeries* series) {
  double largest = 0.0;
  const int32_t count = bgrSeriesPointCount(series);
  for (int32_t n = 1; n <= count; ++n) {
    if (const BgrDataPoint* point = bgrSeriesPointAt(n, series)) largest = std::max(largest, point->explode / 100.0);
  }
  return largest;
}

// The display item of the pie labels in the label report.
constexpr int16_t kPieLabelItem = 9;
// The label texts stand at 1.1 times the pie's radius.
constexpr double kLabelDistance = 1.1;

ShChainLink** elementList(BgrGraph* graph) { return &graph->drawContext->elementList; }

// The pie label of point m of series k (m 0: of ring k) as a value with a
// holder of its own; null when there is none or its text is empty.
BgrValue* pieLabelValue(BgrGraph* graph, int32_t k, int32_t m) {
  BgrValue* value = bgrLabelTexts().text(graph, kPieLabelItem, k, m);
  if (!value) return nullptr;
  if (bgrValueDisplayText(value, nullptr).empty() || !bgrValueFormat(value)) {
    bgrDeleteObject(value);
    return nullptr;
  }
  return value;
}

// Where a label stands and what its leader line joins.
struct PieLabel {
  POINT text;             // the text's anchor
  uint32_t code;          // the text's codes
  uint32_t leaderCode;    // the leader's codes
  int32_t point;          // the text's point number
  int32_t leaderPoint;    // the leader's point number
};

// The label's text element, aligned away from the pie's centre (cx, cy):
// left of a text right of the centre, above the anchor above it. Takes the
// value over.
void addLabelText(BgrGraph* graph, BgrSeries* series, const PieLabel& label, BgrValue* value, int32_t cx,
                  int32_t cy) {
  BgrTextPart* part = value->format;
  part->alignment = label.text.x > cx ? 0 : 2;
  part->verticalAlignment = label.text.y < cy ? 1 : 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bgrPlaceValueText(graph->drawContext->reference, label.text.x, label.text.y, &x, &y, &width, &height, value);
  const uint32_t alignment = bgrTextAlignment(part->alignment, part->verticalAlignment);
  bgrAllocLike<BgrTextElement>(graph, graph, elementList(graph), value, label.text.x, label.text.y, alignment,
                               label.code, series, label.point, x, y, width, height, int16_t{0}, int32_t{-1});
}

// A point label of a one-series pie, or a ring label of a pie of several.
PieLabel pointLabel(int32_t m) { return {{}, BGR_CODE_POINT_LABEL, BGR_CODE_POINT, m, m}; }
PieLabel ringLabel() { return {{}, BGR_CODE_RING_LABEL, BGR_CODE_SERIES, 0, -1}; }

// The angle of ring k's label of S: the rings' labels stand on the right
// half, the innermost ring's highest.
double ringLabelAngle(int32_t k, int32_t seriesCount) {
  return k / (seriesCount + 1.0) * BGR_PIE_HALF_TURN + BGR_PIE_START_ANGLE;
}

// The 2D label: a leader from `anchor` out to 1.1 R at angle a, and the text
// there.
void addFlatLabel(BgrGraph* graph, int32_t k, BgrSeries* series, PieLabel label, double angle, POINT anchor,
                  double radius, int32_t cx, int32_t cy) {
  BgrValue* value = pieLabelValue(graph, k, label.point);
  if (!value) return;
  label.text = bgrCirclePoint(cx, cy, radius * kLabelDistance, angle);
  bgrAllocLike<BgrLineElement>(graph, graph, elementList(graph), int32_t{-1}, anchor.x, anchor.y, label.text.x,
                               label.text.y, int16_t{0}, int16_t{0}, nullptr, label.leaderCode, series,
                               label.leaderPoint, int16_t{0});
  addLabelText(graph, series, label, value, cx, cy);
}

// The 3D label: a 3D leader from the text's anchor to a point at depth z.
void addDepthLabel(BgrGraph* graph, int32_t k, BgrSeries* series, PieLabel label, POINT text, POINT anchor,
                   int32_t z, int32_t cx, int32_t cy) {
  BgrValue* value = pieLabelValue(graph, k, label.point);
  if (!value) return;
  label.text = text;
  bgrAllocLike<BgrLeader3DElement>(graph, graph, elementList(graph), text.x, text.y, anchor.x, anchor.y, z,
                                   int16_t{0}, int16_t{0}, nullptr, label.leaderCode, series, label.leaderPoint,
                                   int16_t{0}, z);
  addLabelText(graph, series, label, value, cx, cy);
}

// A private copy of point m's colours for its wedge, its foreground and
// shade those the pie shows the point in.
BgrAttributes* wedgeColours(int32_t m, BgrSeries* series, BgrDataPoint* point) {
  BgrAttributes* colours = bgrPlotAttributeCopy(bgrPointAttributes(m, series), point);
  uint32_t fore = 0, shade = 0;
  if (!colours || bgrPointForeColor(m, &fore, series) != 0 || bgrPointShadeColor(m, &shade, series) != 0) {
    return colours;
  }
  bgrSetBrushColor(fore, colours->fore);
  bgrSetBrushColor(shade, colours->shade);
  return colours;
}

// The point's offset along angle a by `length`: (trunc(cos a * length),
// trunc(sin a * length)), which pulls a wedge out of the pie.
POINT pullOut(double angle, double length) {
  return {bgrTruncate(std::cos(angle) * length), bgrTruncate(std::sin(angle) * length)};
}

}  // namespace

BgrPieWalk bgrPieBeginWalk(const BgrSeries* series) {
  BgrPieWalk walk;
  walk.series = series;
  walk.total = bgrSeriesTotal(series);
  return walk;
}

bool bgrPieNextSlice(BgrPieWalk* walk, BgrPieSlice* slice) {
  if (walk->total <= 0) return false;
  const int32_t count = bgrSeriesPointCount(walk->series);
  while (walk->next <= count) {
    const int32_t m = walk->next++;
    if (!bgrPlottedPoint(m, walk->series)) continue;
    const double value = bgrSeriesTerm(m, walk->series);
    if (value <= 0) continue;
    walk->fraction += value / walk->total;
    slice->point = m;
    slice->start = walk->end;
    walk->end = walk->fraction * BGR_PIE_FULL_TURN + BGR_PIE_START_ANGLE;
    slice->end = walk->end;
    slice->mid = (slice->start + slice->end) / 2.0;
    return true;
  }
  return false;
}

int16_t bgrPieRadius(double radius, double* out, const BgrGraph* graph) {
  if (radius <= 0) {
    *out = 1.0;
    return 0;
  }
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  double largest = 0.0;
  for (int32_t k = seriesCount; k >= 1; --k) {
    const double ring = std::sqrt(radius * (k * radius) / seriesCount);
    largest = std::max(largest, ring * largestExplode(bgrGraphSeries(k, graph)));
  }
  *out = radius * radius / (radius + largest);
  return 0;
}

int16_t bgrPlotPie(BgrGraph* graph) {
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  if (seriesCount <= 0) return 1;
  const int32_t base = graph->plotSize / 2;
  double radius = 0;
  bgrPieRadius(base, &radius, graph);
  const int32_t cx = graph->plotCentreXValue, cy = graph->plotCentreYValue;
  for (int32_t k = seriesCount; k >= 1; --k) {
    BgrSeries* series = bgrGraphSeries(k, graph);
    const int32_t outer = bgrTruncate(double(k) / seriesCount * radius + 0.5);
    const int32_t inner = bgrTruncate(double(k - 1) / seriesCount * radius + 0.5);
    BgrPieWalk walk = bgrPieBeginWalk(series);
    BgrPieSlice slice;
    while (bgrPieNextSlice(&walk, &slice)) {
      BgrDataPoint* point = bgrSeriesPointAt(slice.point, series);
      const POINT offset = pullOut(slice.mid, outer * (point->explode / 100.0));
      const int32_t ex = cx - offset.x, ey = cy - offset.y;
      bgrAllocLike<BgrWedgeElement>(point, point, elementList(graph), BGR_PIE_WEDGE_KEY, ex, ey, outer, slice.end,
                                    slice.start, wedgeColours(slice.point, series, point), BGR_CODE_POINT, series,
                                    slice.point, int16_t{0});
      if (seriesCount == 1) {
        const POINT anchor = bgrCirclePoint(ex, ey, (outer + inner) / 2, slice.mid);
        addFlatLabel(graph, k, series, pointLabel(slice.point), slice.mid, anchor, base, cx, cy);
      }
    }
    if (seriesCount > 1) {
        const double angle = ringLabelAngle(k, seriesCount);
      const POINT anchor = bgrCirclePoint(cx, cy, (outer + inner) / 2, angle);
      addFlatLabel(graph, k, series, ringLabel(), angle, anchor, base, cx, cy);
    }
  }
  return 0;
}

int16_t bgrPlotPie3D(BgrGraph* graph) {
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  if (seriesCount <= 0) return 0;
  const int32_t base = graph->plotSize / 2;
  double radius = 0;
  bgrPieRadius(base, &radius, graph);
  const int32_t cx = graph->plotCentreXValue, cy = graph->plotCentreYValue;
  const double extent = graph->depth * radius * 2.0;
  const double slot = bgrDepthSlot(bgrTruncate(extent), graph);
  const int32_t thickness = bgrTruncate(slot + 0.5);
  const int32_t rowStep = bgrDepthStep(slot, graph);
  int32_t z = bgrTruncate(extent - graph->spacing * slot - 0.5) - thickness - 1;
  for (int32_t k = seriesCount; k >= 1; --k) {
    BgrSeries* series = bgrGraphSeries(k, graph);
    // Rings of equal area.
    const double outerExact = std::sqrt(k * radius * radius / seriesCount);
    const double innerExact = std::sqrt((k - 1) * radius * radius / seriesCount);
    const int32_t outer = bgrTruncate(outerExact + 0.5);
    BgrPieWalk walk = bgrPieBeginWalk(series);
    BgrPieSlice slice;
    while (bgrPieNextSlice(&walk, &slice)) {
      BgrDataPoint* point = bgrSeriesPointAt(slice.point, series);
      const POINT offset = pullOut(slice.mid, outerExact * (point->explode / 100.0));
      const int32_t ex = cx - offset.x, ey = cy - offset.y;
      bgrAllocLike<BgrWedge3DElement>(point, point, elementList(graph), ex, ey, z, thickness, outer, slice.end,
                                      slice.start, wedgeColours(slice.point, series, point), BGR_CODE_POINT, series,
                                      slice.point, int16_t{0}, z);
      if (seriesCount == 1) {
        const POINT rim = pullOut(slice.mid, outer);
        const double c = std::cos(slice.mid) * outerExact / 2, s = std::sin(slice.mid) * outerExact / 2;
        const POINT anchor{ex - bgrTruncate(c + 0.5), ey - bgrTruncate(s + 0.5)};
        addDepthLabel(graph, k, series, pointLabel(slice.point), {ex - rim.x, ey - rim.y}, anchor, z - 1, cx, cy);
      }
    }
    if (seriesCount > 1) {
        const double angle = ringLabelAngle(k, seriesCount);
      const POINT rim = pullOut(angle, base);
      const double middle = (innerExact + outerExact) / 2;
      const POINT anchor{cx - bgrTruncate(std::cos(angle) * middle + 0.5),
                         cy - bgrTruncate(std::sin(angle) * middle + 0.5)};
      addDepthLabel(graph, k, series, ringLabel(), {cx - rim.x, cy - rim.y}, anchor, z - 1, cx, cy);
    }
    z -= rowStep;
  }
  return 0;
}
