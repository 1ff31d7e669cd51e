// Data extents: extremes and sums per series, per category and over the
// graph, and the axis preparation for stacked, logarithmic, scatter, empty
// and 3D graphs.
#include "bgraph/model/scale/data_extents.h"

#include <gtest/gtest.h>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/text_part.h"

namespace {

// Each test fills the fixture's graph through the series functions, then checks the extent queries
// directly and the axis fields that bgrAutoscaleAxes derives from the same data. The queries
// return pointers to values or null, so numberOf turns them into plain numbers for comparison.
// Stacked, logarithmic, scatter and 3D settings are written straight into the graph or its axes,
// and take effect only at the next bgrAutoscaleAxes call, which is why that call is repeated after
// each change.
class DataExtents : public ScaleTest {
 protected:
  // A series with a point per category text.
  BgrSeries* series(const char* name, std::initializer_list<std::pair<const char*, double>> points) {
    BgrSeries* made = bgrGraphSeries(bgrAddSeries(name, 0, graph), graph);
    for (auto [category, y] : points) bgrSeriesAddPointText(made, 0, category, y);
    return made;
  }
  static double numberOf(const BgrValue* value) {
    // A null value leaves -999, a number none of the tests use as data, so a missing extreme fails
    // the comparison instead of passing as 0.
    double number = -999;
    if (value) value->getNumber(&number);
    return number;
  }
};

TEST_F(DataExtents, StackedGraphsScaleToTheCategorySums) {
  graph->stacked = 1;
  series("A", {{"c1", 5}, {"c2", 2}});
  series("B", {{"c1", -3}, {"c2", -4}});
  // Negative and positive points are summed apart within each category: c1 gives -3 and 5, c2
  // gives -4 and 2, so the extremes are -4 and 5.
  EXPECT_EQ(bgrMinNegativeCategorySum(graph), -4);
  EXPECT_EQ(bgrMaxPositiveCategorySum(graph), 5);
  EXPECT_EQ(bgrMaxCategorySum(graph), 2) << "c1 totals 2, c2 -2";
  ASSERT_EQ(bgrAutoscaleAxes(graph), 0);
  // The axis must hold both halves of each stack; scaling to the net totals 2 and -2 would cut the
  // columns off.
  EXPECT_EQ(graph->valuesAxis->minimum, -4);
  EXPECT_GE(graph->valuesAxis->maximum, 5);
}

TEST_F(DataExtents, SumsAreBoundedByZeroAndSkipMissingValues) {
  graph->stacked = 1;
  BgrSeries* a = series("A", {{"c1", 2}, {"c2", 9}, {"c3", 4}});
  // Clearing point 2 takes the 9 out of every sum, leaving 2 + 4 = 6.
  bgrSeriesClearPoint(2, a);
  EXPECT_EQ(bgrSeriesTotal(a), 6);
  EXPECT_EQ(bgrSeriesPositiveSum(a), 6);
  EXPECT_EQ(bgrSeriesNegativeSum(a), 0);
  EXPECT_EQ(bgrMinNegativeCategorySum(graph), 0);
  bgrAutoscaleAxes(graph);
  EXPECT_EQ(graph->valuesAxis->minimum, 0) << "only positive values";
}

TEST_F(DataExtents, ExtremesFollowTheAxisScale) {
  series("A", {{"c1", -5}, {"c2", 0}});
  series("B", {{"c1", 3}, {"c3", 0}});
  EXPECT_EQ(numberOf(bgrMinValue(graph)), -5);
  EXPECT_EQ(numberOf(bgrMaxValue(graph)), 3);
  EXPECT_EQ(numberOf(bgrMinNonNegativeValue(graph)), 0);
  // This compares pointers, not numbers: A's 0 in c2 and B's 0 in c3 are equal, and the query must
  // hand back A's own value.
  EXPECT_EQ(bgrMinNonNegativeValue(graph), bgrSeriesMinNonNegativeY(bgrGraphSeries(1, graph)))
      << "ties keep the earlier value";

  graph->valuesAxis->scaleType = 1;
  bgrAutoscaleAxes(graph);
  EXPECT_DOUBLE_EQ(graph->valuesAxis->minimum, 1) << "0 is the smallest value a logarithmic axis takes";
  graph->valuesAxis->scaleType = 0;
  bgrAutoscaleAxes(graph);
  EXPECT_LE(graph->valuesAxis->minimum, -5);

  const char* text = nullptr;
  ASSERT_NE(bgrMinX(graph), nullptr);
  bgrMinX(graph)->getText(&text);
  EXPECT_STREQ(text, "c1");
  bgrMaxX(graph)->getText(&text);
  // Series B adds c3 after c1 and c2 exist, so the last category comes from the second series.
  EXPECT_STREQ(text, "c3");
  EXPECT_EQ(bgrMinNonNegativeX(graph), nullptr) << "scatter only";
}

TEST_F(DataExtents, ScatterGraphsTakeTheirXRange) {
  bgrSetGraphType(BGR_TYPE_SCATTER, 0, graph);
  BgrSeries* a = bgrGraphSeries(bgrAddSeries("A", 0, graph), graph);
  for (auto [x, y] : {std::pair{-2.0, 1.0}, {0.5, 2.0}, {3.0, 3.0}}) bgrSeriesAddPointXY(a, 0, x, y);
  EXPECT_EQ(numberOf(bgrMinX(graph)), -2);
  EXPECT_EQ(numberOf(bgrMaxX(graph)), 3);
  EXPECT_EQ(numberOf(bgrMinNonNegativeX(graph)), 0.5);
  graph->categoryAxis->scaleType = 1;
  bgrAutoscaleAxes(graph);
  // The data above zero runs from 0.5 to 3, and the whole decades around it are 0.1 to 10.
  EXPECT_NEAR(graph->categoryAxis->minimum, 0.1, 1e-12) << "from 0.5, not from -2";
  EXPECT_NEAR(graph->categoryAxis->maximum, 10, 1e-12);
}

TEST_F(DataExtents, EmptyGraphsAnd3DGraphs) {
  EXPECT_EQ(bgrMinX(graph), nullptr);
  EXPECT_EQ(bgrMaxX(graph), nullptr);
  EXPECT_EQ(bgrFirstSeriesName(graph), nullptr);
  ASSERT_EQ(bgrAutoscaleAxes(graph), 0);
  EXPECT_EQ(graph->categoryAxis->lowValue, nullptr) << "no categories, no first label";
  EXPECT_EQ(graph->valuesAxis->maximum, 10) << "an axis without data shows 0 to 10";

  series("North", {{"c1", 1}});
  series("South", {{"c1", 2}});
  BgrTextPart* labels = graph->seriesAxis->labelPart;
  labels->autoSize = 1;
  // The height is shrunk only when the graph is 3D, so the first pass must leave 30 as it is and
  // the second gives 30 * 2 / 3 = 20.
  labels->logFont.lfHeight = 30;
  bgrAutoscaleAxes(graph);
  bgrScaleAxisFonts3D(graph);
  EXPECT_EQ(graph->seriesAxis->lowValue, nullptr) << "a 2D graph leaves its series axis";
  EXPECT_EQ(labels->logFont.lfHeight, 30);

  graph->is3D = 1;
  bgrAutoscaleAxes(graph);
  bgrScaleAxisFonts3D(graph);
  const char* text = nullptr;
  ASSERT_NE(graph->seriesAxis->lowValue, nullptr);
  graph->seriesAxis->lowValue->getText(&text);
  EXPECT_STREQ(text, "North");
  EXPECT_EQ(labels->logFont.lfHeight, 20) << "(size factor 0 + 2) / 3 before the view is built";
}

}  // namespace
