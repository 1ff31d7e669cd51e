// The area plots as element lists on a fixed plot area: trapezoids whose
// outline is their fill, the single-category rectangle, slivers of
// isolated points, hidden hit elements, and 3D prisms split where the
// values cross 0.
#include "bgraph/render/plots/area_plots.h"

#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/scale/value_positions.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/plots/tests/plot_fixture.h"

namespace {

// Checks the area plots by the elements they leave behind. A test adds series to the fixture's
// graph, runs the flat or the 3D plot, then fetches the made elements by type and compares their
// outlines, depth keys, parts and colours. Hidden hit elements can share a type with visible ones,
// so tests that need only one kind sort them by the hidden flag. The crossing test calls its
// function directly and needs no graph.
class AreaPlots : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    graph->family = BGR_FAMILY_AREA;
  }
  // The pixel of v in the 2D area's range, bottom 239 to top 41.
  int32_t pixel(double v) const { return bgrNumberToPixel(graph->valuesAxis, 239, 41, v); }
  template <typename T>
  static std::vector<POINT> outline(const T* e) {
    return {e->points, e->points + e->count};
  }
};

TEST(AreaCrossing, MeetsTheBaselineWhereTheLineDoes) {
  // The arguments are the two ends of the line and then the baseline. The drop to the baseline is
  // 100 of 200 pixels here, giving 150, and 100 of 150 on the next line, giving 166.7, rounded to
  // 167.
  EXPECT_EQ(bgrAreaCrossingX(100, 40, 200, 240, 140), 150) << "2 to -2 meet halfway";
  EXPECT_EQ(bgrAreaCrossingX(100, 40, 200, 190, 140), 167);
  EXPECT_EQ(bgrAreaCrossingX(100, 40, 100, 240, 140), 100) << "no width";
  // Equal heights leave no slope to divide by, so the left end is the answer.
  EXPECT_EQ(bgrAreaCrossingX(100, 140, 200, 140, 140), 100) << "level line";
}

TEST_F(AreaPlots, TrapezoidsJoinWithoutSeams) {
  BgrSeries* a = series("A", {2, 4, 3});  // dx = 299 / 2: x = 50, 200, 349
  ASSERT_EQ(bgrPlotArea(graph), 0);
  const std::vector<BgrPolygonElement*> polygons = made<BgrPolygonElement>();
  ASSERT_EQ(polygons.size(), 2u);
  const int32_t b = pixel(0);
  // Each trapezoid starts one pixel right of its left point and ends on its right point: 51 to
  // 200, then 201 to 349. Neighbours therefore share no pixel column. The fifth corner repeats the
  // first to close the outline.
  EXPECT_EQ(outline(polygons[0]), (std::vector<POINT>{{51, b}, {51, pixel(2)}, {200, pixel(4)}, {200, b}, {51, b}}));
  EXPECT_EQ(outline(polygons[1]), (std::vector<POINT>{{201, b}, {201, pixel(4)}, {349, pixel(3)}, {349, b}, {201, b}}));
  EXPECT_EQ(polygons[1]->depthKey, BGR_AREA_KEY);
  EXPECT_EQ(polygons[1]->selectionCode, 1);
  EXPECT_EQ(polygons[1]->pointNumber, 0);
  // A hit selects the whole series (code 1, point number 0), yet the part is the trapezoid's
  // right-hand point.
  EXPECT_EQ(polygons[1]->part, bgrSeriesPointAt(3, a));
  ASSERT_NE(polygons[1]->attributes, nullptr);
  EXPECT_EQ(bgrBrushColor(polygons[1]->attributes->back), bgrBrushColor(polygons[1]->attributes->fore))
      << "the outline is drawn in the fill colour";
  const std::vector<BgrLineElement*> hits = made<BgrLineElement>();
  ASSERT_EQ(hits.size(), 3u) << "a hidden hit line per point";
  EXPECT_EQ(hits[0]->hidden, 1);
  EXPECT_EQ(hits[0]->y2, b);
  EXPECT_EQ(hits[0]->colorSelector, 1);
}

