// The line, scatter and overlay plots as element lists on the fixed plot
// area (50, 40) 300 x 200 with values 0 .. 10 (y = 240 - 20 v): runs split
// by gaps, colours and styles, markers, drop lines, 3D ribbons and stubs,
// hidden hit lines, scatter lines in series order, and overlays that line
// up with their bars.
#include "bgraph/render/plots/line_plots.h"

#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/plots/bar_plots.h"
#include "bgraph/render/plots/tests/plot_fixture.h"
#include "engine/engine_module.h"

namespace {

// Checks the line, scatter and overlay plots by the elements they make. A test sets options on the
// fixture's graph, runs one plot and reads the elements back by type, and by depth key where lines
// of several kinds are mixed. Elements pile up from plot to plot, so a test that plots again
// clears them first. The derived fixture switches to a bar graph with an overlay series, plots the
// bars to learn where their middles are, and then expects the overlay's points there.
class LinePlots : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    gfEngineRegister();
    graph->family = BGR_FAMILY_LINE;
  }

  static std::vector<POINT> pointsOf(const BgrPolylineElement* e) { return {e->points, e->points + e->count}; }

  // The lines among the made ones with depth key `key`.
  std::vector<BgrLineElement*> linesWithKey(int32_t key) const {
    // The lines are kept in the order they were made, so callers can index them by visiting order.
    std::vector<BgrLineElement*> found;
    for (BgrLineElement* e : made<BgrLineElement>()) {
      if (e->depthKey == key) found.push_back(e);
    }
    return found;
  }
};

TEST_F(LinePlots, RunsSplitAtGapsColoursAndStyles) {
  BgrSeries* a = series("A", {1, 2, std::nullopt, 4, 5, 6, 7});  // x = 50 + 50 j
  a->lineStyle = 0;
  bgrSeriesSetSymbol(1, a);
  // A point's style governs the line arriving from its predecessor, so this removes the stretch
  // from point 4 to point 5 and leaves the one from 5 to 6 alone.
  bgrSeriesPointAt(5, a)->lineStyle = BGR_LINE_NONE;  // no line from point 4
  bgrSetBrushColor(RGB(255, 0, 0), bgrPointOwnAttributes(bgrSeriesPointAt(6, a))->fore);
  ASSERT_EQ(bgrPlotLines(0, graph), 0);
  const std::vector<BgrPolylineElement*> runs = made<BgrPolylineElement>();
  // Point 4 is cut off by the null before it and the missing line after it, and a lone point makes
  // no polyline. That leaves 1 to 2, 5 to 6 and 6 to 7. Each stretch takes the colour of its
  // right-hand point, so point 6 ends one run and starts the next.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(pointsOf(runs[0]), (std::vector<POINT>{{50, 220}, {100, 200}})) << "cut by the null point";
  EXPECT_EQ(pointsOf(runs[1]), (std::vector<POINT>{{250, 140}, {300, 120}})) << "point 6's own colour";
  EXPECT_EQ(pointsOf(runs[2]), (std::vector<POINT>{{300, 120}, {350, 100}})) << "the series' colour again";
  for (BgrPolylineElement* run : runs) {
    EXPECT_EQ(run->depthKey, -1);
    EXPECT_EQ(run->part, a);
    EXPECT_EQ(run->pointNumber, -1);
    EXPECT_EQ(run->selectionCode, 1);
    ASSERT_NE(run->attributes, nullptr) << "a private copy";
    EXPECT_NE(run->attributes, bgrPointAttributes(6, a));
  }
  EXPECT_EQ(bgrBrushColor(runs[1]->attributes->fore), RGB(255, 0, 0));
  const std::vector<BgrMarkerElement*> markers = made<BgrMarkerElement>();
  ASSERT_EQ(markers.size(), 6u) << "point 5 keeps its marker";
  // Lower keys are drawn later, so the markers at -101 cover the lines at -1.
  EXPECT_EQ(markers[0]->depthKey, -101);
  EXPECT_EQ(markers[0]->width, (400 + 300) / 100);
  // The null point 3 has no marker, so index 4 holds point 6.
  EXPECT_EQ(markers[4]->pointNumber, 6);
  EXPECT_EQ(markers[4]->part, bgrSeriesPointAt(6, a));
}

