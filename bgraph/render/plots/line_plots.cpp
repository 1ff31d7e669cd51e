// The 2D and 3D line plots, the scatter plot and the bar overlays.
#include "bgraph/render/plots/line_plots.h"

#include <algorithm>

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

// Turns a graph's series into display elements on the draw context's element list: polylines,
// plain lines and markers in 2D, ribbons and 3D lines in depth. Each plot function reads the plot
// box, works out where the points stand, then goes through the series from last to first and
// through their points, remembering the previous position so that a segment can be made once its
// second end is known. The 2D line plot gathers segments in a LineRun and turns each run into one
// polyline, while plotRibbons serves both the 3D lines and the 3D bar overlays. The depth keys and
// the z rows are handed out during these loops, so changing the order of visiting changes them
// too.
ShChainLink** elementList(BgrGraph* graph) { return &graph->drawContext->elementList; }

// A line of `style` from (x1, y1) to (x2, y2) owned by the graph for point
// m of the series: a drop line.
void addDropLine(BgrGraph* graph, BgrSeries* series, int32_t m, int16_t style, int32_t key, int32_t x1, int32_t y1,
                 int32_t x2, int32_t y2) {
  bgrAllocLike<BgrLineElement>(graph, graph, elementList(graph), key, x1, y1, x2, y2, style, int16_t{0}, nullptr,
                               BGR_CODE_POINT, series, m, int16_t{0});
}

// The same as a 3D line, drawn in the background colour.
void addDropLine3D(BgrGraph* graph, BgrSeries* series, int32_t m, int16_t style, int32_t x1, int32_t y1, int32_t z1,
                   int32_t x2, int32_t y2, int32_t z2) {
  bgrAllocLike<BgrLine3DElement>(graph, graph, elementList(graph), x1, y1, z1, x2, y2, z2, style, int16_t{1},
                                 nullptr, BGR_CODE_POINT, series, m, int16_t{0}, BGR_NO_DEPTH_KEY);
}

// Point m's marker, when it has a bitmap, M x M centred on (x, y).
void addMarker(BgrGraph* graph, BgrSeries* series, int32_t m, BgrDataPoint* point, int32_t x, int32_t y,
               int32_t key) {
  BgrBitmapRef* bitmap = bgrPointMarkerBitmap(m, series);
  if (!bitmap) return;
  const int32_t size = bgrPlotMarkerSize(graph);
  bgrAllocLike<BgrMarkerElement>(point, point, elementList(graph), key, bitmap, x, y, size, size, BGR_CODE_POINT,
                                 series, m, int16_t{0}, bgrPointElementColours(m, series), int16_t{0});
}

// A connecting line from (x1, y1) to (x2, y2) of `style` in point m's
// colours (a private copy), owned by `owner`.
void addConnectingLine(BgrGraph* graph, BgrPart* owner, BgrSeries* series, int32_t m, int16_t style, int32_t key,
                       int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  BgrAttributes* colours = bgrPlotAttributeCopy(bgrPointAttributes(m, series), owner);
  // The line takes its colours from point m, its later end, yet carries the series code and point
  // number -1, so it stands for the series and not for the point.
  bgrAllocLike<BgrLineElement>(owner, owner, elementList(graph), key, x1, y1, x2, y2, style, int16_t{0}, colours,
                               BGR_CODE_SERIES, series, int32_t{-1}, int16_t{0});
}

// A ribbon from (x1, y1) to (x2, y2) at depth z: between two points owned
// by the series, as the stub of an isolated point m (m above 0) by the
// point, in its colours.
void addRibbon(BgrGraph* graph, BgrSeries* series, int32_t m, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               int32_t z, int32_t depth, int32_t key) {
  // Callers pass -1 for a ribbon that joins two points, since such a ribbon belongs to neither of
  // them.
  if (m < 1) {
    bgrAllocLike<BgrRibbonElement>(series, series, elementList(graph), x1, y1, z, x2, y2, depth, BGR_CODE_SERIES,
                                   series, int32_t{-1}, nullptr, int16_t{0}, key);
    return;
  }
  BgrDataPoint* point = bgrSeriesPointAt(m, series);
  bgrAllocLike<BgrRibbonElement>(point, point, elementList(graph), x1, y1, z, x2, y2, depth, BGR_CODE_POINT, series,
                                 m, bgrPointElementColours(m, series), int16_t{0}, key);
}