TEST_F(AreaPlots, OneCategoryFillsARectangle) {
  series("A", {5});
  // The null value adds no second polygon, so the single one found belongs to A.
  series("B", {std::nullopt});
  bgrPlotArea(graph);
  const std::vector<BgrPolygonElement*> polygons = made<BgrPolygonElement>();
  ASSERT_EQ(polygons.size(), 1u);
  const int32_t b = pixel(0), y = pixel(5);
  EXPECT_EQ(outline(polygons[0]), (std::vector<POINT>{{51, b}, {51, y}, {349, y}, {349, b}, {51, b}}))
      << "to 50 + trunc(299 + 0.5)";
}

TEST_F(AreaPlots, IsolatedPointsShowSlivers) {
  series("A", {5, std::nullopt, 5, std::nullopt, 5});  // x = 50, 200, 349
  bgrPlotArea(graph);
  const std::vector<BgrPolygonElement*> slivers = made<BgrPolygonElement>();
  ASSERT_EQ(slivers.size(), 3u);
  // The end slivers grow inwards from 50 and 349 so that they stay inside the plot, while the
  // middle one takes a pixel on each side of 200. Corners 0 and 2 are the bottom left and top
  // right.
  const int32_t edges[3][2] = {{51, 53}, {199, 201}, {347, 349}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(slivers[i]->points[0].x, edges[i][0]) << i;
    EXPECT_EQ(slivers[i]->points[2].x, edges[i][1]) << i;
  }
}

TEST_F(AreaPlots, DropLinesLeaveTheEndsOut) {
  series("A", {1, 2, 3});
  graph->categoryAxis->dropLines = 2;
  graph->valuesAxis->dropLines = 1;
  bgrPlotArea(graph);
  int down = 0, across = 0;
  for (BgrLineElement* line : made<BgrLineElement>()) {
    // The hidden hit lines are line elements too and would upset both counts.
    if (line->hidden) continue;
    EXPECT_EQ(line->part, graph);
    // The pen style repeats the axis's dropLines value, so the different settings 2 and 1 tell the
    // vertical lines from the horizontal ones.
    if (line->penStyle == 2) {
      ++down;
      EXPECT_EQ(line->x1, 200) << "only the middle point";
      EXPECT_EQ(line->y2, pixel(0) + 1);
    } else {
      ++across;
      EXPECT_EQ(line->x1, 50);
    }
  }
  EXPECT_EQ(down, 1);
  EXPECT_EQ(across, 2) << "not the first point";
}

TEST_F(AreaPlots, ThreeDPrismsSplitWhereTheValuesCrossZero) {
  plotArea(50, 40, 300, 201);  // 3D: bottom 241, top 41, 0 at 141
  valuesRange(-2, 2);
  graph->is3D = 1;
  BgrSeries* a = series("A", {2, -2});  // x = 50, 350
  // Only point 2 is coloured, which shows whose colours a run takes. Both runs are made on
  // reaching point 2, so even the one on point 1's side wears them.
  bgrSetBrushColor(RGB(1, 2, 3), bgrPointOwnAttributes(bgrSeriesPointAt(2, a))->fore);
  ASSERT_EQ(bgrPlotArea3D(graph), 0);
  std::vector<BgrPrismElement*> runs, hits;
  for (BgrPrismElement* prism : made<BgrPrismElement>()) (prism->hidden ? hits : runs).push_back(prism);
  ASSERT_EQ(runs.size(), 2u);
  // One unit is 50 pixels, so 2 lies at 41 and -2 at 241. The line between them meets the baseline
  // 141 at x = 200, where the first run ends and the second begins.
  EXPECT_EQ(outline(runs[0]), (std::vector<POINT>{{50, 141}, {50, 41}, {200, 141}, {50, 141}}))
      << "closed by the element";
  EXPECT_EQ(outline(runs[1]), (std::vector<POINT>{{200, 141}, {350, 241}, {350, 141}, {200, 141}}))
      << "the crossing halfway";
  EXPECT_EQ(runs[0]->depthKey, BGR_AREA_KEY);
  EXPECT_EQ(runs[1]->depthKey, BGR_AREA_KEY - 4);
  EXPECT_EQ(runs[0]->selectionCode, 1);
  EXPECT_EQ(runs[0]->part, bgrSeriesPointAt(2, a)) << "made while visiting point 2";
  ASSERT_NE(runs[0]->attributes, nullptr);
  EXPECT_EQ(bgrBrushColor(runs[0]->attributes->fore), RGB(1, 2, 3)) << "in that point's own colours";
  // One depth slot of 298 / 3 in front at trunc(298 - 99.83 - 99.33 - 1).
  EXPECT_EQ(runs[0]->z, 97);
  EXPECT_EQ(runs[0]->depth, 99);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(outline(hits[0]), (std::vector<POINT>{{-10, 141}, {-10, 41}, {110, 41}, {110, 141}, {-10, 141}}));
  // The hit prism lies one pixel in front of the run at 97, and its key is one lower.
  EXPECT_EQ(hits[0]->z, 96);
  EXPECT_EQ(hits[0]->depthKey, BGR_AREA_KEY - 1);
  EXPECT_EQ(hits[1]->pointNumber, 2);
}

