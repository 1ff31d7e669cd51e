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
#include "bgraph/render/axes/axis_roles.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/layout/legend_drawing.h"
#include "bgraph/render/plots/area_plots.h"
#include "bgraph/render/plots/bar_plots.h"
#include "bgraph/render/plots/line_plots.h"
#include "bgraph/render/plots/pie_plots.h"
#include "bgraph/render/titles/titles.h"

namespace {

// Marks the graph as being rendered for as long as it lives.
class RenderingMark {
 public:
  // Raises the flag that bgrRenderGraph tests on entry, and the destructor lowers it on whatever
  // path the rendering leaves by. The marks do not count: a second one on the same graph would
  // clear the flag when it ends, while the first rendering is still running.
  explicit RenderingMark(BgrGraph* graph) : graph(graph) { graph->rendering = 1; }
  ~RenderingMark() { graph->rendering = 0; }
  // A copy would clear the flag in its own destructor, before the rendering it stands for has
  // ended.
  RenderingMark(const RenderingMark&) = delete;
  RenderingMark& operator=(const RenderingMark&) = delete;

 private:
  BgrGraph* graph;
};

using PlotRoutine = int16_t (*)(BgrGraph*);
// Lies outside the 0 and 1 that plotRowOf compares with, so it cannot be mistaken for a flag
// value.
constexpr int16_t kAny = -1;

// Where the axis scales stand beside the plot; pies have none.
enum class Scales { AfterPlot, BeforePlot, None };

// One row of the plot table: the family, 3D and stacked flags it stands
// for (kAny: either), its plot routine and the place of the scales.
struct PlotRow {
  int16_t family, is3D, stacked;
  PlotRoutine plot;
  Scales scales;
};

// No two rows match the same graph, so their order does not decide anything. A flat stacked column
// graph, for example, gets bgrPlotStackedColumns, while with is3D set the stacked flag is ignored
// and bgrPlotColumns3D runs. The line rows pass 0 to their routines; bgrDrawOverlays calls the
// same two with 1.
constexpr PlotRow kPlots[] = {
    {BGR_FAMILY_AREA, 1, kAny, bgrPlotArea3D, Scales::AfterPlot},
    {BGR_FAMILY_AREA, 0, kAny, bgrPlotArea, Scales::AfterPlot},
    {BGR_FAMILY_BAR, 1, kAny, bgrPlotBars3D, Scales::AfterPlot},
    {BGR_FAMILY_BAR, 0, 1, bgrPlotStackedBars, Scales::AfterPlot},
    {BGR_FAMILY_BAR, 0, 0, bgrPlotBars, Scales::AfterPlot},
    {BGR_FAMILY_COLUMN, 1, kAny, bgrPlotColumns3D, Scales::AfterPlot},
    {BGR_FAMILY_COLUMN, 0, 1, bgrPlotStackedColumns, Scales::AfterPlot},
    {BGR_FAMILY_COLUMN, 0, 0, bgrPlotColumns, Scales::AfterPlot},
    {BGR_FAMILY_LINE, 1, kAny, [](BgrGraph* graph) { return bgrPlotLines3D(0, graph); }, Scales::AfterPlot},
    {BGR_FAMILY_LINE, 0, kAny, [](BgrGraph* graph) { return bgrPlotLines(0, graph); }, Scales::BeforePlot},
    {BGR_FAMILY_PIE, 1, kAny, bgrPlotPie3D, Scales::None},
    {BGR_FAMILY_PIE, 0, kAny, bgrPlotPie, Scales::None},
    {BGR_FAMILY_SCATTER, kAny, kAny, bgrPlotScatter, Scales::BeforePlot},
};

const PlotRow* plotRowOf(const BgrGraph* graph) {
  // A nonzero flag counts as 1 whatever its value, so a graph flag of 4 still matches a row that
  // wants 1.
  const auto matches = [](int16_t want, int16_t flag) { return want == kAny || want == (flag ? 1 : 0); };
  for (const PlotRow& row : kPlots)
    if (row.family == graph->family && matches(row.is3D, graph->is3D) && matches(row.stacked, graph->stacked))
      return &row;
  // For a family without a row bgrRenderGraph leaves out the plot and the scales as well, since
  // the row also says when the scales come.
  return nullptr;
}

// The plot box both axis passes get: area 9, front depth 0 and the back at
// its width times the depth factor.
struct AxisBox {
  int32_t left, right, bottom, top, front, back;
};

// Reads the rectangle of area 9, so the layout must be done first. Device y grows downward, which
// makes the bottom the larger value: x 20, y 10, width 200, height 100 give left 20, right 220,
// bottom 110, top 10.
AxisBox axisBoxOf(const BgrGraph* graph) {
  const BgrLayout* l = graph->layout;
  AxisBox box{l->x[9], l->x[9] + l->width[9], l->y[9] + l->height[9], l->y[9], 0, 0};
  // Adding one half before truncating rounds to the nearest unit: width 200 at depth 0.25 gives
  // 50.5 and so 50.
  box.back = bgrTruncate((box.right - box.left) * graph->depth + 0.5);
  return box;
}

using AxisRoutine = int16_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, BgrAxis*);

// Keeps the order of the six box values in one place, as the compiler could not tell two swapped
// int32_t arguments apart.
int16_t runAxis(AxisRoutine routine, const AxisBox& box, BgrAxis* axis) {
  return routine(box.left, box.right, box.bottom, box.top, box.front, box.back, axis);
}

