// Bar geometry over a table of counts, overlap, spacing and the flat,
// stacked, 3D and 3D-object kinds, with the empty cases and the box
// offset of 3D-object bars.
#include "bgraph/render/layout/bar_geometry.h"

#include <gtest/gtest.h>

#include "bgraph/draw/layout/layout.h"
#include "bgraph/render/layout/tests/layout_fixture.h"

namespace {

class BarGeometry : public LayoutTest {};

struct GeometryCase {
  // One row of the table: the graph's settings, then the expected bar, group and gap. For the
  // first row, four categories of three bars plus five gaps of one bar make 17 units, so a bar is
  // 400 / 17 = 23.5; the group is 3 x 23 whole pixels = 69, and the remaining 400 - 276 = 124 is
  // split over five gaps.
  const char* name;
  int16_t type;
  int32_t series, overlays, categories;
  double overlap, spacing;
  double bar, group, gap;
};

// Along 400 pixels.
const GeometryCase kGeometry[] = {
    {"three flat series overlap 0", 6, 3, 0, 4, 0.0, 1.0, 400.0 / 17, 69, 124.0 / 5},
    {"overlap one half", 6, 3, 0, 4, 0.5, 1.0, 400.0 / 13, 60, 32},
    {"an overlay gets no bar", 6, 3, 1, 4, 0.0, 1.0, 400.0 / 13, 30 + 30, 32},
    {"stacked: one bar per category", 9, 3, 0, 4, 0.0, 1.0, 400.0 / 9, 44, 224.0 / 5},
    {"3D: one bar per category", 7, 3, 0, 4, 0.5, 1.0, 400.0 / 9, 44, 224.0 / 5},
    {"3D objects side by side, overlap ignored", 8, 3, 0, 4, 0.5, 1.0, 400.0 / 17, 69, 124.0 / 5},
    {"no spacing leaves no gap", 6, 1, 0, 4, 0.0, 0.0, 100, 100, 0.0},
    {"what whole-pixel bars leave is shared", 6, 1, 0, 3, 0.0, 0.0, 400.0 / 3, 133, 0.25},
};

TEST_F(BarGeometry, WidthsAndGapsByKind) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.name);
    // makeGraph adds its series to whatever the graph already has, so each row needs a fresh
    // fixture.
    TearDown();
    SetUp();
    makeGraph(c.type, c.series, c.categories, BGR_LEGEND_NONE);
    // The overlays are taken from the row's series, not added to them: three series with one
    // overlay leave two bars per category.
    for (int32_t n = 1; n <= c.overlays; ++n) bgrSeriesSetOverlay(1, n, bgrGraphSeries(n, graph));
    graph->overlap = c.overlap;
    graph->spacing = c.spacing;
    EXPECT_DOUBLE_EQ(bgrBarWidth(400, graph), c.bar);
    EXPECT_DOUBLE_EQ(bgrCategoryGroupWidth(400, graph), c.group);
    EXPECT_DOUBLE_EQ(bgrCategoryGap(400, graph), c.gap);
    EXPECT_DOUBLE_EQ(bgrCategoryStep(400, graph), c.group + c.gap);
  }
}

TEST_F(BarGeometry, EmptyGraphsGiveMinusOne) {
  makeGraph(6, 0, 0, BGR_LEGEND_NONE);
  EXPECT_EQ(bgrBarWidth(400, graph), -1.0);
  EXPECT_EQ(bgrDepthSlot(400, graph), -1.0);
}

TEST_F(BarGeometry, GapOfATenthOrLessIsNone) {
  makeGraph(6, 1, 1, BGR_LEGEND_NONE);
  graph->spacing = 0.0;
  // The single bar takes 400 whole pixels. The 0.08 left over counts as no gap, while 0.4 is
  // shared by the two gaps around one category.
  EXPECT_EQ(bgrCategoryGap(400.08, graph), 0.0);
  EXPECT_NEAR(bgrCategoryGap(400.4, graph), 0.2, 1e-9) << "e / (n + 1)";
}

TEST_F(BarGeometry, DepthSlotsAndSteps) {
  makeGraph(7, 3, 4, BGR_LEGEND_NONE);
  graph->spacing = 1.0;
  // Three series and four gaps of one slot each make 7 units.
  EXPECT_DOUBLE_EQ(bgrDepthSlot(400, graph), 400.0 / 7);
  EXPECT_EQ(bgrDepthStep(400.0 / 7, graph), 114);  // 2 x 57.14 + 0.5
  graph->spacing = 0.5;
  EXPECT_EQ(bgrDepthStep(10.2, graph), 15);  // 15.3 + 0.5
  EXPECT_EQ(bgrDepthStep(1e300, graph), INT32_MAX) << "clamped, never undefined";
}

TEST_F(BarGeometry, BoxOffsetOnlyForColumnsAndBarsOfThreeDObjects) {
  makeGraph(8, 3, 4, BGR_LEGEND_NONE);
  graph->layout->width[9] = 380;  // bar 380 / 17 = 22.35: trunc(sqrt(22 x 22 / 2)) / 2 = 15 / 2
  graph->layout->height[9] = 100;
  // Starts at a value the function is not expected to give, so that a call that wrote nothing
  // would show.
  double offset = -1;
  EXPECT_EQ(bgrBoxOffset3D(graph, &offset), 0);
  EXPECT_EQ(offset, 7.0);
  bgrSetGraphType(3, 0, graph);  // bars of 3D objects go along the height: 100 / 17 = 5.88
  bgrBoxOffset3D(graph, &offset);
  EXPECT_EQ(offset, 1.0);        // trunc(sqrt(12.5)) / 2
  bgrSetGraphType(7, 0, graph);  // 3D, not 3D objects
  // The offset still holds 1 from the previous call, so the 0 expected next has to be written, not
  // merely left in place.
  bgrBoxOffset3D(graph, &offset);
  EXPECT_EQ(offset, 0.0);
}

}  // namespace