TEST_F(AreaPlots, ThreeDRunsOnOneSideMakeOnePrism) {
  graph->is3D = 1;
  series("A", {2, 4, 6, std::nullopt});  // x = 50, 150, 250
  bgrPlotArea3D(graph);
  std::vector<BgrPrismElement*> runs;
  for (BgrPrismElement* prism : made<BgrPrismElement>()) {
    if (!prism->hidden) runs.push_back(prism);
  }
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<POINT> points = outline(runs[0]);
  // A baseline corner, three tops, the baseline corner under the last point and the closing corner
  // make six.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[0].x, 50);
  EXPECT_EQ(points[4], (POINT{250, points[0].y})) << "down to the baseline at the last point";
  EXPECT_EQ(runs[0]->part, bgrSeriesPointAt(4, bgrGraphSeries(1, graph))) << "closed at the null point";
}

// A run of one point is one pixel wide wherever it stands: first, in the
// middle, last, or closed by a null last slot.
TEST_F(AreaPlots, ThreeDSinglePointRunsAreOnePixelWide) {
  graph->is3D = 1;
  // The left and right edges of each run of four corners, in the order made.
  auto singleRuns = [this](std::initializer_list<std::optional<double>> values) {
    // Clearing the elements alone would leave the previous call's series in the graph to be
    // plotted again.
    bgrResetGraphData(0, graph);
    clearElements();
    series("A", values);
    bgrPlotArea3D(graph);
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (BgrPrismElement* prism : made<BgrPrismElement>()) {
      const std::vector<POINT> points = outline(prism);
      // Runs of one and of two points both have four corners and a closing one. Hit prisms can
      // have five as well, so the hidden flag must drop them.
      if (prism->hidden || points.size() != 5) continue;
      EXPECT_EQ(points[1].x, points[0].x);
      EXPECT_EQ(points[3].x, points[2].x);
      edges.push_back({points[0].x, points[2].x});
    }
    return edges;
  };
  using Edges = std::vector<std::pair<int32_t, int32_t>>;
  // With five categories the points stand at 50, 200 and 350, and each lone point reaches one
  // pixel to its left.
  EXPECT_EQ(singleRuns({5, std::nullopt, 5, std::nullopt, 5}), (Edges{{49, 50}, {199, 200}, {349, 350}}));
  EXPECT_EQ(singleRuns({std::nullopt, 5, std::nullopt}), (Edges{{199, 200}})) << "closed by the null last slot";
  // Four categories are 100 pixels apart. The run of two keeps its points' own edges, 50 and 150,
  // and only the lone point at 350 is widened.
  EXPECT_EQ(singleRuns({5, 6, std::nullopt, 5}), (Edges{{50, 150}, {349, 350}})) << "a run of two, then a lone last point";
}

}  // namespace