// Where the line plots put their points along the category axis.
struct LinePositions {
  double start;  // the first point's position
  double step;   // from one point to the next
};

// The half width of a column category slot from the plot's edge: where a
// column graph's overlay points start.
int32_t overlayColumnOffset(BgrGraph* graph) {
  const double length = bgrPlotBox(graph).width;
  // The sum is cut to a whole number before it is halved, so a gap of 10 and a step of 41.5 give
  // 51 / 2 = 25.
  return bgrTruncate(bgrCategoryGap(length, graph) + bgrCategoryStep(length, graph)) / 2;
}

LinePositions linePositions(BgrGraph* graph, int16_t overlay, bool threeD, int32_t categories) {
  const BgrPlotBox box = bgrPlotBox(graph);
  const int32_t labels = bgrAxisLabelsWidth(graph);
  // Overlays of a column graph use the column slots, so that each point stands over the middle of
  // its category instead of being spread from edge to edge.
  if (overlay && graph->family == BGR_FAMILY_COLUMN) {
    return {double(box.x + overlayColumnOffset(graph)), bgrCategoryStep(box.width, graph)};
  }
  // A single category has to be handled here, as the division below would be by zero. In 2D the
  // lone point goes to the middle of the label width, in 3D to the left edge.
  if (categories == 1) {
    return threeD ? LinePositions{double(box.x), double(labels)} : LinePositions{double(box.x + labels / 2), 0.0};
  }
  // The first point stands on the left edge and the last a full label width further on: 4
  // categories over 300 pixels are 100 apart, at 0, 100, 200 and 300.
  return {double(box.x), double(labels) / (categories - 1)};
}

// A 2D line run: the points joined so far, their colours and style.
struct LineRun {
  // Borrowed from bgrPlotLines, which allocates one buffer for all runs and frees it at the end.
  POINT* points;
  int32_t count = 0;
  BgrAttributes* colours = nullptr;
  int16_t style = 0;
};

// Makes the run's polyline and empties it.
void closeRun(BgrGraph* graph, BgrSeries* series, LineRun* run, int32_t key) {
  BgrAttributes* colours = bgrPlotAttributeCopy(run->colours, series);
  // The point buffer is filled again by the next run and freed after the last one, so the polyline
  // cannot rely on it once this call is over. Only the low byte of the style is passed on,
  // although extendRun compares the whole style.
  bgrAllocLike<BgrPolylineElement>(series, series, elementList(graph), key, run->points, run->count,
                                   static_cast<int16_t>(run->style & 0xFF), int16_t{0}, colours, BGR_CODE_SERIES,
                                   series, int32_t{-1}, int16_t{0});
  run->count = 0;
}

// Adds the segment from the previous point to (x, y) to the run, closing
// the run first when the segment does not continue it.
void extendRun(BgrGraph* graph, BgrSeries* series, LineRun* run, POINT previous, POINT point,
               BgrAttributes* colours, int16_t style, int32_t key) {
  if (run->count > 0) {
    const POINT last = run->points[run->count - 1];
    // The run goes on only if it ends exactly where this segment begins. With point 3 missing, the
    // segment from 4 to 5 finds the run ending at point 2 and starts a new one. Colours are
    // compared by address, so equal colours held in two objects also split the run.
    if (last.x == previous.x && last.y == previous.y && run->colours == colours && run->style == style) {
      run->points[run->count++] = point;
      return;
    }
    closeRun(graph, series, run, key);
  }
  // A new run begins at the previous point, not at the new one, so two runs that differ only in
  // colour or style still meet there.
  run->points[0] = previous;
  run->points[1] = point;
  run->count = 2;
  run->colours = colours;
  run->style = style;
}