TEST_F(LinePlots, DropLinesSkipTheFirstPoint) {
  BgrSeries* a = series("A", {1, 2, 3});  // x = 50, 200, 350
  a->lineStyle = 0;
  graph->categoryAxis->dropLines = 2;
  graph->valuesAxis->dropLines = 1;
  bgrPlotLines(0, graph);
  const std::vector<BgrLineElement*> down = linesWithKey(BGR_CATEGORY_DROP_KEY);
  // The verticals stand at 200 and 350. Point 2 has the value 2, so its line runs from 240 - 40 =
  // 200 down to the bottom at 240.
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0]->x1, 200);
  EXPECT_EQ(down[0]->y1, 200);
  EXPECT_EQ(down[0]->y2, 240);
  EXPECT_EQ(down[0]->penStyle, 2);
  EXPECT_EQ(down[0]->part, graph);
  const std::vector<BgrLineElement*> across = linesWithKey(-51);
  ASSERT_EQ(across.size(), 2u);
  EXPECT_EQ(across[1]->x1, 50);
  // The horizontal line ends one pixel past its point at 350.
  EXPECT_EQ(across[1]->x2, 351);
  EXPECT_EQ(across[1]->pointNumber, 3);
  clearElements();
  graph->categoryAxis->secondaryLine = 0;
  bgrPlotLines(0, graph);
  EXPECT_EQ(linesWithKey(BGR_CATEGORY_DROP_KEY).size(), 1u) << "the last point stands on the secondary line";
  clearElements();
  // The first argument picks the overlay series instead of the ordinary ones, and this graph has
  // none.
  bgrPlotLines(1, graph);
  EXPECT_TRUE(made<BgrElement>().empty()) << "no overlay series";
}

TEST_F(LinePlots, PendingRunsCloseAndLaterSeriesComeFirst) {
  BgrSeries* a = series("A", {1, 2, 3, std::nullopt});  // x = 50 + 100 j
  BgrSeries* b = series("B", {4, 4});
  a->lineStyle = b->lineStyle = 0;
  bgrPlotLines(0, graph);
  const std::vector<BgrPolylineElement*> runs = made<BgrPolylineElement>();
  // A's run is still open when its null last slot is reached and must be closed there, while B's
  // ends after two of the four categories. B, the later series, is made first and takes the higher
  // key.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->part, b);
  EXPECT_EQ(runs[0]->depthKey, -1);
  EXPECT_EQ(runs[1]->depthKey, -2) << "the first series is drawn last, on top";
  EXPECT_EQ(pointsOf(runs[1]), (std::vector<POINT>{{50, 220}, {150, 200}, {250, 180}}));
}

TEST_F(LinePlots, OneCategorySitsInTheMiddleOfTheLabels) {
  BgrSeries* a = series("A", {5});
  bgrSeriesSetSymbol(2, a);
  bgrPlotLines(0, graph);
  ASSERT_EQ(made<BgrMarkerElement>().size(), 1u);
  // One category leaves no spacing to divide the width into, so the point goes to 50 + 300 / 2.
  EXPECT_EQ(made<BgrMarkerElement>()[0]->x, 200);
  clearElements();
  graph->is3D = 1;
  bgrPlotLines3D(0, graph);
  const std::vector<BgrLine3DElement*> hits = made<BgrLine3DElement>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->from.x, 50) << "at the left end in 3D";
}

