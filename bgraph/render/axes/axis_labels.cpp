// Tick labels with their ticks and grid lines, and the depth axis labels.
// Every walk hands each label text to the element that shows it, or lets it
// go when labelEvery skips the tick; the ticks and grid lines are drawn at
// every tick either way.
#include "bgraph/render/axes/axis_labels.h"

#include <utility>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/scale/value_positions.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/axes/axis_lines.h"
#include "bgraph/render/axes/axis_roles.h"
#include "bgraph/render/axes/label_placement.h"
#include "bgraph/render/axes/tick_walks.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/layout/bar_geometry.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_measure.h"
#include "bgraph/text/text_part.h"

namespace {

constexpr int16_t kDefaultDivisions = 5;
constexpr int32_t kNoPoint = -1;

// The plot box the pipeline hands every axis routine.
struct PlotBox {
  int32_t x1, x2, yB, yT, zD;
};

// Whether labelEvery lets label `index` (from 1) be drawn.
bool showsLabel(const BgrAxis* axis, int32_t index) {
  return axis->labelEvery <= 0 || (index - 1) % axis->labelEvery == 0;
}

// The axis whose origin line the ticks run along once more: the values
// axis for the category axis, the category axis for the values axis of a
// bar or scatter graph.
const BgrAxis* tickCrossAxis(const BgrAxis* axis) {
  const int16_t family = axis->graph->family;
  if (axis->role == BGR_AXIS_CATEGORY) return axis->graph->valuesAxis;
  if (axis->role == BGR_AXIS_VALUES && (family == BGR_FAMILY_BAR || family == BGR_FAMILY_SCATTER))
    return axis->graph->categoryAxis;
  return nullptr;
}

// The label font's escapement in tenths of a degree, brought into
// 0..3599.
int32_t labelEscapement(BgrAxis* axis) {
  bgrNormalizeEscapement(axis->labelPart);
  return axis->labelPart->logFont.lfEscapement;
}

// The 3D view's size factor, 1 for 2D graphs: labels of a 3D graph sit
// closer together on the screen than on the unprojected box.
double labelScale(const BgrGraph* graph) {
  return graph->is3D ? bgrViewSizeFactor(graph->drawContext->view) : 1.0;
}

// A label text element at (x, y), on a 3D graph at depth z, clipped to the
// outline of a rotated label; the element takes the text. A label whose
// element cannot be made is dropped with its text.
void addLabel(BgrOwnedValue text, int32_t x, int32_t y, int32_t z, const BgrLabelRule& rule, int32_t boxLeft,
              int32_t boxTop, int32_t boxWidth, int32_t boxHeight, const POINT* outline, BgrSeries* series,
              BgrAxis* axis) {
  ShChainLink** list = &axis->context->elementList;
  const int16_t kind = axis->partKind();
  const uint32_t code = bgrElementCode(kind, kind);
  const uint32_t alignment = bgrTextAlignment(rule.alignment, rule.verticalCode);
  BgrTextElementBase* element = nullptr;
  if (axis->graph->is3D)
    element = bgrAllocLike<BgrText3DElement>(axis, axis, list, text.get(), x, y, z, alignment, code, series,
                                             kNoPoint, boxLeft, boxTop, boxWidth, boxHeight, 0, BGR_NO_DEPTH_KEY, 0,
                                             0);
  else
    element = bgrAllocLike<BgrTextElement>(axis, axis, list, text.get(), x, y, alignment, code, series, kNoPoint,
                                           boxLeft, boxTop, boxWidth, boxHeight, 0, BGR_NO_DEPTH_KEY);
  if (!element) return;
  text.release();
  if (outline) element->setClipPolygon(outline, 5);
}

// The drawing at each tick of a horizontal or vertical axis.
class TickDrawer : public BgrTickVisitor {
 public:
  TickDrawer(BgrAxis* axis, const PlotBox& box, const BgrAxisLabels& labels, double step)
      : axis_(axis), box_(box), labels_(labels), step_(step) {
    const BgrAxis* cross = tickCrossAxis(axis);
    if (cross && cross->originLine != BGR_LINE_NONE) {
      const int32_t origin = labels.vertical ? bgrAxisOriginPixel(box.x1, box.x2, cross)
                                             : bgrAxisOriginPixel(box.yB, box.yT, cross);
      // At the axis line itself the ticks are there already.
      if (origin > 0 && origin != labels.farEdge && origin != labels.axisEdge) originEdge_ = origin;
    }
    wallVisible_ = axis->graph->seriesAxis->frame != BGR_LINE_NONE;
  }