bool hasAxisPasses(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_AREA || graph->family == BGR_FAMILY_BAR ||
         graph->family == BGR_FAMILY_COLUMN || graph->family == BGR_FAMILY_LINE ||
         graph->family == BGR_FAMILY_SCATTER;
}

}  // namespace

int16_t bgrDrawBackground(BgrGraph* graph) {
  const BgrDrawContext* context = graph->drawContext;
  // Paints straight onto the target, so it has to run before the draw stages; afterwards the fill
  // would cover the elements already drawn.
  return bgrFillGraphRect(context->reference, context->target, graph->width, graph->height, graph->frame,
                          graph->attributes);
}

int16_t bgrDrawAxisLines(BgrGraph* graph) {
  if (!hasAxisPasses(graph)) return 0;
  const AxisBox box = axisBoxOf(graph);
  // The depth routines take the series axis, while floor and side wall take whichever axis is
  // horizontal or vertical on this graph.
  runAxis(bgrDrawDepthAxisWall, box, graph->seriesAxis);
  runAxis(bgrDrawAxisFloor, box, bgrHorizontalAxis(graph));
  runAxis(bgrDrawAxisSideWall, box, bgrVerticalAxis(graph));
  runAxis(bgrDrawDepthGrid, box, graph->seriesAxis);
  return 0;
}

int16_t bgrDrawAxisScales(BgrGraph* graph) {
  if (!hasAxisPasses(graph)) return 0;
  // The box is worked out anew from the layout, so this pass and bgrDrawAxisLines agree as long as
  // the layout and the depth factor stay unchanged between them.
  const AxisBox box = axisBoxOf(graph);
  runAxis(bgrDrawDepthAxisLabels, box, graph->seriesAxis);
  runAxis(bgrDrawAxisH, box, bgrHorizontalAxis(graph));
  runAxis(bgrDrawAxisV, box, bgrVerticalAxis(graph));
  return 0;
}

// Works from the family alone and does not check whether the graph has overlay series.
// bgrRenderGraph ignores the 1 returned for the other families.
int16_t bgrDrawOverlays(BgrGraph* graph) {
  const int16_t family = graph->family;
  if (family == BGR_FAMILY_AREA || family == BGR_FAMILY_COLUMN) {
    if (graph->is3D) {
      bgrPlotLines3D(1, graph);
    } else {
      bgrPlotLines(1, graph);
    }
    return 0;
  }
  if (family != BGR_FAMILY_BAR) return 1;
  if (graph->is3D) {
    bgrPlotBarOverlays3D(graph);
  } else {
    bgrPlotBarOverlays(graph);
  }
  return 0;
}

int16_t bgrRenderGraph(BgrGraph* graph) {
  // Must come before the mark is made: a refused call that had already built one would clear the
  // running rendering's flag on its way out.
  if (graph->rendering) return 1;
  RenderingMark mark(graph);
  BgrDrawContext* context = graph->drawContext;
  // Off for the length of the rendering and set to 1 at the end, whatever it was before.
  graph->immediateRedraw = 0;
  // Margins are 8 percent of the size, rounded: 400 x 300 gives 32 and 24.
  graph->marginX = bgrTruncate(graph->width * 0.08 + 0.5);
  graph->marginY = bgrTruncate(graph->height * 0.08 + 0.5);
  bgrAutoscaleAxes(graph);
  bgrFitFontsToSize(graph);
  bgrResetDrawContext(context);
  // A report that cannot be created does not stop the rendering; only the setting of the label row
  // is skipped.
  if (bgrCreateLabelReport(graph) == 0) bgrSetLabelGraphRow(graph);
  // The result is kept rather than acted on here, because background, title and legend are drawn
  // even when there is nothing to plot.
  const int16_t layout = bgrLayoutGraph(graph);
  bgrBuildViewMatrix(context->view);
  bgrFitLayout3D(graph);
  // The matrix and the layout fit above run for flat graphs too; only this font scaling is limited
  // to 3D.
  if (graph->is3D) bgrScaleAxisFonts3D(graph);
  bgrDrawBackground(graph);
  bgrDrawTitle(graph);
  bgrDrawLegend(graph);
  if (layout != BGR_LAYOUT_NOTHING_TO_PLOT) {
    bgrDrawAxisLines(graph);
    if (graph->family != BGR_FAMILY_PIE) {
      bgrDrawHorizontalAxisTitle(graph);
      bgrDrawVerticalAxisTitle(graph);
      if (graph->is3D) bgrDrawDepthAxisTitle(graph);
    }
    if (const PlotRow* row = plotRowOf(graph)) {
      // Decides whether the scales enter the display list ahead of the plot's elements or behind
      // them.
      if (row->scales == Scales::BeforePlot) bgrDrawAxisScales(graph);
      row->plot(graph);
      if (row->scales == Scales::AfterPlot) bgrDrawAxisScales(graph);
    }
    bgrDrawOverlays(graph);
  }
  // Draws the elements collected since the context was reset; the label report is destroyed only
  // after this.
  bgrRunDrawStages(BGR_STAGE_BUILD, context);
  graph->immediateRedraw = 1;
  bgrDestroyLabelReport(graph);
  return 0;
}
