// Row and page functions over the fixture's row view states: pages on the
// screen from stored pages and row tops, pages while printing shared among
// newspaper columns, pages across in print preview, row heights, and the
// crosstab functions of a report that is no crosstab.
#include <gtest/gtest.h>

#include "data/row_records.h"
#include "expr/tests/eval_fixture.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "render/units.h"

namespace {

// The fixture's four rows are laid out as a stack of 60-pixel rows in a window 100 pixels high,
// and the tests vary the stored pages, bands and state flags that the row and page functions read.
// Bands live in the fixture because the report only points at them, and tests that attach one
// detach it again. Row view states are changed in place, so later expectations in a test build on
// earlier changes.
class EvalRowsTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    report.units = UNITS_PIXELS;
    report.clientHeight = 100;
    // The tops become 0, 60, 120 and 180, so the last row ends at 240.
    for (int32_t row = 0; row < FIXTURE_ROWS; ++row) {
      RowViewState* view = viewOf(row);
      view->top = row * 60;
      view->height = 60;
    }
  }

  RowViewState* viewOf(int32_t row) { return report.table->primary.rows[row]->status->views[0]; }

  BandRecord summary{};
  BandRecord detail{};
};

TEST_F(EvalRowsTest, PagesOnTheScreen) {
  // A stored page wins over the position: by its top of 60 this row would be on page 1. Rows
  // without one use top / height + 1, as in 120 / 100 + 1 = 2, and a row outside the table reads
  // as page 1.
  viewOf(ROW_BOB)->page = 7;
  expectValues({{"page()", ROW_ALICE, "1"},
             {"page()", ROW_BOB, "7"},
             {"page()", ROW_NULLS, "2"},
             {"page()", ROW_CAROL, "2"},
             {"page()", 99, "1"},
             {"pagecount()", ROW_ALICE, "2"}});
  // An evaluation row just past the last one stands below all rows, at 180 + 60 = 240, hence page
  // 240 / 100 + 1 = 3.
  report.evalRow = FIXTURE_ROWS;
  EXPECT_EQ(value("page()", ROW_CAROL), "3");  // the summary after the last row
  report.evalRow = 0;
  summary.height = 150;
  report.summary = &summary;
  EXPECT_EQ(value("pagecount()"), "4");  // (180 + 60 + 150) / 100 + 1
  // A stored page on the last row also replaces the computed count, summary or not.
  viewOf(ROW_CAROL)->page = 6;
  EXPECT_EQ(value("pagecount()"), "6");
  // With no height there is nothing to divide by, so both answer 1, even though the last row still
  // has 6 stored.
  report.clientHeight = 0;
  expectValues({{"page()", ROW_CAROL, "1"}, {"pagecount()", ROW_ALICE, "1"}});
  report.summary = nullptr;
}

TEST_F(EvalRowsTest, PagesWhilePrintingAndInPreview) {
  report.stateFlags |= STATE_PRINTING;
  expectValues({{"page()", ROW_CAROL, "1"}, {"pagecount()", ROW_ALICE, "1"}, {"pagecountacross()", ROW_ALICE, "1"}});
  report.printColumns = 2;
  EXPECT_EQ(value("page()"), "1");
  report.printColumns = 1;
  report.stateFlags &= ~STATE_PRINTING;

  report.stateFlags |= STATE_PRINT_PREVIEW;
  // The margins leave 500 - 50 - 50 = 400 pixels a page. A report 1000 wide needs 2.5 of them,
  // rounded up to 3, and a scroll of 450 lies on the second.
  report.pageWidthPx = 500;
  report.marginLeftPx = 50;
  report.marginRightPx = 50;
  report.reportWidth = 1000;
  report.scrollX = 450;
  expectValues({{"pagecountacross()", ROW_ALICE, "3"}, {"pageacross()", ROW_ALICE, "2"}});
  // With newspaper columns the report is not split across, so the same widths now give one page.
  report.printColumns = 2;
  expectValues({{"pagecountacross()", ROW_ALICE, "1"}, {"pageacross()", ROW_ALICE, "1"}});
  report.stateFlags &= ~STATE_PRINT_PREVIEW;
  expectValues({{"pagecountacross()", ROW_ALICE, "1"}, {"pageacross()", ROW_ALICE, "1"}});
}

TEST_F(EvalRowsTest, RowHeights) {
  detail.height = 80;
  report.detail = &detail;
  // Bob's own height of 33 beats the band's 80, and a row outside the table has no height at all.
  viewOf(ROW_BOB)->viewFlags |= VIEWFLAG_OWN_HEIGHT;
  viewOf(ROW_BOB)->ownHeight = 33;
  expectValues({{"rowheight()", ROW_ALICE, "80"}, {"rowheight()", ROW_BOB, "33"}, {"rowheight()", 9, "null"}});
  // Once the band sizes itself, the height laid out for the row, 60, replaces the band's fixed 80.
  detail.heightAutosize = 1;
  EXPECT_EQ(value("rowheight()"), "60");
  report.detail = nullptr;
}

TEST_F(EvalRowsTest, CrosstabFunctionsOfAReportWithoutGeneratedColumns) {
  // Without generated columns the sum and count are 0, while the average, maximum and minimum have
  // no value to report and are null.
  expectValues({{"crosstabsum(1)", ROW_ALICE, "0"},
             {"crosstabcount(1)", ROW_ALICE, "0"},
             {"crosstabavg(1)", ROW_ALICE, "null"},
             {"crosstabmax(1, 1, 'x')", ROW_ALICE, "null"},
             {"crosstabmin(1)", 99, "null"}});
}

}  // namespace