// The 3D ribbons of line plots (categories along x) and of bar overlays
// (categories up along y, every point at the middle of its category slot
// counted from the bottom as the 3D bars stand, whatever the visiting
// order).
int16_t plotRibbons(BgrGraph* graph, int16_t overlay, bool bars) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return 1;
  const BgrPlotBox box = bgrPlotBox(graph);
  const BgrAxis* categoryAxis = graph->categoryAxis;
  const BgrAxis* valuesAxis = graph->valuesAxis;
  double start = 0, step = 0;
  bool reversed = false;
  if (bars) {
    step = bgrCategoryStep(box.height, graph);
    // The middle of the lowest slot. With the bottom at 400, a gap of 10 and a step of 50,
    // category 1 stands at 400 - 30 = 370 and category 2 at 320.
    start = box.bottom() - bgrTruncate(bgrCategoryGap(box.height, graph) + step) / 2;
    reversed = graph->elevationDegrees < 0;
  } else {
    const LinePositions positions = linePositions(graph, overlay, true, categories);
    start = positions.start;
    step = positions.step;
    reversed = graph->rotationDegrees >= 1;
    // Turned this way, the points are visited from the last to the first, so the positions start
    // at the right and step to the left. A column overlay keeps its half slot of distance from
    // that edge.
    if (reversed) {
      const bool columnOverlay = overlay && graph->family == BGR_FAMILY_COLUMN;
      start = box.right() - (columnOverlay ? overlayColumnOffset(graph) : 0);
      step = -step;
    }
  }
  // The signed distance between neighbouring categories in visiting order,
  // which the stubs of isolated points are measured from.
  const double visitStep = bars ? (reversed ? step : -step) : step;
  // The depth available to all rows. It is divided into slots, and the first row, that of the last
  // series, starts one slot and its spacing short of the far end: extent 150, slot 40 and spacing
  // 0.25 give 150 - 10.5 - 40 - 1 = 98.5, so z is 98.
  const double extent = (bgrAxisLabelsWidth(graph) - 2.0) * graph->depth;
  const double slot = bgrDepthSlot(bgrTruncate(extent), graph);
  const int32_t depth = bgrTruncate(slot);
  const int32_t rowStep = bgrDepthStep(slot, graph);
  int32_t z = bgrTruncate(extent - (graph->spacing * slot + 0.5) - slot - 1.0);
  // Moves past the rows of the series that are not overlays. Of 5 series with 2 overlays, the
  // overlays begin 3 rows further forward, right after the row of the last ordinary series.
  if (overlay) z += rowStep * (bgrOverlaySeriesCount(graph) - bgrGraphSeriesCount(graph));
  int32_t key = bars ? BGR_BAR_OVERLAY_KEY : overlay ? BGR_OVERLAY_RIBBON_KEY : BGR_RIBBON_KEY;
  for (int32_t s = bgrGraphSeriesCount(graph); s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    // A series of the other kind is left out before z changes, so it leaves no empty row.
    if (series->overlay != overlay) continue;
    const int32_t points = bgrSeriesPointCount(series);
    POINT previous{};
    bool previousPlotted = false;
    for (int32_t visit = 0; visit < points; ++visit) {
      // Point numbers count from 1. With 4 points the reversed visit is 4, 3, 2, 1, and the
      // falling keys follow that order.
      const int32_t m = reversed ? points - visit : visit + 1;
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      POINT at{};
      if (bars) {
        // Bars place a point by its number m and not by the visit, so reversing the order changes
        // the keys but not the positions.
        at.y = bgrTruncate(start) - bgrTruncate((m - 1) * step + 0.5);
        at.x = bgrNumberToPixel(valuesAxis, box.x, box.right(), bgrSeriesTerm(m, series));
      } else {
        at.x = bgrTruncate(start + visit * step + 0.5);
        // A point that is not plotted keeps y at 0. That value is not drawn, because a ribbon
        // needs both of its ends plotted.
        if (point) at.y = bgrValueToPixel(valuesAxis, box.bottom(), box.y, point->yValue);
      }
      if (visit > 0 && point && previousPlotted) {
        // From the lower category to the higher one: left to right for lines.
        const POINT from = reversed ? at : previous;
        const POINT to = reversed ? previous : at;
        addRibbon(graph, series, -1, from.x, from.y, to.x, to.y, z, depth, key);
        // The key falls by 4 with each ribbon or stub and is not reset between series, so no two
        // ribbons of one call share a key.
        key -= 4;
      }
      if (categories > 1 && point) {
        int32_t low = 0, high = 0;
        // A point without a plotted neighbour would get no ribbon at all, so it gets a stub. For
        // lines visited in rising order with a step of 80, the first point's stub runs from x to x
        // + 10, the last one's from x - 10 to x, and a middle one's from x - 5 to x + 5.
        const bool firstAlone = m == 1 && !bgrPlottedPoint(2, series);
        const bool lastAlone = m == points && m > 1 && !bgrPlottedPoint(m - 1, series);
        const bool middleAlone =
            m > 1 && m < categories && !bgrPlottedPoint(m - 1, series) && !bgrPlottedPoint(m + 1, series);
        if (firstAlone) {
          high = bgrTruncate(visitStep / 8 + 0.5);
        } else if (lastAlone) {
          low = -bgrTruncate(0.5 + visitStep / 8);
        } else if (middleAlone) {
          low = -bgrTruncate(visitStep / 16 + 0.5);
          high = bgrTruncate(visitStep / 16 + 0.5);
        }
        if (firstAlone || lastAlone || middleAlone) {
          if (bars) {
            addRibbon(graph, series, m, at.x, at.y + low, at.x, at.y + high, z, depth, key);
          } else {
            addRibbon(graph, series, m, at.x + low, at.y, at.x + high, at.y, z, depth, key);
          }
          key -= 4;
        }
      }
      if (point) {
        // A line straight through the ribbon's depth at the point. Joining ribbons carry the
        // series code, so this is the element that stands for the single point, and it is made for
        // isolated points as well.
        bgrAllocLike<BgrLine3DElement>(point, point, elementList(graph), at.x, at.y, z - 1, at.x, at.y, z + depth,
                                       int16_t{0}, int16_t{1}, nullptr, BGR_CODE_POINT, series, m, int16_t{1},
                                       BGR_NO_DEPTH_KEY);
        // Drop lines to the category axis are left out for the first and the last category, those
        // to the values axis only for the first point.
        const bool inner = categories > 2 && m > 1 && m < categories;
        const int16_t categoryStyle = categoryAxis->dropLines;
        const int16_t valuesStyle = valuesAxis->dropLines;
        // Bars have their categories along y, so the two kinds of drop line swap direction: the
        // category one runs level to the left edge, the values one down to the bottom.
        if (bars) {
          if (!bgrIsNoLine(categoryStyle) && inner) {
            addDropLine3D(graph, series, m, categoryStyle, box.x, at.y, z - 1, at.x + 1, at.y, z - 1);
          }
          if (!bgrIsNoLine(valuesStyle) && m > 1) {
            addDropLine3D(graph, series, m, valuesStyle, at.x, at.y, z - 1, at.x, box.bottom() + 1, z - 1);
          }
        } else {
          if (!bgrIsNoLine(categoryStyle) && inner) {
            addDropLine3D(graph, series, m, categoryStyle, at.x, at.y, z, at.x, box.bottom() + 1, z);
          }
          if (!bgrIsNoLine(valuesStyle) && m > 1) {
            // Starts from the side where visiting begins, which is the right when the order is
            // reversed.
            addDropLine3D(graph, series, m, valuesStyle, bgrTruncate(start), at.y, z - 1, at.x + 1, at.y, z - 1);
          }
        }
      }
      // Stored for missing points too; previousPlotted is what tells the next visit whether the
      // position may be used.
      previous = at;
      previousPlotted = point != nullptr;
    }
    z -= rowStep;
  }
  return 0;
}

}  // namespace

