// The label report's context: what each writer puts into row 1, the shares
// that go to 0 with their divisor instead of keeping an earlier value, the
// pie labels and title built on them, and the cells that follow the title
// and axis labels.
#include <gtest/gtest.h>

#include <string>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"

namespace {

// Builds small graphs with known numbers, writes their context into row 1 of a live label report
// and reads the cells back, so that sums, shares and labels can be checked by hand. The tests
// write the graph row before a point's context and write it again after the data changes. The
// labels are the display items' expressions evaluated over those same cells. The last test goes
// through the replaceable text table instead of reading cells directly.
class LabelContextTest : public LabelReportTest {
 protected:
  BgrValue* text(const char* t) { return shObjectNew<BgrStringValue>(heap, graph->ownerTag, nullptr, t); }
  BgrValue* number(double d) { return shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, d); }

  // Series `name` with the numbers `ys` for categories X, Y, ... in turn.
  BgrSeries* series(const char* name, std::initializer_list<double> ys) {
    // At most three numbers, one for each name in `categories`; a fourth would index past the
    // array. Series built here share categories by position, which is what gives the category sums
    // more than one term.
    const int32_t n = bgrAddSeries(name, 0, graph);
    BgrSeries* made = bgrGraphSeries(n, graph);
    const char* categories[] = {"X", "Y", "Z"};
    int index = 0;
    for (double y : ys) bgrAddDataPoint(made, 0, text(categories[index++]), number(y));
    return made;
  }

  // Point n of `series` with y `value` (taken over).
  void setY(BgrSeries* series, int32_t n, BgrValue* value) {
    // Puts a new point in place of point n, so sums written to the report earlier are stale until
    // the context is written again.
    bgrSeriesStorePoint(n, shObjectNew<BgrDataPoint>(heap, graph->ownerTag, bgrSeriesAttributes(series), nullptr, value),
                        series);
  }
};

TEST_F(LabelContextTest, TheWritersFillTheirColumns) {
  series("North", {2, 3});
  series("South", {5, 0});
  bgrSetTitle("Sales", graph);
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  EXPECT_EQ(cell(BGR_LABEL_COLUMN_TITLE), "Sales");
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SUM_GRAPH), 10);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SERIES_COUNT), 2);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_CATEGORY_COUNT), 2);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_GRAPH_TYPE), 7) << "a column graph";

  // Series 2 at category 1 is South's 5. Its series sums to 5, category X to 2 + 5 = 7 and the
  // graph to 10, which gives the shares below.
  ASSERT_EQ(bgrSetLabelPoint(2, 1, graph), 0);
  EXPECT_EQ(cell(BGR_LABEL_COLUMN_SERIES), "South");
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SERIES_NUMBER), 2);
  EXPECT_EQ(cell(BGR_LABEL_COLUMN_CATEGORY), "X");
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_CATEGORY_NUMBER), 1);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_VALUE), 5);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SUM_SERIES), 5);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SUM_CATEGORY), 7);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_PERCENT_GRAPH), 0.5);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_PERCENT_SERIES), 1.0);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_PERCENT_CATEGORY), 5.0 / 7);
  // These two are shares of whole totals in the graph's sum, not of the point: the series' 5 / 10
  // and the category's 7 / 10.
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_SERIES_PERCENT), 0.5);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_CATEGORY_PERCENT), 0.7);

  // A y value that is not a number adds its category's number.
  setY(bgrGraphSeries(1, graph), 2, text("n/a"));
  // North's text now counts as 2, the number of category Y, and South adds 0, so the sum is 2
  // where it was 3.
  ASSERT_EQ(bgrSetLabelCategory(2, graph), 0);
  EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_SUM_CATEGORY), 2);

  // A series that does not exist is refused with a different code by each writer, and without a
  // message box.
  EXPECT_EQ(bgrSetLabelSeries(3, graph), -2);
  EXPECT_EQ(bgrSetLabelPoint(3, 1, graph), -3);
  EXPECT_EQ(responder.boxes, 0);
}

