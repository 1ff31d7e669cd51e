// The rendering order. Only the background is painted while the steps run;
// everything else becomes elements of the display list, drawn in one pass
// at the end so that depth ordering sees the whole graph.
#include "bgraph/render/pipeline/render_graph.h"

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/render/axes/axis_labels.h"
#include "bgraph/render/axes/axis_lines.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/layout/legend_drawing.h"
#include "bgraph/render/plots/bar_plots.h"

namespace {

// Marks the graph as being rendered for as long as it lives.
class RenderingMark {
 public:
  explicit RenderingMark(BgrGraph* graph) : graph(graph) { graph->rendering = 1; }
  ~RenderingMark() { graph->rendering = 0; }
  RenderingMark(const RenderingMark&) = delete;
  RenderingMark& operator=(const RenderingMark&) = delete;

 private:
  BgrGraph* graph;
};

using PlotRoutine = int16_t (*)(BgrGraph*);
constexpr int16_t kAny = -1;

// One row of the plot table: the family, 3D and stacked flags it stands
// for (kAny: either), its plot routine and whether the axis scales come
// before the plot.
struct PlotRow {
  int16_t family, is3D, stacked;
  PlotRoutine plot;
  bool scalesFirst;
};

constexpr PlotRow kPlots[] = {
    {BGR_FAMILY_BAR, 1, kAny, bgrPlotBars3D, false},
    {BGR_FAMILY_BAR, 0, 1, bgrPlotStackedBars, false},
    {BGR_FAMILY_BAR, 0, 0, bgrPlotBars, false},
    {BGR_FAMILY_COLUMN, 1, kAny, bgrPlotColumns3D, false},
    {BGR_FAMILY_COLUMN, 0, 1, bgrPlotStackedColumns, false},
    {BGR_FAMILY_COLUMN, 0, 0, bgrPlotColumns, false},
};

const PlotRow* plotRowOf(const BgrGraph* graph) {
  const auto matches = [](int16_t want, int16_t flag) { return want == kAny || want == (flag ? 1 : 0); };
  for (const PlotRow& row : kPlots)
    if (row.family == graph->family && matches(row.is3D, graph->is3D) && matches(row.stacked, graph->stacked))
      return &row;
  return nullptr;
}

// The plot box both axis passes get: area 9, front depth 0 and the back at
// its width times the depth factor.
struct AxisBox {
  int32_t left, right, bottom, top, front, back;
};

AxisBox axisBoxOf(const BgrGraph* graph) {
  const BgrLayout* l = graph->layout;
  AxisBox box{l->x[9], l->x[9] + l->width[9], l->y[9] + l->height[9], l->y[9], 0, 0};
  box.back = bgrTruncate((box.right - box.left) * graph->depth + 0.5);
  return box;
}

using AxisRoutine = int16_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, BgrAxis*);

int16_t runAxis(AxisRoutine routine, const AxisBox& box, BgrAxis* axis) {
  return routine(box.left, box.right, box.bottom, box.top, box.front, box.back, axis);
}

bool hasAxisPasses(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_AREA || graph->family == BGR_FAMILY_BAR ||
         graph->family == BGR_FAMILY_COLUMN || graph->family == BGR_FAMILY_LINE ||
         graph->family == BGR_FAMILY_SCATTER;
}

// The axis along the bottom and the one up the side, as the family has
// them: bars lie along the values axis.
BgrAxis* horizontalOf(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_BAR ? graph->valuesAxis : graph->categoryAxis;
}
BgrAxis* verticalOf(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_BAR ? graph->categoryAxis : graph->valuesAxis;
}

}  // namespace

int16_t bgrDrawBackground(BgrGraph* graph) {
  const BgrDrawContext* context = graph->drawContext;
  return bgrFillGraphRect(context->reference, context->target, graph->width, graph->height, graph->frame,
                          graph->attributes);
}

int16_t bgrDrawAxisLines(BgrGraph* graph) {
  if (!hasAxisPasses(graph)) return 0;
  const AxisBox box = axisBoxOf(graph);
  runAxis(bgrDrawDepthAxisWall, box, graph->seriesAxis);
  runAxis(bgrDrawAxisFloor, box, horizontalOf(graph));
  runAxis(bgrDrawAxisSideWall, box, verticalOf(graph));
  runAxis(bgrDrawDepthGrid, box, graph->seriesAxis);
  return 0;
}

int16_t bgrDrawAxisScales(BgrGraph* graph) {
  if (!hasAxisPasses(graph)) return 0;
  const AxisBox box = axisBoxOf(graph);
  runAxis(bgrDrawDepthAxisLabels, box, graph->seriesAxis);
  runAxis(bgrDrawAxisH, box, horizontalOf(graph));
  runAxis(bgrDrawAxisV, box, verticalOf(graph));
  return 0;
}

int16_t bgrRenderGraph(BgrGraph* graph) {
  if (graph->rendering) return 1;
  RenderingMark mark(graph);
  BgrDrawContext* context = graph->drawContext;
  graph->immediateRedraw = 0;
  graph->marginX = bgrTruncate(graph->width * 0.08 + 0.5);
  graph->marginY = bgrTruncate(graph->height * 0.08 + 0.5);
  bgrAutoscaleAxes(graph);
  bgrFitFontsToSize(graph);
  bgrResetDrawContext(context);
  if (bgrCreateLabelReport(graph) == 0) bgrSetLabelGraphRow(graph);
  const int16_t layout = bgrLayoutGraph(graph);
  bgrBuildViewMatrix(context->view);
  bgrFitLayout3D(graph);
  if (graph->is3D) bgrScaleAxisFonts3D(graph);
  bgrDrawBackground(graph);
  bgrDrawLegend(graph);
  if (layout != BGR_LAYOUT_NOTHING_TO_PLOT) {
    bgrDrawAxisLines(graph);
    const PlotRow* row = plotRowOf(graph);
    if (row && row->scalesFirst) bgrDrawAxisScales(graph);
    if (row) row->plot(graph);
    if (row && !row->scalesFirst) bgrDrawAxisScales(graph);
  }
  bgrRunDrawStages(BGR_STAGE_BUILD, context);
  graph->immediateRedraw = 1;
  bgrDestroyLabelReport(graph);
  return 0;
}
