// The 2D and 3D area plots.
#include "bgraph/render/plots/area_plots.h"

#include <cmath>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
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
#include "runtime/memory/pool_heap.h"

namespace {

// Turns the points of each non-overlay series into filled areas, hit elements and drop lines on
// the draw context's element list. Both plots find the baseline pixel once, then walk the series
// from last to first and their points from left to right, lowering the depth key as they go. The
// 2D plot emits a closed polygon as soon as two neighbouring points are known. The 3D plot
// collects vertices in an Outline and emits a prism when the sign changes, a point is missing or
// the series ends.
ShChainLink** elementList(BgrGraph* graph) { return &graph->drawContext->elementList; }

// Point m's colours for its area polygon: a private copy whose outline
// (the background colour) is the fill colour, so neighbouring polygons join
// without a seam.
BgrAttributes* seamlessColours(int32_t m, BgrSeries* series, BgrDataPoint* point) {
  // Only the copy is recoloured, so the point's own attributes keep their outline colour. If no
  // copy can be made, null is handed on to the element.
  BgrAttributes* colours = bgrPlotAttributeCopy(bgrPointAttributes(m, series), point);
  if (colours) bgrSetBrushColor(bgrBrushColor(colours->fore), colours->back);
  return colours;
}

// The graph owns the line, while the series and point number stored with it tie it to the point it
// drops from.
void addDropLine(BgrGraph* graph, BgrSeries* series, int32_t m, int16_t style, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2) {
  bgrAllocLike<BgrLineElement>(graph, graph, elementList(graph), int32_t{-1}, x1, y1, x2, y2, style, int16_t{0},
                               nullptr, BGR_CODE_POINT, series, m, int16_t{0});
}

// Both ends get the same z, so the line stays in one plane parallel to the front.
void addDropLine3D(BgrGraph* graph, BgrSeries* series, int32_t m, int16_t style, int32_t x1, int32_t y1, int32_t x2,
                   int32_t y2, int32_t z) {
  bgrAllocLike<BgrLine3DElement>(graph, graph, elementList(graph), x1, y1, z, x2, y2, z, style, int16_t{1}, nullptr,
                                 BGR_CODE_POINT, series, m, int16_t{0}, BGR_NO_DEPTH_KEY);
}

// The outline of one 3D run, closed down to the baseline at both ends.
struct Outline {
  // Borrowed from bgrPlotArea3D, which allocates it, reuses it for each run and frees it. add()
  // does no bounds check and relies on the size chosen there.
  POINT* points;
  int32_t count = 0;
  bool open = false;
  bool positive = false;  // the side of 0 its values lie on
  bool atPoint = false;   // opened under a point, not at a crossing
  void add(int32_t x, int32_t y) { points[count++] = POINT{x, y}; }
};

}  // namespace

int32_t bgrAreaCrossingX(int32_t px, int32_t py, int32_t x, int32_t y, int32_t baseline) {
  // Also keeps the division below from meeting a zero height difference.
  if (x - px <= 0 || std::fabs(double(y - py)) < 1.0) return px;
  // From (10, 80) to (30, 120) with the baseline at 100: 20 / 40 * 20 + 0.5 = 10.5, so the
  // crossing is at 10 + 10 = 20. The cast to double comes first, so the quotient is not cut to an
  // integer.
  return px + bgrTruncate(double(baseline - py) / (y - py) * (x - px) + 0.5);
}

