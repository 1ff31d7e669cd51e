// Page layout over pixel-unit reports with fixed heights: page breaks and
// the page table while printing, rows taller than a page spilling over
// sheets, groups that start pages and restart the page count, the header
// room at a page top, rows side by side, preview scaling with the flags put back, the summary counted in
// the last row's break, and a detail space of no pixels.
#include "render/page_layout/page_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "control/events/band_regions.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/page_layout/pass_flags.h"
#include "render/pagination.h"
#include "render/tests/layout_rows.h"

namespace {

class PageLayoutTest : public LayoutRowsTest {
 protected:
  // Lays `report` out as a print job with `space` pixels of detail space.
  int32_t printed(ReportObject* report, int32_t space) {
    report->stateFlags |= STATE_PRINTING;
    report->layout.detailHeightPerPage = space;
    return gfLayoutRecalc(report, 0);
  }

  std::vector<int> firstRows(const ReportObject* report) {
    std::vector<int> rows;
    for (const PageRecord& page : pages(report)) rows.push_back(page.firstRow);
    return rows;
  }

  std::vector<int> pageNumbers(ReportObject* report) {
    std::vector<int> numbers;
    for (int row = 0; row < report->table->primary.count; ++row) numbers.push_back(view(report, row)->page);
    return numbers;
  }
};

TEST_F(PageLayoutTest, ThreeRowsOfFortyOnPagesOfAHundred) {
  ReportObject* report = withRows("detail(height=40)", {1, 2, 3});
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(printed(report, 100), 140);
  EXPECT_EQ(report->layout.layoutHeight, 140);
  const std::vector<PageRecord> table = pages(report);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].firstRow, 0);
  EXPECT_EQ(table[0].lastRow, 1);
  EXPECT_EQ(table[1].firstRow, 2);
  EXPECT_EQ(table[1].topY, 100);  // the 20 pixels left on the first page are skipped
  EXPECT_EQ(table[1].startsAtBreak, 1);
  EXPECT_EQ(table[1].pageNumberBase, 1);
  EXPECT_EQ(table[1].sheetNumberBase, 1);
  EXPECT_EQ(report->layout.lastSheet, 1);
  EXPECT_EQ(view(report, 2)->top, 100);
  EXPECT_EQ(pageNumbers(report), (std::vector<int>{1, 1, 2}));
  // The page functions read the page table.
  EXPECT_EQ(gfPaginationRowPage(report, 2), 1);
  EXPECT_EQ(gfPaginationPageCount(report), 2);
}

TEST_F(PageLayoutTest, ARowTallerThanThePageSpillsOverSheets) {
  ReportObject* report = withRows("detail(height=40)", {1, 2, 3, 4});
  ASSERT_NE(report, nullptr);
  report->layout.flags |= PAGEFLAG_OWN_HEIGHTS;
  view(report, 0)->viewFlags |= VIEWFLAG_OWN_HEIGHT;
  view(report, 0)->ownHeight = 250;
  printed(report, 100);
  const std::vector<PageRecord> table = pages(report);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].sheetCount, 3);
  EXPECT_EQ(view(report, 0)->height, 250);
  EXPECT_EQ(view(report, 1)->top, 250);  // 50 pixels into the third sheet
  EXPECT_EQ(table[1].firstRow, 2);
  EXPECT_EQ(table[1].sheetNumberBase, 3);
  EXPECT_EQ(report->layout.lastSheet, 3);
  std::vector<int> sheets;
  for (int row = 0; row < 4; ++row) sheets.push_back(view(report, row)->sheet);
  EXPECT_EQ(sheets, (std::vector<int>{1, 3, 4, 4})) << "the second row starts on the tall row's last sheet";
}

TEST_F(PageLayoutTest, WithoutItsOwnHeightADetailTallerThanThePageIsCutToIt) {
  ReportObject* report = withRows("detail(height=250)", {1, 2});
  ASSERT_NE(report, nullptr);
  printed(report, 100);
  EXPECT_EQ(view(report, 0)->height, 100);
  EXPECT_EQ(view(report, 1)->top, 100);
  EXPECT_EQ(firstRows(report), (std::vector<int>{0, 1}));
}

