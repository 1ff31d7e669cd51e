// Bar geometry in doubles, as the plots place their bars; only the depth
// step and the box offset are whole pixels.
#include "bgraph/render/layout/bar_geometry.h"

#include <algorithm>
#include <cmath>

#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/series/series.h"

namespace {

// The series that get a bar of their own: all but the overlays, at least 1.
double barSeries(const BgrGraph* graph) {
  // The floor of 1 keeps the divisor in bgrBarWidth() meaningful when the graph holds nothing but
  // overlays.
  return std::max<int32_t>(1, bgrGraphSeriesCount(graph) - bgrOverlaySeriesCount(graph));
}

bool oneBarPerCategory(const BgrGraph* graph) { return graph->is3D || graph->stacked; }

}  // namespace

double bgrBarWidth(double length, const BgrGraph* graph) {
  const double n = bgrCategoryCount(graph);
  if (n == 0) return -1.0;
  const double spacing = graph->spacing;
  if (oneBarPerCategory(graph)) return length / (n + (n + 1) * spacing);
  const double s = barSeries(graph);
  if (graph->has3DObjects) return length / ((n + 1) * spacing + s * n);
  return length / ((s - (s - 1) * graph->overlap) * n + (n + 1) * spacing);
}

double bgrCategoryGroupWidth(double length, const BgrGraph* graph) {
  const double b = std::floor(bgrBarWidth(length, graph));
  if (oneBarPerCategory(graph)) return b;
  const double s = barSeries(graph);
  if (graph->has3DObjects) return s * b;
  // Each further bar adds only its uncovered part: bars of 20 with overlap 0.25 make a group of 20
  // + 15 = 35.
  return b + std::ceil((1 - graph->overlap) * (s - 1) * b);
}

double bgrCategoryGap(double length, const BgrGraph* graph) {
  const double n = bgrCategoryCount(graph);
  // Flooring the bar width leaves fractions over, and they go into the gaps. For 190 pixels and 4
  // groups of 35, the remaining 50 make 5 gaps of 10.
  const double e = length - bgrCategoryGroupWidth(length, graph) * n;
  return e > 0.1 ? e / (n + 1) : 0.0;
}

double bgrCategoryStep(double length, const BgrGraph* graph) {
  return bgrCategoryGroupWidth(length, graph) + bgrCategoryGap(length, graph);
}

double bgrDepthSlot(double length, const BgrGraph* graph) {
  const double m = bgrGraphSeriesCount(graph);
  if (m == 0) return -1.0;
  return length / (m + (m + 1) * graph->spacing);
}

// The added 0.5 turns truncation into rounding: a slot of 20 with spacing 0.5 gives 30.5, hence
// 30.
int32_t bgrDepthStep(double slot, const BgrGraph* graph) { return bgrTruncate((graph->spacing + 1) * slot + 0.5); }

// Reads area 9 of the layout, which must be set before the call. A bar 20 wide gives sqrt(200) =
// 14.1, cut to 14 and halved to 7.
int16_t bgrBoxOffset3D(const BgrGraph* graph, double* offset) {
  *offset = 0.0;
  const bool column = graph->family == BGR_FAMILY_COLUMN;
  if (!graph->has3DObjects || (!column && graph->family != BGR_FAMILY_BAR)) return 0;
  const BgrLayout* layout = graph->layout;
  const int32_t length = column ? layout->width[9] : layout->height[9];
  const double d = bgrTruncate(bgrBarWidth(length, graph));
  *offset = bgrTruncate(std::sqrt(d * d / 2.0)) / 2;
  return 0;
}