int16_t bgrPlotLines(int16_t overlay, BgrGraph* graph) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return 1;
  LineRun run;
  // Room for at least two points, because extendRun writes two at once when it starts a run.
  const uint32_t bufferSize = sizeof(POINT) * std::max(categories, 2);
  run.points = static_cast<POINT*>(shPoolAlloc(graph->heap, bufferSize, graph->ownerTag));
  if (!run.points) return -1;
  const BgrPlotBox box = bgrPlotBox(graph);
  const LinePositions positions = linePositions(graph, overlay, false, categories);
  const BgrAxis* categoryAxis = graph->categoryAxis;
  const BgrAxis* valuesAxis = graph->valuesAxis;
  // The last series drawn gets -1, the next -2, and so on. The values drop lines lie 50 below and
  // the markers 100 below, so with up to 50 series the three groups do not overlap: -1 to -50, -51
  // to -100, and from -101 down.
  int32_t key = -1;
  for (int32_t s = bgrGraphSeriesCount(graph); s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    if (series->overlay != overlay) continue;
    run.count = 0;
    const int32_t points = bgrSeriesPointCount(series);
    POINT previous{};
    for (int32_t m = 1; m <= points; ++m) {
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      // Each offset is worked out from the first point, so rounding does not add up: a step of
      // 66.67 gives 0, 67, 133 and 200.
      const POINT at{bgrTruncate(positions.start) + bgrTruncate((m - 1) * positions.step + 0.5),
                     point ? bgrValueToPixel(valuesAxis, box.bottom(), box.y, point->yValue) : 0};
      if (m > 1 && point && bgrPlottedPoint(m - 1, series)) {
        // A segment has the style and colours of its later point, so point 1's line style is not
        // used.
        const int16_t style = bgrPointLineStyle(m, series);
        if (!bgrIsNoLine(style)) {
          extendRun(graph, series, &run, previous, at, bgrPointAttributes(m, series), style, key);
        }
      }
      if (point) {
        addMarker(graph, series, m, point, at.x, at.y, key - 100);
        // Overlays get no drop lines, nor does the first point. The last point gets its category
        // drop line only when the axis has no secondary line.
        if (!overlay && !bgrIsNoLine(categoryAxis->dropLines) && m > 1 &&
            (m < points || bgrIsNoLine(categoryAxis->secondaryLine))) {
          addDropLine(graph, series, m, categoryAxis->dropLines, BGR_CATEGORY_DROP_KEY, at.x, at.y, at.x,
                      box.bottom());
        }
        if (!overlay && !bgrIsNoLine(valuesAxis->dropLines) && m > 1) {
          addDropLine(graph, series, m, valuesAxis->dropLines, key - 50, box.x, at.y, at.x + 1, at.y);
        }
      }
      // Outside the test for a plotted point, so that the run is also closed when the series ends
      // in a missing point.
      if (m == points && run.count > 0) closeRun(graph, series, &run, key);
      previous = at;
    }
    --key;
  }
  shPoolFree(graph->heap, run.points);
  return 0;
}

