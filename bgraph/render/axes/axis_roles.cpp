// The axis-role table: the bar family turns the plot by 90 degrees, so its
// values run horizontally and its categories vertically.
#include "bgraph/render/axes/axis_roles.h"

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"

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
