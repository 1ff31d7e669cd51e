// The bar and column plots as lists of bar and block elements on a fixed
// plot area (50, 40) 300 x 200: baselines, overlap, the 3D-objects look,
// stacking, text values, logarithmic axes and the 3D visiting orders.
#include "bgraph/render/plots/bar_plots.h"

#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/plots/tests/plot_fixture.h"
#include "bgraph/values/string_value.h"

namespace {

// What a bar element stands for: its rectangle, look, depth key and point.
struct Bar {
  int32_t x, y, width, height;
  int32_t key;
  int32_t point;
  int16_t look = 0;
  bool operator==(const Bar&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bar& b) {
  return out << "{" << b.x << "," << b.y << " " << b.width << "x" << b.height << " key " << b.key << " point "
             << b.point << " look " << b.look << "}";
}

struct Block {
  int32_t x, y, z, width, height, depth;
  int32_t key;
  int32_t point;
  bool operator==(const Block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Block& b) {
  return out << "{" << b.x << "," << b.y << "," << b.z << " " << b.width << "x" << b.height << "x" << b.depth
             << " key " << b.key << " point " << b.point << "}";
}

class BarPlots : public PlotTest {
 protected:
  std::vector<Bar> bars() const {
    std::vector<Bar> found;
    for (BgrBarElement* e : made<BgrBarElement>()) {
      found.push_back({e->x, e->y, e->width, e->height, e->depthKey, e->pointNumber, e->look3D});
    }
    return found;
  }
  std::vector<Block> blocks() const {
    std::vector<Block> found;
    for (BgrBlockElement* e : made<BgrBlockElement>()) {
      found.push_back({e->x, e->y, e->z, e->width, e->height, e->depth, e->depthKey, e->pointNumber});
    }
    return found;
  }
};

TEST_F(BarPlots, ColumnsStandOnTheBaselineSeriesBySeries) {
  BgrSeries* a = series("A", {4, 8});
  BgrSeries* b = series("B", {2, std::nullopt});
  // Width 300 / 7 gives bars of 42, groups of 84, gaps of 44 and a step of 128.
  ASSERT_EQ(bgrPlotColumns(graph), 0);
  const std::vector<Bar> expected = {
      {136, 200, 42, 40, 75010, 1},  // the last series first
      {94, 160, 42, 80, 75004, 1},   // the null point kept its key step
      {222, 80, 42, 160, 75001, 2},
  };
  EXPECT_EQ(bars(), expected);
  const std::vector<BgrBarElement*> elements = made<BgrBarElement>();
  EXPECT_EQ(elements[0]->series, b);
  EXPECT_EQ(elements[0]->part, bgrSeriesPointAt(1, b));
  EXPECT_EQ(elements[1]->series, a);
  EXPECT_EQ(elements[1]->selectionCode, 2);
  EXPECT_EQ(elements[1]->objectCode, 2);
  EXPECT_EQ(elements[1]->depth, 42);
  EXPECT_EQ(elements[1]->attributes, nullptr);
}

TEST_F(BarPlots, AllNegativeValuesHangFromTheFarEnd) {
  valuesRange(-10, -2);
  series("A", {-4});
  bgrPlotColumns(graph);
  ASSERT_EQ(bars().size(), 1u);
  EXPECT_EQ(bars()[0].y, 40) << "from the top edge";
  EXPECT_EQ(bars()[0].height, 50) << "down to -4 at 90";
  clearElements();
  bgrPlotBars(graph);
  ASSERT_EQ(bars().size(), 1u);
  EXPECT_EQ(bars()[0].x, 275) << "-4 lies at 50 + 300 * 6 / 8";
  EXPECT_EQ(bars()[0].x + bars()[0].width, 350) << "to the right edge";
}

TEST_F(BarPlots, OverlapHalvesTheDistanceOfNeighbouringSeries) {
  plotArea(50, 40, 37, 200);  // 37 / 3.5 gives whole bars of 10
  graph->overlap = 0.5;
  series("A", {5});
  series("B", {5});
  bgrPlotColumns(graph);
  ASSERT_EQ(bars().size(), 2u);
  EXPECT_EQ(bars()[1].x, 61) << "series A after the gap of 11";
  EXPECT_EQ(bars()[0].x - bars()[1].x, 5);
  EXPECT_EQ(bars()[0].width, 10);
  EXPECT_EQ(bars()[0].look, 0);
}

TEST_F(BarPlots, ThreeDObjectsIgnoreTheOverlapAndRaiseTheirKeys) {
  plotArea(50, 40, 37, 200);  // 37 / 4 gives bars of 9 side by side
  graph->overlap = 0.5;
  graph->has3DObjects = 1;
  series("A", {5});
  series("B", {5});
  bgrPlotColumns(graph);
  // The group starts after a gap of 9.5; the bars are a whole bar apart.
  const std::vector<Bar> expected = {{69, 140, 9, 100, 75010, 1, 1}, {60, 140, 9, 100, 75013, 1, 1}};
  EXPECT_EQ(bars(), expected);
  EXPECT_EQ(made<BgrBarElement>()[0]->depth, 9);
}

TEST_F(BarPlots, StacksGrowBothWaysFromTheBaseline) {
  graph->stacked = 1;
  valuesRange(-5, 15);  // v lies at 240 - 10 (v + 5); 0 at 190
  series("A", {3});
  series("B", {-2});
  series("C", {4});
  EXPECT_EQ(bgrPlotStackedColumns(graph), 0);
  // One bar of 100 fills the single category between gaps of 100.
  const std::vector<Bar> expected = {
      {150, 160, 100, 30, 74996, 1},  // 0 .. 3
      {150, 190, 100, 20, 75004, 1},  // 0 .. -2 below the baseline
      {150, 120, 100, 40, 74992, 1},  // 3 .. 7 on top, drawn later
  };
  EXPECT_EQ(bars(), expected);
  clearElements();
  EXPECT_EQ(bgrPlotStackedBars(graph), 0);
  // Along the height: one bar of 66 between gaps of 67; values at 50 +
  // 15 (v + 5), 0 at 125.
  const std::vector<Bar> across = {
      {125, 107, 45, 66, 74996, 1},
      {95, 107, 30, 66, 75004, 1},
      {170, 107, 60, 66, 74992, 1},
  };
  EXPECT_EQ(bars(), across);
}

TEST_F(BarPlots, StackedTextValuesCountAsTheirCategoryNumber) {
  graph->stacked = 1;
  valuesRange(0, 20);
  series("A", {1, 1, 1, 1, 1});
  BgrSeries* b = series("B", {1, 1, 1, 1, 1});
  BgrStringValue text(heap, graph->ownerTag, nullptr, "many");
  bgrPointSetY(bgrSeriesPointAt(5, b), &text);
  bgrPlotStackedColumns(graph);
  const std::vector<Bar> found = bars();
  ASSERT_EQ(found.size(), 10u);
  EXPECT_EQ(found[9].height, 50) << "B's text in category 5 stacks a segment of 5 (10 px each)";
  EXPECT_EQ(found[9].y, 240 - 10 - 50);
}

TEST_F(BarPlots, LogarithmicStacksLeaveNegativeValuesOut) {
  graph->stacked = 1;
  valuesRange(1, 100, 1);  // v lies at 240 - 100 log v
  series("A", {10});
  series("B", {-5});
  series("C", {10});
  bgrPlotStackedColumns(graph);
  const std::vector<Bar> found = bars();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].y, 140);
  EXPECT_EQ(found[0].height, 100) << "from 1 at the bottom";
  EXPECT_EQ(found[1].y, 110) << "10 + 10 = 20";
  EXPECT_EQ(found[1].y + found[1].height, 140);
}

TEST_F(BarPlots, ThreeDBarsKeepTheirPlacesForBothElevations) {
  graph->is3D = 1;
  series("A", {2, 4, 6});
  // Bars of 28 and a step of 57 up from the bottom; one depth slot of 100
  // with the front row at 98; values from x = 50 at 30 px each.
  const std::vector<Block> upward = {
      {50, 211, 98, 60, 28, 100, 75000, 1},
      {50, 154, 98, 120, 28, 100, 74994, 2},
      {50, 97, 98, 180, 28, 100, 74988, 3},
  };
  graph->elevationDegrees = 20;
  EXPECT_EQ(bgrPlotBars3D(graph), 0);
  EXPECT_EQ(blocks(), upward);
  clearElements();
  graph->elevationDegrees = -20;
  bgrPlotBars3D(graph);
  const std::vector<Block> downward = {
      {50, 97, 98, 180, 28, 100, 75000, 3},
      {50, 154, 98, 120, 28, 100, 74994, 2},
      {50, 211, 98, 60, 28, 100, 74988, 1},
  };
  EXPECT_EQ(blocks(), downward) << "made from the last point, at the same places";
}

TEST_F(BarPlots, ThreeDColumnsPutTheFirstSeriesInFront) {
  series("A", {5, -5});
  series("B", {10});
  valuesRange(-10, 10);  // 0 at 140, 10 px a unit
  graph->is3D = 1;
  graph->rotationDegrees = -20;
  EXPECT_EQ(bgrPlotColumns3D(graph), 0);
  // Columns of 60 and a step of 120; two depth slots of 298 / 5 = 59.6,
  // rows 119 apart, the back row (series B) made first at trunc(298 - 60.1
  // - 59.6 - 1).
  const std::vector<Block> expected = {
      {110, 140, 177, 60, 100, 59, 75000, 1},
      {110, 140, 58, 60, 50, 59, 74994, 1},
      {230, 190, 58, 60, 50, 59, 74988, 2},
  };
  EXPECT_EQ(blocks(), expected);
  clearElements();
  graph->rotationDegrees = 20;
  bgrPlotColumns3D(graph);
  ASSERT_EQ(blocks().size(), 3u);
  EXPECT_EQ(blocks()[1].point, 2) << "series A from its last point";
  EXPECT_EQ(blocks()[1].x, 230);
}

TEST_F(BarPlots, PointsWithColoursOfTheirOwnShowThem) {
  BgrSeries* a = series("A", {4, 8});
  bgrSetBrushColor(RGB(1, 2, 3), bgrPointOwnAttributes(bgrSeriesPointAt(2, a))->fore);
  bgrPlotColumns(graph);
  const std::vector<BgrBarElement*> columns = made<BgrBarElement>();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0]->attributes, nullptr) << "the series' colours are the point's part's";
  ASSERT_NE(columns[1]->attributes, nullptr);
  EXPECT_NE(columns[1]->attributes, bgrSeriesPointAt(2, a)->pointAttributes) << "a private copy";
  EXPECT_EQ(bgrBrushColor(columns[1]->attributes->fore), RGB(1, 2, 3));
}

TEST_F(BarPlots, OverlaySeriesAndEmptyGraphsMakeNothing) {
  EXPECT_EQ(bgrPlotColumns(graph), -1) << "no categories";
  BgrSeries* overlay = series("A", {5});
  overlay->overlay = 1;
  EXPECT_EQ(bgrPlotColumns(graph), 0);
  EXPECT_EQ(bgrPlotBars3D(graph), 0);
  EXPECT_EQ(bgrPlotStackedBars(graph), 0);
  EXPECT_TRUE(made<BgrElement>().empty());
}

}  // namespace