int16_t bgrPlotLines3D(int16_t overlay, BgrGraph* graph) { return plotRibbons(graph, overlay, false); }

// The 1 selects the overlay series only; the bars themselves are not made here.
int16_t bgrPlotBarOverlays3D(BgrGraph* graph) { return plotRibbons(graph, 1, true); }

int16_t bgrPlotScatter(BgrGraph* graph) {
  const BgrPlotBox box = bgrPlotBox(graph);
  // One pixel above the box's bottom. The value scale and the drop lines both use it, so they
  // agree on where the bottom is.
  const int32_t bottom = box.bottom() - 1;
  const BgrAxis* categoryAxis = graph->categoryAxis;
  const BgrAxis* valuesAxis = graph->valuesAxis;
  for (int32_t s = bgrGraphSeriesCount(graph); s >= 1; --s) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    const int32_t points = bgrSeriesPointCount(series);
    POINT previous{};
    for (int32_t m = 1; m <= points; ++m) {
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      // Skipping leaves `previous` at an older point. This does no harm, since a line is drawn
      // only when point m - 1 is plotted, and then `previous` is that point.
      if (!point) continue;
      const POINT at{bgrValueToPixel(categoryAxis, box.x, box.right(), point->xValue),
                     bgrValueToPixel(valuesAxis, bottom, box.y, point->yValue)};
      addMarker(graph, series, m, point, at.x, at.y, -1);
      const int16_t style = bgrPointLineStyle(m, series);
      // Besides the styles that mean no line, BGR_POINT_SERIES_STYLE also leaves the points
      // unconnected here, unlike in the other plots.
      if (m > 1 && bgrPlottedPoint(m - 1, series) && !bgrIsNoLine(style) && style != BGR_POINT_SERIES_STYLE) {
        addConnectingLine(graph, graph, series, m, style, BGR_SCATTER_KEY, previous.x, previous.y, at.x, at.y);
      }
      // Every plotted point gets its drop lines, the first and the last included, because the x
      // values need not put them at the edges.
      if (!bgrIsNoLine(categoryAxis->dropLines)) {
        addDropLine(graph, series, m, categoryAxis->dropLines, BGR_SCATTER_KEY, at.x, at.y, at.x, bottom);
      }
      if (!bgrIsNoLine(valuesAxis->dropLines)) {
        addDropLine(graph, series, m, valuesAxis->dropLines, BGR_SCATTER_KEY, box.x, at.y, at.x + 1, at.y);
      }
      previous = at;
    }
  }
  return 0;
}

