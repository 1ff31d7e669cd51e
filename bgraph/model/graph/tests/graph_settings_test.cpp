// Settings copied from one graph to another, the series sort of real data,
// and totals.
#include "bgraph/model/graph/graph_settings.h"

#include <gtest/gtest.h>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/series/series.h"

namespace {

using GraphSettingsTest = GraphTest;

// Checks what passes between two graphs of one heap, how a sort mode reorders series that were
// added by hand, and what a flat graph answers for projections and areas. Each test starts from
// the fixture's new column graph, sets values through the setters and reads them back through the
// readers or the fields.
TEST_F(GraphSettingsTest, SettingsCopyToAnotherGraphThroughTheClampingSetters) {
  BgrGraph* other = bgrCreateGraph(nullptr, heap, 0, 200, 100);
  ASSERT_NE(other, nullptr);
  // The type goes first because a type change rewrites the legend position, elevation and depth
  // set below.
  ASSERT_EQ(bgrSetGraphType(1, 0, graph), 0);
  bgrSetGraphOverlap(30, graph);
  bgrSetLegendPosition(2, graph);
  bgrSetGraphElevation(45, graph);
  bgrSetGraphDepth(250, graph);
  // Set so that the check below can see the copy clear it.
  other->immediateRedraw = 1;
  EXPECT_EQ(bgrCopyGraphSettings(graph, other), 0);
  EXPECT_EQ(bgrCopy3DSettings(graph, other), 0);
  EXPECT_EQ(other->immediateRedraw, 0);
  EXPECT_EQ(other->type, 1);
  EXPECT_EQ(bgrGraphOverlapPercent(other), 30);
  EXPECT_EQ(bgrLegendPosition(other), 2);
  EXPECT_EQ(other->elevationDegrees, 45);
  EXPECT_EQ(bgrGraphDepthPercent(other), 250);
  bgrDestroyGraph(other);
}

TEST_F(GraphSettingsTest, ASortModeSortsRealSeriesByNameAndTotalsAddUp) {
  for (const char* name : {"b", "c", "a"}) ASSERT_GT(bgrAddSeries(name, 0, graph), 0);
  // Mode 2 sorts downwards: b, c, a become c, b, a.
  EXPECT_EQ(bgrSetSeriesSort(2, graph), 0);
  EXPECT_STREQ(bgrGraphSeries(1, graph)->name, "c");
  EXPECT_STREQ(bgrGraphSeries(3, graph)->name, "a");
  EXPECT_EQ(bgrSetSeriesSort(2, graph), 0) << "the same mode does nothing";
  // Starts at -1 so that the 0.0 below must have been written by the failing call.
  double total = -1;
  EXPECT_EQ(bgrGraphSeriesTotal(9, &total, graph), -1);
  EXPECT_EQ(total, 0.0);
  EXPECT_EQ(bgrGraphTotal(&total, graph), 0);
  EXPECT_EQ(total, 0.0);
}

TEST_F(GraphSettingsTest, AFlatGraphProjectsNothing) {
  ASSERT_EQ(graph->is3D, 0);
  EXPECT_EQ(bgrProjectX(10, 20, 30, graph), 10);
  EXPECT_EQ(bgrProjectY(10, 20, 30, graph), 20);
  EXPECT_EQ(bgrProjectZ(10, 20, 30, graph), 30);
  EXPECT_EQ(bgrFillArea(10, graph), -1) << "there are ten areas";
}

}  // namespace
