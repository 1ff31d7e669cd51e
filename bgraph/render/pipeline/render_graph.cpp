// The rendering order. Only the background is painted while the steps run;
// everything else becomes elements of the display list, drawn in one pass
// at the end so that depth ordering sees the whole graph.
#include "bgraph/render/pipeline/render_graph.h"

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/render/layout/layout_graph.h"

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

}  // namespace

int16_t bgrDrawBackground(BgrGraph* graph) {
  const BgrDrawContext* context = graph->drawContext;
  return bgrFillGraphRect(context->reference, context->target, graph->width, graph->height, graph->frame,
                          graph->attributes);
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
  bgrLayoutGraph(graph);
  bgrBuildViewMatrix(context->view);
  bgrFitLayout3D(graph);
  if (graph->is3D) bgrScaleAxisFonts3D(graph);
  bgrDrawBackground(graph);
  bgrRunDrawStages(BGR_STAGE_BUILD, context);
  graph->immediateRedraw = 1;
  bgrDestroyLabelReport(graph);
  return 0;
}