  void tick(int32_t p, int32_t index, BgrOwnedValue text) override {
    if (showsLabel(axis_, index)) label(p, std::move(text));
    if (axis_->majorTick != 0) {
      ticksAt(p, labels_.axisEdge);
      if (originEdge_ >= 0) ticksAt(p, originEdge_);
    }
    if (axis_->majorGridLine != BGR_LINE_NONE || axis_->minorGridLine != BGR_LINE_NONE) grid(p);
  }

 private:
  void label(int32_t p, BgrOwnedValue text) {
    const BgrLabelBox box = bgrLabelBoxAt(labels_, p);
    const int32_t along = p + labels_.rule.shift;
    const int32_t x = labels_.vertical ? labels_.anchor : along;
    const int32_t y = labels_.vertical ? along : labels_.anchor;
    addLabel(std::move(text), x, y, 0, labels_.rule, box.left, box.top, box.width, box.height,
             box.outlined ? box.outline : nullptr, nullptr, axis_);
  }

  void ticksAt(int32_t p, int32_t edge) {
    if (labels_.vertical) bgrDrawTicksV(edge, p, box_.yT, step_, labels_.direction, axis_);
    else bgrDrawTicksH(p, edge, box_.x2, step_, labels_.direction, axis_);
  }

  void grid(int32_t p) {
    if (labels_.vertical)
      bgrDrawGridV(p, labels_.axisEdge, labels_.farEdge, box_.yB, box_.yT, box_.zD, step_, wallVisible_, axis_);
    else bgrDrawGridH(p, box_.x1, box_.x2, labels_.axisEdge, labels_.farEdge, box_.zD, step_, wallVisible_, axis_);
  }

