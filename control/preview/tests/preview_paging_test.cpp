// Print-preview paging on a live control over a page table of nine pages
// (the third and sixth printed in two strips), with one or two pages per
// screen and one or two page columns across.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/cursor/move_cursor.h"
#include "control/preview/preview_paging.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_position.h"
#include "control/window/scroll_children.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/row_records.h"
#include "model/records/page_layout_fields.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/geometry/object_geometry.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kPages = 9;
constexpr int32_t kPageHeight = 100;
constexpr int32_t kPageWidth = 200;

class PreviewPagingTest : public ControlWindowTest {
 protected:
  // A control in print preview over 18 rows, two to a page; `perScreen`
  // pages side by side and a report `width` pixels wide on pages
  // kPageWidth wide, on a printer of `printerDpi` dots per inch: the rows'
  // tops are scaled from the page tops to the screen's 96, as a preview
  // layout stores them.
  HWND previewControl(int16_t perScreen, int32_t width, int16_t printerDpi = 96) {
    std::string data = "data(";
    for (int row = 0; row < 18; ++row) data += (row == 0 ? "" : ", ") + std::to_string(row + 1);
    HWND window = control(compiled("gridform(processing=0 units=1)\ndetail(height=20)\n"
                                   "table(column=(type=long name=a dbname=\"t.a\"))\n"
                                   "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n" +
                                   data + ")\n"));
    report = recordOf(window);
    gfScrollSetRange(gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT), 10000, FALSE);
    auto* pages = static_cast<PageRecord*>(shPoolAlloc(report->heap, sizeof(PageRecord) * kPages, report->allocTag));
    std::memset(static_cast<void*>(pages), 0, sizeof(PageRecord) * kPages);
    int32_t sheets = 0;
    for (int32_t page = 0; page < kPages; ++page) {
      PageRecord& record = pages[page];
      record.firstRow = 2 * page;
      record.lastRow = 2 * page + 1;
      record.sheetCount = page == 2 || page == 5 ? 2 : 1;
      record.topY = sheets * kPageHeight;
      record.pageIndex = page;
      record.pageNumberBase = record.sheetNumberBase = sheets;
      for (int32_t row = record.firstRow; row <= record.lastRow; ++row) {
        auto* view = const_cast<RowViewState*>(gfLayoutRowView(report, row));
        view->top = (record.topY + (row - record.firstRow) * 50) * 96 / printerDpi;
        view->height = 50 * 96 / printerDpi;
        view->page = page + 1;
      }
      sheets += record.sheetCount;
    }
    report->pageTable = pages;
    report->layout.pageTableLast = kPages - 1;
    report->layout.printableHeight = kPageHeight;
    report->stateFlags |= STATE_PRINT_PREVIEW;
    report->previewPagesPerScreen = perScreen;
    report->screenDpiY = 96;
    report->printerDpiY = printerDpi;
    report->previewZoom = 0;
    report->pageHeightPx = kPageHeight;
    report->pageWidthPx = kPageWidth;
    report->marginLeftPx = report->marginRightPx = 0;
    report->reportWidth = width;
    report->scrollMaxY = 2000;
    report->scrollX = report->scrollY = report->previewScrollY = 0;
    report->table->firstRowOnPage = 0;
    report->table->lastRowOnPage = 1;
    return window;
  }

  struct Step {
    int16_t code;
    int32_t argument;
    int32_t first;  // visible rows afterwards
    int32_t last;
    int32_t strip;
    int32_t offsetX;
  };

  // Runs the steps; each leaves the visible rows as the control's own
  // recount of them finds them.
  void run(HWND window, const Step* steps, size_t count) {
    for (size_t at = 0; at < count; ++at) {
      const Step& step = steps[at];
      EXPECT_EQ(gfMoveCursor(report, step.code, step.argument), 0) << "step " << at;
      gfVisibleRows(report);
      EXPECT_EQ(report->table->firstRowOnPage, step.first) << "step " << at;
      EXPECT_EQ(report->table->lastRowOnPage, step.last) << "step " << at;
      EXPECT_EQ(report->previewStrip, step.strip) << "step " << at;
      EXPECT_EQ(report->scrollX, step.offsetX) << "step " << at;
    }
    (void)window;
  }

  int scrollBox() const {
    const ScrollBarRef bar = gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT);
    return GetScrollPos(bar.window, bar.bar);
  }

  // Whether the window was invalidated since the last settle(), which
  // lets the pending paints run.
  static bool repainted(HWND window) {
    RECT rect{};
    return GetUpdateRect(window, &rect, FALSE) != FALSE;
  }
  static void settle(HWND window) {
    pump();
    ASSERT_FALSE(repainted(window));
  }

  ReportObject* report = nullptr;
};