TEST_F(LabelContextTest, ASharesDivisorOfZeroGivesZeroNotAnEarlierShare) {
  BgrSeries* only = series("Only", {2, 3});
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  // Point 2 is 3 in a total of 5, hence 0.6; the only series holds the whole graph, and the point
  // is all of category Y, hence the shares of 1.
  ASSERT_EQ(bgrSetLabelPoint(1, 2, graph), 0);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_PERCENT_GRAPH), 0.6);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_SERIES_PERCENT), 1.0);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_CATEGORY_PERCENT), 0.6);
  EXPECT_DOUBLE_EQ(cellNumber(BGR_LABEL_COLUMN_PERCENT_CATEGORY), 1.0);

  // The totals now sum to 0 and category Y to less than 0.
  setY(only, 1, number(3));
  // With 3 and -3 the series and graph sums are 0 and category Y sums to -3. Dividing -3 by -3
  // would give 1, so the expected 0 shows that a negative divisor counts like a zero one.
  setY(only, 2, number(-3));
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  ASSERT_EQ(bgrSetLabelPoint(1, 2, graph), 0);
  for (int16_t column : {BGR_LABEL_COLUMN_PERCENT_GRAPH, BGR_LABEL_COLUMN_PERCENT_SERIES,
                         BGR_LABEL_COLUMN_PERCENT_CATEGORY, BGR_LABEL_COLUMN_SERIES_PERCENT,
                         BGR_LABEL_COLUMN_CATEGORY_PERCENT}) {
    EXPECT_EQ(cellNumber(column), 0) << "column " << column;
  }
}

TEST_F(LabelContextTest, PieLabelsShowTheShareOfOneSeriesAndTheNamesOfMore) {
  bgrSetGraphType(12, 0, graph);
  series("Only", {1, 3});
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  // The point's 3 of the series' 4 is 75%. The pie label's expression takes this branch because
  // the series count is 1.
  ASSERT_EQ(bgrSetLabelPoint(1, 2, graph), 0);
  EXPECT_EQ(label(9), "75.00%");
  EXPECT_EQ(label(8), "Y") << "a pie graph's legend shows the category";

  series("Other", {4, 4});
  // Writing the graph row again brings the series count to 2, which switches the pie label to the
  // series name.
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  ASSERT_EQ(bgrSetLabelPoint(2, 1, graph), 0);
  EXPECT_EQ(label(9), "Other");
}

TEST_F(LabelContextTest, TitleAndAxisLabelsReachTheirCellsAndTheTypeIsRead) {
  HWND window = 0;
  // The report is made first so that the title has a live cell to go to; `label` does not write
  // the graph row itself.
  ASSERT_EQ(bgrLabelReportWindow(&window, graph), 0);
  bgrSetTitle("First", graph);
  EXPECT_EQ(label(1), "First") << "written at once";
  EXPECT_EQ(bgrSetAxisLabel(graph, "Regions", BGR_AXIS_CATEGORY), 0);
  EXPECT_EQ(label(3), "Regions");
  EXPECT_EQ(bgrSetAxisLabel(graph, "x", 3), -1);

  // The cell holds the number used in report syntax, not the graph's own type number: 0 becomes 1
  // and 14 becomes 17, while 15 and 16 stay as they are.
  struct Case {
    int16_t type;
    double syntax;
  };
  for (const Case& c : {Case{0, 1}, Case{14, 17}, Case{15, 15}, Case{16, 16}, Case{6, 7}}) {
    bgrSetGraphType(c.type, 0, graph);
    EXPECT_EQ(graph->labelReport, 0) << "a new type drops the report";
    ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
    EXPECT_EQ(cellNumber(BGR_LABEL_COLUMN_GRAPH_TYPE), c.syntax) << "type " << c.type;
  }
}

TEST_F(LabelContextTest, TextsComeFromTheReportUnlessAFakeIsInPlace) {
  bgrSetGraphType(12, 0, graph);
  series("Only", {1, 3});
  ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  auto textOf = [&](int16_t item, int32_t s, int32_t c) {
    BgrValue* value = bgrLabelTexts().text(graph, item, s, c);
    if (!value) return std::string("(none)");
    const char* got = nullptr;
    value->getText(&got);
    std::string copy = got ? got : "";
    // The text belongs to the value, so it is copied before the caller's duty of deleting the
    // value is done.
    value->shObjectDelete(SH_DELETE_FREE);
    return copy;
  };
  EXPECT_EQ(textOf(9, 1, 1), "25.00%");
  EXPECT_EQ(textOf(8, 0, 2), "Y");
  // Display items end at 9, so item 10 has no text part and the routine answers null.
  EXPECT_EQ(textOf(10, 1, 1), "(none)");

  // Static because the table holds a plain function pointer, and only a lambda without captures
  // converts to one.
  static int asked = 0;
  const BgrLabelTexts fake = {[](BgrGraph*, int16_t, int32_t, int32_t) -> BgrValue* {
    ++asked;
    return nullptr;
  }};
  bgrSetLabelTexts(&fake);
  EXPECT_EQ(textOf(9, 1, 1), "(none)");
  EXPECT_EQ(asked, 1);
  // The table is kept by pointer, so the report's own must be back before `fake` goes out of
  // scope.
  bgrSetLabelTexts(nullptr);
  EXPECT_EQ(textOf(9, 1, 2), "75.00%");
}

}  // namespace
