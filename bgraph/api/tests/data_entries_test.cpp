// Categories, series and points through the interface: the line-style
// words with their range, markers resolved through the series, a pie
// point's colours, and the missing-series answers.
#include "bgraph/api/data_entries.h"

#include <gtest/gtest.h>

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/series/series.h"

namespace {

// Gives each test one series, number 1, with three points of value 5. The categories go in as
// North, South, East but are kept sorted, so point 1 is East, point 2 is North and point 3 is
// South. The point numbers and the total of 15 in the tests rest on that order.
class DataEntriesTest : public GraphTest {
 protected:
  // The base set-up has to run first, because the calls after it already use the graph.
  void SetUp() override {
    GraphTest::SetUp();
    ASSERT_EQ(bgrApiAddSeries(graph, "Sales", 0), 1);
    for (const char* category : {"North", "South", "East"}) {
      ASSERT_GE(bgrApiSetPointCategory(graph, 1, 0, category, 5.0), 0);
    }
  }
};

TEST_F(DataEntriesTest, LineStyleWordsCarryTheirWidthAndRefuseUnknownStyles) {
  // The style sits in the low byte and the width in the high byte, so style 2 with width 3 is
  // stored as 0x0302.
  EXPECT_EQ(bgrApiSetSeriesLineStyleWidth(graph, 1, 2, 3), 0);
  EXPECT_EQ(bgrGraphSeries(1, graph)->lineStyle, 0x0302);
  int16_t style = 0, width = 0;
  EXPECT_EQ(bgrApiSeriesLineStyleWidth(graph, 1, &style, &width), 0);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(width, 3);
  // Style 5 is no line, so the width 3 passed with it is dropped: the word becomes 5 and not
  // 0x0305.
  EXPECT_EQ(bgrApiSetSeriesLineStyleWidth(graph, 1, 5, 3), 0);
  EXPECT_EQ(bgrGraphSeries(1, graph)->lineStyle, 5) << "no width for no line";
  // 0x0107 splits into width 1 and style 7. The unknown style refuses the whole word, and the 5
  // stored before stays.
  EXPECT_EQ(bgrApiSetSeriesLineStyle(graph, 1, 0x0107), -1) << "style 7 draws nothing known";
  EXPECT_EQ(bgrGraphSeries(1, graph)->lineStyle, 5);
  EXPECT_EQ(bgrApiSeriesLineStyleWidth(graph, 2, &style, &width), -2);

  // 88 is accepted as a point's style but is not what the getter hands back. It resolves to the
  // series' style, which is 5 at this stage of the test.
  EXPECT_EQ(bgrApiSetPointLineStyle(graph, 1, 2, 88), 0);
  EXPECT_EQ(bgrApiPointLineStyle(graph, 1, 2, &style), 0);
  EXPECT_EQ(style, 5) << "88 stands for the series' style";
  // A missing point is not an error: the call answers 0 and the style reads 99. Only a missing
  // series gives -2, so callers have to check both the answer and the value.
  EXPECT_EQ(bgrApiPointLineStyle(graph, 1, 9, &style), 0);
  EXPECT_EQ(style, 99) << "no point";
  EXPECT_EQ(bgrApiPointLineStyle(graph, 4, 1, &style), -2);
}

// No marker is set on any point, so point 1 reports the 4 given to its series. Point 20 lies past
// the three points and gives 99 with a status of 0, as line styles do.
TEST_F(DataEntriesTest, APointsMarkerFollowsItsSeries) {
  ASSERT_EQ(bgrApiSetSeriesMarker(graph, 1, 4), 0);
  int16_t marker = 0;
  EXPECT_EQ(bgrApiPointMarker(graph, 1, 1, &marker), 0);
  EXPECT_EQ(marker, 4);
  EXPECT_EQ(bgrApiPointMarker(graph, 1, 20, &marker), 0);
  EXPECT_EQ(marker, 99);
}

TEST_F(DataEntriesTest, PiePointsWithoutColoursOfTheirOwnTakeTheDefaultColours) {
  // The graph has to be a pie before the colours are read: the expected default is number 2, that
  // of the point, although the series is number 1.
  ASSERT_EQ(bgrSetGraphType(12, 0, graph), 0);
  uint32_t fore = 0, shade = 0;
  ASSERT_EQ(bgrApiPointForeColor(graph, 1, 2, &fore), 0);
  EXPECT_EQ(fore, bgrDefaultColor(2));
  ASSERT_EQ(bgrApiPointShadeColor(graph, 1, 2, &shade), 0);
  // The shade is derived from the same default colour by halving it, not taken from a separate
  // list.
  EXPECT_EQ(shade, bgrHalvedColor(bgrDefaultColor(2)));
  ASSERT_EQ(bgrApiSetPointForeColor(graph, 1, 2, RGB(1, 2, 3)), 0);
  ASSERT_EQ(bgrApiPointForeColor(graph, 1, 2, &fore), 0);
  EXPECT_EQ(fore, RGB(1, 2, 3)) << "a colour of its own";
  EXPECT_EQ(bgrApiPointForeColor(graph, 1, 30, &fore), -1);
}

TEST_F(DataEntriesTest, CategoriesAndPointsReadBack) {
  EXPECT_EQ(bgrApiCategoryCount(graph), 3);
  EXPECT_STREQ(bgrApiCategoryText(graph, 2), "North") << "the list keeps its categories sorted";
  EXPECT_EQ(bgrApiCategoryText(graph, 4), nullptr);
  EXPECT_EQ(bgrApiFindCategoryText(graph, "East"), 1);
  // The last argument picks what is read from the point: 1 gives its value, 5, and 2 its series
  // number, 1. In the text form below, 0 gives the category and 2 the series name.
  EXPECT_DOUBLE_EQ(bgrApiPointNumber(graph, 1, 2, 1), 5.0);
  EXPECT_DOUBLE_EQ(bgrApiPointNumber(graph, 1, 2, 2), 1.0) << "which 2 is the series number";
  EXPECT_STREQ(bgrApiPointText(graph, 1, 3, 0), "South");
  EXPECT_STREQ(bgrApiPointText(graph, 1, 1, 2), "Sales");
  EXPECT_DOUBLE_EQ(bgrApiSeriesTotal(graph, 1), 15.0);
  EXPECT_DOUBLE_EQ(bgrApiMaxY(graph), 5.0);
  // The categories are texts, yet the smallest X is a number: 1.
  EXPECT_DOUBLE_EQ(bgrApiMinX(graph), 1.0);
  EXPECT_EQ(bgrApiPointIsNull(graph, 1, 1), 0);
  // Clearing a point makes it null but takes away neither the point nor its category, which the
  // counts further down depend on.
  EXPECT_EQ(bgrApiClearPoint(graph, 1, 1), 0);
  EXPECT_EQ(bgrApiPointIsNull(graph, 1, 1), 1);
  EXPECT_EQ(bgrApiPointIsNull(graph, 3, 1), 1) << "no series";
  EXPECT_EQ(bgrApiRemoveCategoryText(graph, "South"), 0);
  EXPECT_EQ(bgrApiCategoryCount(graph), 2);
  // Of three points only South's is gone. The cleared first point still counts, which makes 2.
  EXPECT_EQ(bgrApiPointCount(graph, 1), 2) << "its point went with it";
  EXPECT_EQ(bgrApiSetPointExplode(graph, 1, 1, 600), -1);
  // Starting from 7 proves that the call wrote the 0, and the 0 proves that the refused 600 was
  // not stored.
  int32_t explode = 7;
  EXPECT_EQ(bgrApiPointExplode(graph, 1, 1, &explode), 0);
  EXPECT_EQ(explode, 0);
}

}  // namespace