int16_t bgrPlotBarOverlays(BgrGraph* graph) {
  const int32_t categories = bgrCategoryCount(graph);
  if (categories == 0) return 1;
  const BgrPlotBox box = bgrPlotBox(graph);
  const double step = bgrCategoryStep(box.height, graph);
  // The same middle of the lowest slot as plotRibbons uses for bars, so flat and 3D overlays agree
  // in height.
  const int32_t start = box.bottom() - bgrTruncate(bgrCategoryGap(box.height, graph) + step) / 2;
  int32_t key = BGR_BAR_OVERLAY_KEY;
  // The key falls for series that are passed over as well. If only the first of 3 series is an
  // overlay, its key is 50000 - 2 = 49998.
  for (int32_t s = bgrGraphSeriesCount(graph); s >= 1; --s, --key) {
    BgrSeries* series = bgrGraphSeries(s, graph);
    if (!series->overlay) continue;
    const int32_t points = bgrSeriesPointCount(series);
    POINT previous{};
    for (int32_t m = 1; m <= points; ++m) {
      // The value runs along x and the category up along y. The position is worked out for missing
      // points too, but the tests below keep it from being drawn.
      const POINT at{bgrNumberToPixel(graph->valuesAxis, box.x, box.right(), bgrSeriesTerm(m, series)),
                     start - bgrTruncate((m - 1) * step + 0.5)};
      BgrDataPoint* point = bgrPlottedPoint(m, series);
      const int16_t style = bgrPointLineStyle(m, series);
      if (m > 1 && point && bgrPlottedPoint(m - 1, series) && !bgrIsNoLine(style)) {
        addConnectingLine(graph, series, series, m, style, key, previous.x, previous.y, at.x, at.y);
      }
      // Has the same key as the series' lines and is made after the line that ends at this point.
      if (point) addMarker(graph, series, m, point, at.x, at.y, key);
      previous = at;
    }
  }
  return 0;
}