  BgrAxis* axis_;
  PlotBox box_;
  BgrAxisLabels labels_;
  double step_;
  int32_t originEdge_ = -1;
  int16_t wallVisible_ = 0;
};

// The label placement of the axis, `spacing` pixels between labels.
BgrAxisLabels placeLabels(BgrAxis* axis, const PlotBox& box, bool vertical, double spacing) {
  BgrGraph* graph = axis->graph;
  int32_t maxWidth = 0, maxHeight = 0;
  bgrAxisLabelsExtent(axis->context, &maxWidth, &maxHeight, axis);
  const int32_t escapement = labelEscapement(axis);
  const double boxSpacing = spacing * labelScale(graph);
  if (vertical)
    return bgrPlaceVerticalLabels(box.x1, box.x2, bgrVerticalAxisFlipped(graph), axis->majorTickLength,
                                  graph->layout->width[7], escapement, maxHeight, boxSpacing, axis->labelEvery);
  return bgrPlaceHorizontalLabels(box.yB, box.yT, bgrHorizontalAxisFlipped(graph), axis->majorTickLength,
                                  graph->layout->height[6], escapement, maxWidth, boxSpacing, axis->labelEvery);
}

// The line at the origin across the plot, when the number axis spans 0; it
// belongs to the other axis, which a hit on it reports.
void addOriginLine(BgrAxis* axis, const PlotBox& box, bool vertical, int32_t axisEdge, int32_t farEdge) {
  if (axis->dataType != BGR_TYPE_NUMBER || !(axis->minimum < 0 && 0 < axis->maximum) ||
      axis->originLine == BGR_LINE_NONE)
    return;
  BgrAxis* owner = bgrOtherAxis(axis);
  if (vertical) {
    const int32_t y = bgrAxisOriginPixel(box.yB, box.yT, axis);
    bgrAddAxisLine(axisEdge, y, farEdge, y, 0, 0, axis->originLine, BGR_AXIS_TICK_KEY, owner);
  } else {
    const int32_t x = bgrAxisOriginPixel(box.x1, box.x2, axis);
    bgrAddAxisLine(x, axisEdge, x, farEdge, box.zD, box.zD, axis->originLine, BGR_AXIS_TICK_KEY, owner);
  }
}

// Draws a continuous axis running from p0 (its minimum) to p1, `length`
// pixels of label area long.
int16_t drawContinuous(BgrAxis* axis, const PlotBox& box, bool vertical, int32_t p0, int32_t p1, int32_t length) {
  if (bgrAxisIsDiscreteCategory(axis)) return -1;
  const int16_t n = axis->divisions > 0 ? axis->divisions : kDefaultDivisions;
  const double spacing = static_cast<double>(length) / n;
  const BgrAxisLabels labels = placeLabels(axis, box, vertical, spacing);
  if (vertical) bgrDrawAxisLineV(labels.axisEdge, labels.farEdge, box.yB, box.yT, box.zD, axis);
  else bgrDrawAxisLineH(box.x1, box.x2, labels.axisEdge, labels.farEdge, box.zD, axis);
  addOriginLine(axis, box, vertical, labels.axisEdge, labels.farEdge);
  double start = 0.0;
  if (bgrAxisOriginPoint(p0, p1, &start, axis) != 0) start = axis->maximum >= 0 ? p0 : p1;
  TickDrawer drawer(axis, box, labels, spacing);
  bgrWalkContinuousTicks(axis, start, vertical ? -spacing : spacing, &drawer);
  return 0;
}

// The depth axis labels at each series placed by a walk.
class DepthDrawer : public BgrTickVisitor {
 public:
  DepthDrawer(BgrAxis* axis, const BgrDepthLabels& labels, double slot) : axis_(axis), labels_(labels), slot_(slot) {}

  void tick(int32_t, int32_t index, BgrOwnedValue text) override {
    BgrSeries* series = bgrGraphSeries(index, axis_->graph);
    if (!series || (series->overlay != 0) != overlays) return;
    const int32_t z = bgrTruncate(++placed_ * slot_ + 0.5);
    if (showsLabel(axis_, index))
      addLabel(std::move(text), labels_.anchorX, labels_.anchorY, z, labels_.rule, labels_.boxLeft, labels_.boxTop,
               labels_.boxWidth, labels_.boxHeight, nullptr, series, axis_);
    if (axis_->majorTick == 0) return;
    int32_t lo = 0, hi = 0;
    bgrMajorTickSpan(labels_.tickX, labels_.direction, &lo, &hi, axis_);
    bgrAddAxisLine(lo, labels_.tickY, hi, labels_.tickY, z, z, 0, BGR_AXIS_LINE_KEY, axis_);
  }

  bool overlays = false;  // which series this walk places

 private:
  BgrAxis* axis_;
  BgrDepthLabels labels_;
  double slot_;
  int32_t placed_ = 0;
};

}  // namespace

int16_t bgrDrawAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis) {
  if (axis->primaryLine == BGR_LINE_NONE) return 0;
  if (bgrAxisIsDiscreteCategory(axis)) return bgrDrawDiscreteAxisH(x1, x2, yB, yT, zFront, zD, axis);
  if (bgrAxisIsContinuous(axis)) bgrDrawContinuousAxisH(x1, x2, yB, yT, zFront, zD, axis);
  return 0;
}

int16_t bgrDrawAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis) {
  if (axis->primaryLine == BGR_LINE_NONE) return 0;
  if (bgrAxisIsDiscreteCategory(axis)) return bgrDrawDiscreteAxisV(x1, x2, yB, yT, zFront, zD, axis);
  if (bgrAxisIsContinuous(axis)) bgrDrawContinuousAxisV(x1, x2, yB, yT, zFront, zD, axis);
  return 0;
}

