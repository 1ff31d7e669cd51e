// The axis-role table and the two flip tests. The flip tests compare the
// projection of a front point with that of the same point at the back of
// the box (two pixels short of it, as the layout measures).
#include "bgraph/render/axes/axis_roles.h"

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"

namespace {

BgrPoint3D projected(BgrGraph* graph, int32_t x, int32_t y, int32_t z) {
  BgrPoint3D point{x, y, z};
  bgrProject3D(graph->drawContext->view, &point);
  return point;
}

bool canProject(const BgrGraph* graph) {
  return graph->is3D && graph->drawContext && graph->drawContext->view;
}

int32_t backOfBox(BgrGraph* graph) { return graph->depthExtent() - 2; }

}  // namespace

BgrAxis* bgrHorizontalAxis(const BgrGraph* graph) {
  if (graph->family == BGR_FAMILY_PIE) return nullptr;
  return graph->family == BGR_FAMILY_BAR ? graph->valuesAxis : graph->categoryAxis;
}

BgrAxis* bgrVerticalAxis(const BgrGraph* graph) {
  if (graph->family == BGR_FAMILY_PIE) return nullptr;
  return graph->family == BGR_FAMILY_BAR ? graph->categoryAxis : graph->valuesAxis;
}

BgrAxis* bgrOtherAxis(const BgrAxis* axis) {
  if (axis->role == BGR_AXIS_CATEGORY) return axis->graph->valuesAxis;
  if (axis->role == BGR_AXIS_VALUES) return axis->graph->categoryAxis;
  return nullptr;
}

bool bgrAxisIsContinuous(const BgrAxis* axis) {
  return axis->role == BGR_AXIS_VALUES || axis->graph->family == BGR_FAMILY_SCATTER;
}

bool bgrAxisIsDiscreteCategory(const BgrAxis* axis) {
  return axis->role == BGR_AXIS_CATEGORY && axis->graph->family != BGR_FAMILY_SCATTER;
}

bool bgrHorizontalAxisFlipped(BgrGraph* graph) {
  if (!canProject(graph) || graph->elevationDegrees >= 0) return false;
  const int32_t x = graph->width / 2;
  return projected(graph, x, graph->marginY, 0).y <= projected(graph, x, graph->marginY, backOfBox(graph)).y;
}

bool bgrVerticalAxisFlipped(BgrGraph* graph) {
  if (!canProject(graph) || graph->rotationDegrees <= 0) return false;
  const int32_t x = graph->width - graph->marginX;
  const int32_t y = graph->height / 2;
  return projected(graph, x, y, 0).x >= projected(graph, x, y, backOfBox(graph)).x;
}