TEST_F(PageLayoutTest, GroupsStartPagesAndRestartThePageCount) {
  struct Case {
    const char* group;
    std::vector<int> firstRows;
    std::vector<int> pageNumbers;
    std::vector<int> numberBases;
  } cases[] = {
      {"group(level=1 by=(1) header.height=10 newpage=yes)", {0, 2, 4}, {1, 1, 2, 2, 3}, {0, 1, 2}},
      {"group(level=1 by=(1) header.height=10 newpage=yes resetpagecount=yes)",
       {0, 2, 4}, {1, 1, 1, 1, 2}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    ReportObject* report = withRows("detail(height=40)", {1, 1, 2, 2, 2}, c.group);
    ASSERT_NE(report, nullptr);
    printed(report, 100);
    EXPECT_EQ(firstRows(report), c.firstRows) << c.group;
    EXPECT_EQ(pageNumbers(report), c.pageNumbers) << c.group;
    std::vector<int> bases;
    for (const PageRecord& page : pages(report)) bases.push_back(page.pageNumberBase);
    EXPECT_EQ(bases, c.numberBases) << c.group;
    // The second group's headers start where its page starts.
    EXPECT_EQ(gfLayoutGroupHeaderY(view(report, 2)), 100) << c.group;
    EXPECT_EQ(view(report, 2)->top, 110) << c.group;
  }
}

// A page that starts inside a group shows no header above its first row
// (the painter draws the headers of the groups that break there), so no
// space is kept for one; where a group breaks at a page top, its header is.
TEST_F(PageLayoutTest, APageTopKeepsRoomOnlyForTheHeadersOfGroupsThatBreakThere) {
  ReportObject* report = withRows("detail(height=40)", {1, 1, 1, 1, 2}, "group(level=1 by=(1) header.height=30)");
  ASSERT_NE(report, nullptr);
  printed(report, 100);
  EXPECT_EQ(firstRows(report), (std::vector<int>{0, 1, 3, 4}));
  std::vector<int> tops;
  for (int row = 0; row < 5; ++row) tops.push_back(view(report, row)->top);
  EXPECT_EQ(tops, (std::vector<int>{30, 100, 140, 200, 330})) << "the second and third pages start with their rows";
  EXPECT_EQ(gfLayoutGroupHeaderY(view(report, 4)), 300) << "the fourth page starts with the second group's header";
}

TEST_F(PageLayoutTest, RowsSideBySideShareALineAndTheLastRowAdvances) {
  ReportObject* report = withRows("detail(height=40)", {1, 2, 3, 4, 5, 6, 7});
  ASSERT_NE(report, nullptr);
  report->rowsPerDetail = 3;
  report->layout.detailHeightPerPage = 1000;
  EXPECT_EQ(gfLayoutRecalc(report, 0), 120);
  std::vector<int> tops;
  for (int row = 0; row < 7; ++row) tops.push_back(view(report, row)->top);
  EXPECT_EQ(tops, (std::vector<int>{0, 0, 0, 40, 40, 40, 80}));
  EXPECT_EQ(report->pageTable, nullptr);  // the screen makes no pages
}

TEST_F(PageLayoutTest, PreviewScalesPrinterPixelsAndPutsTheFlagsBack) {
  ReportObject* report = withRows("detail(height=40)", {1, 2, 3});
  ASSERT_NE(report, nullptr);
  report->printerDpiY = 192;
  report->previewZoom = 50;
  report->stateFlags |= STATE_PRINT_PREVIEW;
  report->layout.printableHeight = 400;
  report->layout.detailHeightPerPage = 77;
  gfLayoutRecalc(report, 0);
  // 80 printer pixels a row, a quarter of that on the zoomed screen.
  EXPECT_EQ(view(report, 1)->top, 20);
  EXPECT_EQ(view(report, 2)->top, 40);
  EXPECT_EQ(view(report, 2)->height, 20);
  EXPECT_EQ(pages(report).size(), 1u);
  EXPECT_NE(report->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_EQ(report->stateFlags & STATE_PRINTING, 0u);
  EXPECT_EQ(report->layout.detailHeightPerPage, 77);
  EXPECT_NE(report->detail->clipRegion, 0);  // the preview placed its bands
  gfWinFreeBandRegions(report);
}

TEST_F(PageLayoutTest, AMetafileIsOneEndlessPageAndTheScreenMakesNoPages) {
  ReportObject* report =
      withRows("detail(height=40)", {1, 2, 3}, "group(level=1 by=(1) header.height=10 newpage=yes)");
  ASSERT_NE(report, nullptr);
  report->layout.flags |= PAGEFLAG_METAFILE;
  // Three groups that each ask for a new page still share the one page.
  EXPECT_EQ(gfLayoutRecalc(report, 0), 150);
  EXPECT_EQ(firstRows(report), (std::vector<int>{0}));
  EXPECT_EQ(view(report, 2)->top, 110);

  ReportObject* screen = withRows("detail(height=40)", {1, 2, 3}, "group(level=1 by=(1) header.height=10 newpage=yes)");
  ASSERT_NE(screen, nullptr);
  screen->layout.detailHeightPerPage = 400;
  gfLayoutRecalc(screen, 0);
  EXPECT_EQ(screen->pageTable, nullptr);
  EXPECT_EQ(view(screen, 1)->top, 410);  // on the screen a new group still starts a new window page
  EXPECT_EQ(view(screen, 1)->page, 0);
}

TEST_F(PageLayoutTest, TheSummaryCountsInTheLastRowsBreak) {
  struct Case {
    const char* summary;
    std::vector<int> firstRows;
  } cases[] = {
      {"summary(height=30)\r\ntext(name=total band=summary x=\"0\" y=\"0\" width=\"50\" height=\"20\" text=\"t\")",
       {0, 1}},
      {"summary(height=30)", {0}},  // a summary without objects takes no room
  };
  for (const Case& c : cases) {
    ReportObject* report = withRows(std::string("detail(height=40)\r\n") + c.summary, {1, 2});
    ASSERT_NE(report, nullptr);
    printed(report, 100);
    EXPECT_EQ(firstRows(report), c.firstRows) << c.summary;
  }
}

TEST_F(PageLayoutTest, ADetailSpaceOfNoPixelsCountsAsOneAndReportsTheBands) {
  ReportObject* report = withRows("header(height=50)\r\ndetail(height=40)", {1, 2, 3});
  ASSERT_NE(report, nullptr);
  printed(report, 0);
  EXPECT_EQ(report->bandsExceedPage, 1);
  EXPECT_EQ(firstRows(report), (std::vector<int>{0, 1, 2}));
  // The next layout that fits clears the mark.
  printed(report, 100);
  EXPECT_EQ(report->bandsExceedPage, 0);
}

TEST_F(PageLayoutTest, SuspendedLayoutOnlyMarksItPendingUnlessPrinting) {
  ReportObject* report = withRows("detail(height=40)", {1, 2});
  ASSERT_NE(report, nullptr);
  report->layout.flags |= PAGEFLAG_SUSPENDED;
  report->layout.detailHeightPerPage = 100;
  EXPECT_EQ(gfLayoutRecalc(report, 0), 0);
  EXPECT_NE(report->layout.flags & PAGEFLAG_PENDING, 0);
  EXPECT_EQ(printed(report, 100), 80);
}

TEST_F(PageLayoutTest, AReportWithoutRowsKeepsItsPageTable) {
  ReportObject* report = withRows("detail(height=40)", {1, 2, 3});
  ASSERT_NE(report, nullptr);
  printed(report, 100);
  const PageRecord* table = report->pageTable;
  report->table->primary.count = 0;
  EXPECT_EQ(gfLayoutRecalc(report, 0), 0);
  EXPECT_EQ(report->pageTable, table);
}

TEST_F(PageLayoutTest, SwappedFlagsComeBackWhenThePassUnwinds) {
  ReportObject* report = withRows("detail(height=40)", {1});
  ASSERT_NE(report, nullptr);
  report->stateFlags |= STATE_PRINT_PREVIEW;
  try {
    ReportFlagsSwap swap(report, STATE_PRINTING, STATE_PRINT_PREVIEW);
    EXPECT_EQ(report->stateFlags & STATE_PRINT_PREVIEW, 0u);
    throw std::runtime_error("unwind");
  } catch (const std::runtime_error&) {
  }
  EXPECT_NE(report->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_EQ(report->stateFlags & STATE_PRINTING, 0u);
}

}  // namespace