TEST_F(PreviewPagingTest, OnePagePerScreenStepsPagesAndStrips) {
  HWND window = previewControl(1, 150);
  const Step steps[] = {
      {10, 0, 2, 3, 0, 0},  {10, 0, 4, 5, 0, 0},  {10, 0, 4, 5, 1, 0},  {10, 0, 6, 7, 0, 0},
      {9, 0, 4, 5, 1, 0},   {9, 0, 4, 5, 0, 0},   {9, 0, 2, 3, 0, 0},   {6, 0, 0, 1, 0, 0},
      {8, 0, 16, 17, 0, 0}, {11, 13, 12, 13, 0, 0}, {11, 99, 16, 17, 0, 0},
  };
  run(window, steps, std::size(steps));
  // The strip below the top of page 3 lies one printable height down.
  gfMoveCursor(report, 11, 5);
  gfMoveCursor(report, 10, 0);
  EXPECT_EQ(report->previewStrip, 1);
  EXPECT_EQ(report->previewInPageOffset, kPageHeight);
  EXPECT_EQ(report->previewShownPage, 2);
  // The scroll box: sheets before the page times the page height, plus a
  // page for the strip, over the range.
  EXPECT_EQ(scrollBox(), (2 * kPageHeight + kPageHeight) * 10000 / 2000);
  for (int16_t code : {3, 4, 12, 13}) EXPECT_EQ(gfMoveCursor(report, code, 0), 1) << code;
}

// On a printer of twice the screen's resolution the preview's positions
// are half the page tops, and the pages step as on the screen's own.
TEST_F(PreviewPagingTest, APrinterOfAnotherResolutionStepsTheSamePages) {
  HWND window = previewControl(1, 150, 192);
  const Step steps[] = {
      {10, 0, 2, 3, 0, 0}, {10, 0, 4, 5, 0, 0}, {10, 0, 4, 5, 1, 0}, {10, 0, 6, 7, 0, 0},
      {9, 0, 4, 5, 1, 0},  {9, 0, 4, 5, 0, 0},  {6, 0, 0, 1, 0, 0},  {8, 0, 16, 17, 0, 0},
  };
  run(window, steps, std::size(steps));
  EXPECT_EQ(report->scrollY, 1000 * 96 / 192) << "the last page's top on the screen";
}

TEST_F(PreviewPagingTest, TheEndsOfThePageTableStayPut) {
  HWND window = previewControl(1, 150);
  settle(window);
  report->previewScrollY = 40;
  EXPECT_EQ(gfMoveCursor(report, 9, 0), 0);
  EXPECT_EQ(report->table->firstRowOnPage, 0);
  EXPECT_EQ(report->previewScrollY, 0);
  EXPECT_FALSE(repainted(window));
  gfMoveCursor(report, 8, 0);
  ASSERT_EQ(report->table->firstRowOnPage, 16);
  settle(window);
  EXPECT_EQ(gfMoveCursor(report, 10, 0), 0);
  EXPECT_EQ(report->table->firstRowOnPage, 16);
  EXPECT_EQ(report->previewShownPage, 8);
  EXPECT_FALSE(repainted(window));
}

TEST_F(PreviewPagingTest, TwoPagesPerScreenAdvanceTwoStepsAtATime) {
  HWND window = previewControl(2, 150);
  const Step steps[] = {
      {10, 0, 4, 5, 0, 0},     // pages 1 and 2 stepped over
      {10, 0, 6, 7, 0, 0},     // the third page's second strip counts as a step
      {9, 0, 4, 5, 0, 0},      //
      {11, 13, 12, 13, 0, 0},  // the screen of pages 7 and 8
      {11, 17, 16, 17, 0, 0},  // the last screen holds one page
  };
  run(window, steps, std::size(steps));
  EXPECT_EQ(gfRowPageOfRow(report, 15), report->pageTable + 6);
  EXPECT_EQ(gfRowPageOfRow(report, 99), report->pageTable + 8);
  const struct {
    int16_t perScreen;
    int32_t page;
    int32_t screen;
  } screens[] = {{1, 7, 7}, {2, 7, 4}, {2, 8, 4}, {2, 1, 1}, {3, 0, 1}, {0, 5, 5}};
  for (const auto& c : screens) {
    report->previewPagesPerScreen = c.perScreen;
    EXPECT_EQ(gfPreviewScreenOfPage(report, c.page), c.screen) << c.perScreen << " " << c.page;
  }
}

TEST_F(PreviewPagingTest, AReportTwoPagesWideVisitsBothPageColumns) {
  HWND window = previewControl(1, 350);
  const Step steps[] = {
      {10, 0, 0, 1, 0, kPageWidth},  // the right-hand column of the first page
      {10, 0, 2, 3, 0, 0},           // the next page, left column
      {9, 0, 0, 1, 0, kPageWidth},   // the right-hand column of the previous page
      {9, 0, 0, 1, 0, 0},
      {7, 0, 0, 1, 0, kPageWidth},
      {5, 0, 0, 1, 0, 0},
  };
  run(window, steps, std::size(steps));
  EXPECT_EQ(report->previewPageColumn, 0);
}

TEST_F(PreviewPagingTest, ADraggedThumbNeitherRepaintsNorMovesTheBox) {
  HWND window = previewControl(1, 150);
  gfMoveCursor(report, 10, 0);
  const int box = scrollBox();
  report->viewFlags |= VIEW_PAGE_TIP;
  settle(window);
  gfMoveCursor(report, 10, 0);
  EXPECT_EQ(report->table->firstRowOnPage, 4);
  EXPECT_EQ(scrollBox(), box);
  EXPECT_FALSE(repainted(window));
  report->viewFlags &= static_cast<uint8_t>(~VIEW_PAGE_TIP);
}

}  // namespace