TEST_F(LinePlots, ThreeDIsolatedPointsGetStubs) {
  graph->is3D = 1;
  series("A", {5, std::nullopt, 5, std::nullopt, 5});  // dx 75: x = 50, 200, 350
  ASSERT_EQ(bgrPlotLines3D(0, graph), 0);
  // One depth slot of 298 / 3 in front at trunc(298 - 99.83 - 99.33 - 1).
  struct Stub {
    // A stub reaches to both sides of its point, 195 to 205 around 200, but the outer ones are cut
    // at the plot's edges: 50 to 59 and 341 to 350. The keys fall by 4 from one stub to the next.
    int32_t x1, x2, key, point;
  } expected[] = {{50, 59, 75000, 1}, {195, 205, 74996, 3}, {341, 350, 74992, 5}};
  const std::vector<BgrRibbonElement*> stubs = made<BgrRibbonElement>();
  ASSERT_EQ(stubs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stubs[i]->x1, expected[i].x1) << i;
    EXPECT_EQ(stubs[i]->x2, expected[i].x2) << i;
    EXPECT_EQ(stubs[i]->y1, 140) << i;
    EXPECT_EQ(stubs[i]->z, 97) << i;
    EXPECT_EQ(stubs[i]->depth, 99) << i;
    EXPECT_EQ(stubs[i]->depthKey, expected[i].key) << i;
    EXPECT_EQ(stubs[i]->pointNumber, expected[i].point) << i;
    // A stub stands for one point and selects that point, whereas a ribbon selects its series with
    // code 1.
    EXPECT_EQ(stubs[i]->selectionCode, 2) << i;
  }
  const std::vector<BgrLine3DElement*> hits = made<BgrLine3DElement>();
  ASSERT_EQ(hits.size(), 3u) << "every point can be hit";
  EXPECT_EQ(hits[1]->hidden, 1);
  // The hit line runs through the depth of the row, from one pixel in front of the stub at 97 to
  // its back at 196.
  EXPECT_EQ(hits[1]->from.z, 96);
  EXPECT_EQ(hits[1]->to.z, 97 + 99);
  EXPECT_EQ(hits[1]->depthKey, -99999);
  EXPECT_EQ(hits[1]->colorSelector, 1);
}

TEST_F(LinePlots, ThreeDRibbonsRunLeftToRightInBothOrders) {
  graph->is3D = 1;
  BgrSeries* a = series("A", {2, 4});
  // The sign of the rotation decides which end is visited first. The ribbon's ends must come out
  // the same both times, with the left one as x1, and only the order of the hit lines may change.
  for (int16_t rotation : {-20, 20}) {
    clearElements();
    graph->rotationDegrees = rotation;
    bgrPlotLines3D(0, graph);
    const std::vector<BgrRibbonElement*> ribbons = made<BgrRibbonElement>();
    ASSERT_EQ(ribbons.size(), 1u) << rotation;
    EXPECT_EQ(ribbons[0]->x1, 50) << rotation;
    EXPECT_EQ(ribbons[0]->y1, 200) << rotation;
    EXPECT_EQ(ribbons[0]->x2, 350) << rotation;
    EXPECT_EQ(ribbons[0]->y2, 160) << rotation;
    EXPECT_EQ(ribbons[0]->part, a) << rotation;
    EXPECT_EQ(ribbons[0]->selectionCode, 1) << rotation;
    const std::vector<BgrLine3DElement*> hits = made<BgrLine3DElement>();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->pointNumber, rotation < 0 ? 1 : 2) << "visited from the right when turned";
  }
}

TEST_F(LinePlots, ScatterLinesFollowTheSeriesOrder) {
  graph->family = BGR_FAMILY_SCATTER;
  BgrAxis* x = graph->categoryAxis;
  x->autoscale = 0;
  x->dataType = 2;
  x->minimum = 0;
  x->maximum = 10;
  BgrSeries* a = bgrGraphSeries(bgrAddSeries("A", 0, graph), graph);
  // The x values 8, 2, 5 are deliberately out of order: a plot that sorted them would give 110,
  // 200, 290 instead of 290, 110, 200.
  for (auto [px, py] : {std::pair{8.0, 1.0}, {2.0, 5.0}, {5.0, 9.0}}) bgrSeriesAddPointXY(a, 0, px, py);
  a->lineStyle = 0;
  ASSERT_EQ(bgrPlotScatter(graph), 0);
  std::vector<POINT> path;
  for (BgrLineElement* line : linesWithKey(BGR_SCATTER_KEY)) {
    // The first line gives its start and each line its end, so two joined lines yield the three
    // points.
    if (path.empty()) path.push_back({line->x1, line->y1});
    path.push_back({line->x2, line->y2});
    EXPECT_EQ(line->selectionCode, 1);
    EXPECT_NE(line->attributes, nullptr);
  }
  // x = 50 + 30 x, y = 239 - 19.9 y (the bottom one pixel up).
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[0].x, 290);
  EXPECT_EQ(path[1].x, 110);
  EXPECT_EQ(path[2].x, 200);
}