int16_t bgrDrawDiscreteAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t, int32_t zD, BgrAxis* axis) {
  BgrGraph* graph = axis->graph;
  const PlotBox box{x1, x2, yB, yT, zD};
  const double length = x2 - x1;
  double first = x1, step = 0.0, spacing = 0.0;
  if (graph->family == BGR_FAMILY_COLUMN) {
    step = spacing = bgrCategoryStep(length, graph);
    first = x1 + (bgrCategoryGap(length, graph) + step) / 2;
  } else if (const int32_t n = bgrCategoryCount(graph); n > 1) {
    step = spacing = length / (n - 1);
  } else {
    // A single category stands in the middle; its label may use the
    // whole axis.
    first = x1 + length / 2;
    spacing = length;
  }
  const bool flipped = bgrHorizontalAxisFlipped(graph);
  bgrDrawAxisLineH(x1, x2, flipped ? yT : yB, flipped ? yB : yT, zD, axis);
  if (!bgrAxisIsDiscreteCategory(axis)) return 0;
  const BgrAxisLabels labels = placeLabels(axis, box, false, spacing);
  TickDrawer drawer(axis, box, labels, step);
  bgrWalkDiscreteTicks(axis, first, step, &drawer);
  return 0;
}

int16_t bgrDrawDiscreteAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t, int32_t zD, BgrAxis* axis) {
  BgrGraph* graph = axis->graph;
  const PlotBox box{x1, x2, yB, yT, zD};
  const double length = yB - yT;
  const double step = bgrCategoryStep(length, graph);
  const double first = yB - (bgrCategoryGap(length, graph) + step) / 2;
  const bool flipped = bgrVerticalAxisFlipped(graph);
  bgrDrawAxisLineV(flipped ? x2 : x1, flipped ? x1 : x2, yB, yT, zD, axis);
  if (!bgrAxisIsDiscreteCategory(axis)) return 0;
  const BgrAxisLabels labels = placeLabels(axis, box, true, step);
  TickDrawer drawer(axis, box, labels, step);
  bgrWalkDiscreteTicks(axis, first, -step, &drawer);
  return 0;
}

int16_t bgrDrawContinuousAxisH(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t, int32_t zD, BgrAxis* axis) {
  return drawContinuous(axis, {x1, x2, yB, yT, zD}, false, x1, x2, axis->graph->layout->width[6]);
}

int16_t bgrDrawContinuousAxisV(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t, int32_t zD, BgrAxis* axis) {
  return drawContinuous(axis, {x1, x2, yB, yT, zD}, true, yB, yT, axis->graph->layout->height[7]);
}

int16_t bgrDrawDepthAxisLabels(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t, int32_t zD, BgrAxis* axis) {
  if (axis->role != BGR_AXIS_SERIES) return -1;
  BgrGraph* graph = axis->graph;
  if (axis->primaryLine == BGR_LINE_NONE || !graph->is3D) return 0;
  int32_t maxWidth = 0, maxHeight = 0;
  bgrAxisLabelsExtent(axis->context, &maxWidth, &maxHeight, axis);
  const BgrDepthLabels labels = bgrPlaceDepthLabels(
      x1, x2, yB, yT, bgrHorizontalAxisFlipped(graph), bgrVerticalAxisFlipped(graph), axis->majorTickLength,
      graph->layout->width[8], labelEscapement(axis), maxHeight);
  DepthDrawer drawer(axis, labels, zD / (bgrGraphSeriesCount(graph) + 1.0));
  if (graph->family != BGR_FAMILY_LINE && graph->family != BGR_FAMILY_SCATTER) {
    drawer.overlays = true;
    bgrWalkDiscreteTicks(axis, 0, 0, &drawer);
  }
  drawer.overlays = false;
  bgrWalkDiscreteTicks(axis, 0, 0, &drawer);
  return 0;
}