int16_t bgrPlotArea(BgrGraph* graph) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return 0;
  const BgrPlotBox box = bgrPlotBox(graph);
  const int32_t top = box.y + 1;
  const int32_t bottom = box.bottom() - 1;
  const int32_t labels = bgrAxisLabelsWidth(graph);
  // The first and last points sit on the plot's edges, so n categories make n - 1 steps: 301
  // pixels and 4 categories give 100. A single category takes the whole width and avoids dividing
  // by zero.
  const double dx = categories < 2 ? labels - 1.0 : (labels - 1.0) / (categories - 1);
  const int32_t x0 = box.x;
  const BgrAxis* categoryAxis = graph->categoryAxis;
  const BgrAxis* valuesAxis = graph->valuesAxis;
  const int32_t baseline = bgrNumberToPixel(valuesAxis, bottom, top, bgrAreaBaselineValue(valuesAxis));
  int32_t key = BGR_AREA_KEY;
  for (int32_t s = bgrGraphSeriesCount(graph); s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    // Skipped before the key is lowered, so overlay series leave no hole in the keys.
    if (series->overlay) continue;
    const int32_t points = bgrSeriesPointCount(series);
    int32_t px = x0, py = baseline;
    for (int32_t j = 0; j < points; ++j) {
      const int32_t m = j + 1;
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      // Computed from the index instead of adding up rounded steps, so rounding errors do not grow
      // to the right.
      const int32_t x = x0 + bgrTruncate(j * dx + 0.5);
      const int32_t y = point ? bgrValueToPixel(valuesAxis, bottom, top, point->yValue) : baseline;
      POINT polygon[5];
      bool made = false;
      // A narrow rectangle from a to b up to the point's value.
      auto rectangle = [&](int32_t a, int32_t b) {
        polygon[0] = {a, baseline};
        polygon[1] = {a, y};
        polygon[2] = {b, y};
        polygon[3] = {b, baseline};
        polygon[4] = {a, baseline};
        made = true;
      };
      if (point && j > 0 && bgrPlottedPoint(m - 1, series)) {
        // Starts one pixel right of the previous point so that neighbours do not share a column:
        // points at 100, 200 and 300 give 101 to 200 and 201 to 300. The fifth vertex repeats the
        // first to close the shape.
        polygon[0] = {px + 1, baseline};
        polygon[1] = {px + 1, py};
        polygon[2] = {x, y};
        polygon[3] = {x, baseline};
        polygon[4] = {px + 1, baseline};
        made = true;
      } else if (point && categories == 1) {
        // With one category there is no neighbour to join, so the value fills the width as a
        // rectangle.
        rectangle(x0 + 1, x0 + bgrTruncate(dx + 0.5));
      } else if (point) {
        // A point without a plotted neighbour would have no area at all, so it gets a strip two
        // pixels wide: to the right for the first, to the left for the last, centred in between. A
        // point that only has a follower needs nothing here, because the follower's trapezoid
        // reaches back to it.
        const bool before = m > 1 && bgrPlottedPoint(m - 1, series);
        const bool after = bgrPlottedPoint(m + 1, series) != nullptr;
        if (m == 1 && !after) {
          rectangle(x + 1, x + 3);
        } else if (m == points && !before) {
          rectangle(x - 2, x);
        } else if (m > 1 && m < points && !before && !after) {
          rectangle(x - 1, x + 1);
        }
      }
      if (point) {
        // The hit element carries the point's code and number, whereas the polygon below carries
        // the series code and number 0.
        bgrAllocLike<BgrLineElement>(point, point, elementList(graph), int32_t{-1}, x, y, x, baseline, int16_t{0},
                                     int16_t{1}, nullptr, BGR_CODE_POINT, series, m, int16_t{1});
      }
      // Each branch that sets made requires a plotted point, so point can own the polygon. A
      // trapezoid takes the colours of its right-hand point.
      if (made) {
        bgrAllocLike<BgrPolygonElement>(point, point, elementList(graph), key, int32_t{5}, polygon, BGR_CODE_SERIES,
                                        series, int32_t{0}, int16_t{0}, seamlessColours(m, series, point),
                                        int16_t{0});
      }
      // The first and last points are left out, as they stand on the plot's edges.
      if (point && !bgrIsNoLine(categoryAxis->dropLines) && points > 2 && j > 0 && j < points - 1) {
        addDropLine(graph, series, m, categoryAxis->dropLines, x, y, x, baseline + 1);
      }
      if (point && !bgrIsNoLine(valuesAxis->dropLines) && j > 0) {
        addDropLine(graph, series, m, valuesAxis->dropLines, x0, y, x + 1, y);
      }
      // Updated for missing points too, but the trapezoid reads them only when the previous point
      // was plotted.
      px = x;
      py = y;
    }
    --key;
  }
  return 0;
}