// A bar graph with one series of three bars and an overlay series.
class BarOverlays : public LinePlots {
 protected:
  void SetUp() override {
    LinePlots::SetUp();
    graph->family = BGR_FAMILY_BAR;
    graph->seriesSortMode = 0;
    // The name's prefix makes this an overlay series, which the first test below asserts before
    // relying on it.
    overlay = series("@OVERLAY\tO", {3, 5, 7});
    series("A", {2, 4, 6});
  }
  BgrSeries* overlay = nullptr;
};

TEST_F(BarOverlays, FlatOverlaysStandAtTheMiddleOfTheirBars) {
  ASSERT_EQ(overlay->overlay, 1);
  ASSERT_EQ(bgrGraphSeries(1, graph), overlay) << "overlays lead";
  bgrPlotBars(graph);
  std::vector<double> middles;
  // A flat bar's y is its top edge, so half the height is added. The bars are measured first and
  // then cleared, leaving only the overlay's elements for the checks that follow.
  for (BgrBarElement* bar : made<BgrBarElement>()) middles.push_back(bar->y + bar->height / 2.0);
  ASSERT_EQ(middles.size(), 3u);
  clearElements();
  ASSERT_EQ(bgrPlotBarOverlays(graph), 0);
  const std::vector<BgrLineElement*> lines = made<BgrLineElement>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->depthKey, BGR_BAR_OVERLAY_KEY - 1) << "after the bar series' step";
  EXPECT_EQ(lines[0]->x1, 50 + 30 * 3);
  // One pixel of tolerance absorbs the rounding of bars to whole pixels.
  EXPECT_NEAR(lines[0]->y1, middles[0], 1.0);
  EXPECT_NEAR(lines[1]->y2, middles[2], 1.0);
}

TEST_F(BarOverlays, ThreeDOverlaysFollowTheCategoryAxisAsTheBarsDo) {
  graph->is3D = 1;
  for (int16_t elevation : {20, -20}) {
    clearElements();
    graph->elevationDegrees = elevation;
    bgrPlotBars3D(graph);
    // Indexed by point number, which starts at 1, so slot 0 stays unused. The blocks come in
    // reverse order for a negative elevation, and matching by number keeps the comparison
    // independent of that.
    std::vector<double> middles(4);
    for (BgrBlockElement* block : made<BgrBlockElement>()) {
      middles[block->pointNumber] = block->y - block->height / 2.0;  // y is the lower edge
    }
    clearElements();
    ASSERT_EQ(bgrPlotBarOverlays3D(graph), 0);
    const std::vector<BgrLine3DElement*> hits = made<BgrLine3DElement>();
    ASSERT_EQ(hits.size(), 3u) << elevation;
    for (BgrLine3DElement* hit : hits) {
      EXPECT_NEAR(hit->from.y, middles[hit->pointNumber], 1.0) << "point " << hit->pointNumber << " at " << elevation;
      // The overlay's values 3, 5 and 7 are 2n + 1 for point n, at 30 pixels a unit: 140, 200 and
      // 260.
      EXPECT_EQ(hit->from.x, 50 + 30 * (2 * hit->pointNumber + 1));
    }
    EXPECT_EQ(hits[0]->pointNumber, elevation < 0 ? 3 : 1) << "visited as the bars are";
    const std::vector<BgrRibbonElement*> ribbons = made<BgrRibbonElement>();
    ASSERT_EQ(ribbons.size(), 2u);
    // The first ribbon has the overlay key itself, not one less as the first flat overlay line
    // does.
    EXPECT_EQ(ribbons[0]->depthKey, BGR_BAR_OVERLAY_KEY);
  }
}

}  // namespace