// Rows are laid from the back, where the last series stands, to the front. A missing point ends
// the area instead of pulling it down to the baseline.
int16_t bgrPlotArea3D(BgrGraph* graph) {
  const int32_t categories = bgrCategoryCount(graph);
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  if (categories == 0 || seriesCount == 0) return 0;
  const BgrPlotBox box = bgrPlotBox(graph);
  const int32_t top = box.y + 1;
  const int32_t bottom = box.bottom();
  const int32_t labels = bgrAxisLabelsWidth(graph);
  const BgrAxis* categoryAxis = graph->categoryAxis;
  const BgrAxis* valuesAxis = graph->valuesAxis;
  const int32_t baseline = bgrNumberToPixel(valuesAxis, bottom, top, bgrAreaBaselineValue(valuesAxis));
  const double dx = categories < 2 ? double(labels) : double(labels) / (categories - 1);
  // The hit prism reaches a fifth of the category step to each side of its point.
  const int32_t halfHit = bgrTruncate(dx / 5.0);
  const double extent = (labels - 2.0) * graph->depth;
  const double slot = bgrDepthSlot(bgrTruncate(extent), graph);
  const int32_t depth = bgrTruncate(slot);
  const int32_t rowStep = bgrDepthStep(slot, graph);
  // Front plane of the rearmost row. With an extent of 100, a slot of 20 and a spacing of 0.5 this
  // is 100 - 10.5 - 20 - 1 = 68.5, so 68.
  int32_t z = bgrTruncate(extent - (graph->spacing * slot + 0.5) - slot - 1.0);
  int32_t key = BGR_AREA_KEY;
  Outline run;
  // Room for a vertex per category, the two baseline ends and one extra vertex for a single-point
  // run. This relies on no series having more points than there are categories.
  run.points = static_cast<POINT*>(shPoolAlloc(graph->heap, sizeof(POINT) * (categories + 3), graph->ownerTag));
  if (!run.points) return 0;
  for (int32_t s = seriesCount; s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    if (series->overlay) continue;
    const int32_t points = bgrSeriesPointCount(series);
    run.open = false;
    run.count = 0;
    double position = box.x;
    int32_t px = 0, py = 0;
    int32_t previousNumber = 0;
    // The run's prism, owned by point n (the point being visited or, when
    // that is missing, the one visited before) and shown in its colours.
    auto prism = [&](int32_t n) {
      BgrDataPoint* owner = bgrSeriesPointAt(n, series);
      bgrAllocLike<BgrPrismElement>(owner, owner, elementList(graph), run.count, run.points, z, depth,
                                    BGR_CODE_SERIES, series, int32_t{0}, int16_t{0}, bgrPointElementColours(n, series),
                                    int16_t{0}, key);
      key -= 4;
    };
    for (int32_t m = 1; m <= points; ++m) {
      const int32_t x = bgrTruncate(position + 0.5);
      position += dx;
      // A slot can hold a point that is not plotted. Such a point can still own a prism, so the
      // two lookups are kept apart.
      BgrDataPoint* slotPoint = bgrSeriesPointAt(m, series);
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      const int32_t y = point ? bgrValueToPixel(valuesAxis, bottom, top, point->yValue) : baseline;
      // An open run means the previous slot was plotted, so previousNumber names an existing point
      // whenever prism() needs it.
      const int32_t owner = slotPoint ? m : previousNumber;
      if (point) {
        // Zero counts as positive, so a run touching 0 from above is not split.
        const bool positive = bgrSeriesTerm(m, series) >= 0;
        if (!run.open) {
          run.count = 0;
          run.add(x, baseline);
          run.open = true;
          run.atPoint = true;
          run.positive = positive;
        } else if (positive != run.positive) {
          // px and py belong to a plotted point here, because a missing one would have closed the
          // run. Both runs share the crossing vertex; the finished one goes to point m, just past
          // the crossing.
          const int32_t crossing = bgrAreaCrossingX(px, py, x, y, baseline);
          run.add(crossing, baseline);
          prism(owner);
          run.count = 0;
          run.add(crossing, baseline);
          // A run opened at a crossing already has width up to its first point, so the widening
          // below must not touch it.
          run.atPoint = false;
          run.positive = positive;
        }
        run.add(x, y);
      }
      if (run.open && (!point || m == points)) {
        const POINT last = run.points[run.count - 1];
        // Stretches the only point across the plot. The count is then 3, which also keeps the
        // widening below from applying.
        if (categories == 1) run.add(box.x + bgrTruncate(dx + 0.5), last.y);
        // A run of one point is given a width of one pixel, reaching left of
        // the point where it can: wherever it is closed, so that a lone
        // last point or one closed by a null last slot is not lost.
        if (run.atPoint && run.count == 2) {
          const int32_t left = m > 1 ? last.x - 1 : last.x;
          run.points[0].x = left;
          run.points[1].x = left;
          run.add(left + 1, last.y);
        }
        run.add(run.points[run.count - 1].x, baseline);
        prism(owner);
        run.open = false;
      }
      if (point) {
        const POINT hit[4] = {{x - halfHit, baseline}, {x - halfHit, y}, {x + halfHit, y}, {x + halfHit, baseline}};
        // Placed one unit in front of the row and one key below the next prism, so it has its own
        // place beside the visible area.
        bgrAllocLike<BgrPrismElement>(point, point, elementList(graph), int32_t{4}, hit, z - 1, depth,
                                      BGR_CODE_POINT, series, m, int16_t{0}, nullptr, int16_t{1}, key - 1);
        if (!bgrIsNoLine(categoryAxis->dropLines) && m > 1 && m < points) {
          addDropLine3D(graph, series, m, categoryAxis->dropLines, x, y, x, baseline, z - 1);
        }
        if (!bgrIsNoLine(valuesAxis->dropLines) && m > 1) {
          addDropLine3D(graph, series, m, valuesAxis->dropLines, box.x, y, x + 1, y, z - 1);
        }
      }
      px = x;
      py = y;
      if (slotPoint) previousNumber = m;
    }
    z -= rowStep;
  }
  // The buffer is overwritten by each new run and released here, so no element may hold on to this
  // pointer.
  shPoolFree(graph->heap, run.points);
  return 0;
}
