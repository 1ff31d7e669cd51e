// The preview's paging codes over the page table.
#include "control/preview/preview_paging.h"

#include <algorithm>

#include "control/helpers/report_extent.h"
#include "control/view/scroll_position.h"
#include "control/window/scroll_children.h"
#include "data/recalculation.h"
#include "data/retrieval.h"
#include "data/row_records.h"
#include "model/records/page_layout_fields.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"

namespace {

// Scroll box positions run from 0 to this value, whatever the height of the report.
constexpr int32_t kScrollBoxRange = 10000;

// A stored count of 0 or less acts as 1, so the result can serve as divisor and loop count.
int32_t pagesPerScreen(const ReportObject* report) { return std::max<int32_t>(report->previewPagesPerScreen, 1); }

PageRecord* firstRecord(ReportObject* report) { return report->pageTable; }

// pageTableLast is an index, not a count: nine records give 8. The result is null without a table.
PageRecord* lastRecord(ReportObject* report) {
  return report->pageTable != nullptr ? report->pageTable + std::max(report->layout.pageTableLast, 0) : nullptr;
}

// Index of the last strip, from 0. A sheetCount of 0 or 1 gives 0, and 2 gives 1.
int32_t lastStrip(const PageRecord* page) { return std::max(page->sheetCount, 1) - 1; }

// Screen y of printer-pixel position `y`.
int32_t screenY(const ReportObject* report, int32_t y) { return gfUnitsPrinterToPreviewY(report, y); }

// The offset is measured from scrollY, so scrollY must already hold this page's top. With topY
// 200, strip 1, a printable height of 100, scrollY 200 and equal resolutions it is 300 - 200 =
// 100.
void showStrip(ReportObject* report, const PageRecord* page, int32_t strip) {
  report->previewInPageOffset =
      screenY(report, strip * report->layout.printableHeight + page->topY) - report->scrollY;
  report->previewStrip = strip;
}

// The previous record, shown from its top at its last strip.
void takeBackward(ReportObject* report, PageRecord* page) {
  // Must come before showStrip, which subtracts scrollY.
  report->scrollY = screenY(report, page->topY);
  showStrip(report, page, lastStrip(page));
}

// Returns 0 without a table, without rows or without a view of the last row. The value is in
// screen pixels, like scrollY.
int32_t bottomOfLastRow(const ReportObject* report) {
  const int32_t rows = report->table != nullptr ? report->table->primary.count : 0;
  const RowViewState* view = rows > 0 ? gfLayoutRowView(report, rows - 1) : nullptr;
  return view != nullptr ? view->top + view->height : 0;
}

int32_t pageOfRow(const ReportObject* report, int32_t row) {
  const RowViewState* view = row >= 0 ? gfLayoutRowView(report, row) : nullptr;
  return view != nullptr ? view->page : 0;
}

// One call of the paging codes: the record in hand and the one chosen for
// showing, and the closing steps every code ends with.
class PreviewPager {
 public:
  // Remembers the visible rows as they were before the move, so that close can tell whether they
  // changed; -1 stands in without a table. The scroll extent gives the report width, the page
  // width and the number of page columns for this call.
  explicit PreviewPager(ReportObject* report)
      : report_(report), table_(report->table), inHand_(firstRecord(report)) {
    savedFirst_ = table_ != nullptr ? table_->firstRowOnPage : -1;
    savedLast_ = table_ != nullptr ? table_->lastRowOnPage : -1;
    gfCtlScrollExtent(report, &width_, &pageWidth_, &across_);
  }

  // Each code's method adjusts the offsets and may choose a record; close then applies the choice
  // to the table and report. close also runs for codes answered with 1, which choose nothing.
  int16_t run(int16_t code, int32_t argument) {
    int16_t result = 0;
    switch (code) {
      case 1: lineScroll(SB_LINEUP); break;
      case 2: lineScroll(SB_LINEDOWN); break;
      case 5: toLeft(); break;
      case 6: toFirst(); break;
      case 7: toRight(); break;
      case 8: toLast(); break;
      case 9: pageUp(); break;
      case 10: pageDown(); break;
      case 11: toRow(argument); break;
      default: result = 1; break;
    }
    close();
    return result;
  }

 private:
  // While this flag is set, paging still changes the shown record, but the scroll box stays where
  // it is and the repaints that test the flag are left out.
  bool tipShown() const { return (report_->viewFlags & VIEW_PAGE_TIP) != 0; }
  void invalidate() const { InvalidateRect(report_->window, nullptr, TRUE); }
  void invalidateUnlessTip() const {
    if (!tipShown()) invalidate();
  }
  int32_t firstVisible() const { return table_ != nullptr ? table_->firstRowOnPage : -1; }
  int32_t rowCount() const { return table_ != nullptr ? table_->primary.count : 0; }
  bool fetchMore() const { return table_ != nullptr && (table_->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0; }
  // Keeps the pixel offset and the page column in step: with pages 200 wide, offset 200 is column
  // 1. Without a page width the column is 0.
  void setOffsetX(int32_t x) {
    report_->scrollX = x;
    report_->previewPageColumn = pageWidth_ != 0 ? x / pageWidth_ : 0;
  }
  // A null page, as the step functions return at an end of the table, leaves chosen_ as it was.
  // close then keeps the rows shown, and without a record in hand it leaves the scroll box alone.
  void choose(PageRecord* page) {
    inHand_ = page;
    if (page != nullptr) chosen_ = page;
  }
  // The record now shown: the one at the shown index, the first record
  // before anything is shown.
  PageRecord* shownRecord() {
    if (report_->pageTable == nullptr) return nullptr;
    if (firstVisible() == -1) return firstRecord(report_);
    return report_->pageTable + std::clamp(report_->previewShownPage, 0, std::max(report_->layout.pageTableLast, 0));
  }

  void lineScroll(int code) {
    SendMessage(report_->window, WM_VSCROLL, static_cast<WPARAM>(code), 0);
    invalidate();
  }

  void toLeft() {
    SendMessage(report_->window, WM_HSCROLL, SB_TOP, 0);
    // Set after the message, so offset and column end at 0 whatever the scroll handler left.
    setOffsetX(0);
    invalidate();
  }

  void toFirst() {
    setOffsetX(0);
    report_->previewInPageOffset = 0;
    report_->previewScrollY = 0;
    report_->previewStrip = 0;
    choose(firstRecord(report_));
    invalidate();
  }

  void toRight() {
    SendMessage(report_->window, WM_HSCROLL, SB_BOTTOM, 0);
    // Start of the last page column: two columns of 200 give 200.
    setOffsetX(pageWidth_ * std::max(across_ - 1, 0));
    if (pagesPerScreen(report_) > 1 && report_->pageTable != nullptr) {
      const int32_t index = std::clamp(report_->previewStrip + report_->previewShownBase, 0,
                                       std::max(report_->layout.pageTableLast, 0));
      choose(gfPreviewStepBack(report_, report_->pageTable + index));
    }
    report_->previewInPageOffset = 0;
    invalidate();
  }

  void toLast() {
    setOffsetX(0);
    report_->previewInPageOffset = 0;
    // A first visible row of -1, meaning nothing is shown yet, passes this test; an empty table
    // whose first row is 0 does not.
    if (firstVisible() >= rowCount() || report_->pageTable == nullptr) return;
    PageRecord* page = firstVisible() == -1 ? firstRecord(report_) : lastRecord(report_);
    takeBackward(report_, page);
    if (pagesPerScreen(report_) > 1) page = gfPreviewStepBack(report_, page);
    choose(page);
    invalidate();
  }

  // Goes back by the smallest unit available: first one page column left, then one strip up, then
  // to the previous record. pageDown mirrors this order.
  void pageUp() {
    if (firstVisible() >= rowCount()) return;
    inHand_ = shownRecord();
    if (across_ > 1 && report_->scrollX >= pageWidth_) {
      setOffsetX(report_->scrollX - pageWidth_);
      invalidateUnlessTip();
      return;
    }
    if (firstVisible() == -1 || inHand_ == nullptr) {
      invalidateUnlessTip();
      return;
    }
    const int32_t savedX = report_->scrollX;
    // The previous page is entered at its rightmost column, since paging back reverses the path of
    // pageDown. With two columns of 200 the offset becomes 200.
    if (across_ > 0) setOffsetX((across_ - 1) * pageWidth_);
    if (pagesPerScreen(report_) > 1) {
      choose(gfPreviewStepBack(report_, inHand_));
      return;
    }
    if (inHand_->sheetCount > 1 && report_->previewStrip > 0) {
      showStrip(report_, inHand_, report_->previewStrip - 1);
      invalidateUnlessTip();
    } else if (inHand_ == firstRecord(report_)) {
      report_->previewScrollY = 0;
      setOffsetX(savedX);
    } else {
      PageRecord* previous = inHand_ - 1;
      // Enters the previous page at its last strip, so going back from page 4 to a two-strip page
      // 3 shows its second strip first.
      takeBackward(report_, previous);
      choose(previous);
    }
  }

  void pageDown() {
    if (firstVisible() >= rowCount()) return;
    inHand_ = shownRecord();
    if (report_->pageTable == nullptr && firstVisible() != -1) return;
    // True while more than one page width remains from the current offset. A report 350 wide on
    // pages of 200 moves from 0 to 200; there 150 remains, and the next call goes on to the
    // strips.
    if (across_ > 1 && width_ - report_->scrollX > pageWidth_) {
      setOffsetX(report_->scrollX + pageWidth_);
      invalidateUnlessTip();
      return;
    }
    if (firstVisible() == -1 || inHand_ == nullptr) {
      invalidateUnlessTip();
      return;
    }
    const int32_t savedX = report_->scrollX;
    setOffsetX(0);
    if (pagesPerScreen(report_) > 1) {
      choose(gfPreviewStepForward(report_, inHand_));
      return;
    }
    if (inHand_->sheetCount > 1 && report_->previewStrip < lastStrip(inHand_)) {
      showStrip(report_, inHand_, report_->previewStrip + 1);
      invalidateUnlessTip();
      return;
    }
    // Asks for more rows once the shown page is the last or next to last that has rows: with the
    // last row on page 9, this happens from page 8 on.
    if (fetchMore() && gfPreviewScreenOfPage(report_, pageOfRow(report_, firstVisible())) + 1 >=
                           gfPreviewScreenOfPage(report_, pageOfRow(report_, rowCount() - 1))) {
      tblFetchMoreRows(report_, 0);
    }
    // No page follows, so the column is restored and nothing is chosen, which leaves the view as
    // it was.
    if (inHand_ == lastRecord(report_)) {
      setOffsetX(savedX);
      return;
    }
    PageRecord* next = inHand_ + 1;
    report_->previewInPageOffset = 0;
    report_->previewStrip = 0;
    choose(next);
  }

  void toRow(int32_t argument) {
    report_->previewPageColumn = 0;
    if (firstVisible() == -1) {
      invalidate();
      return;
    }
    // Rows arrive counted from 1 and are used from 0; an argument of 0 or less means the first
    // row.
    int32_t target = std::max(argument - 1, 0);
    while (target >= rowCount() && fetchMore()) {
      const int32_t before = rowCount();
      tblFetchMoreRows(report_, 0);
      // A fetch that adds no row ends the loop, which would otherwise never finish for a row
      // beyond the data.
      if (rowCount() == before) break;
    }
    if (target >= rowCount()) target = rowCount() - 1;
    report_->scrollX = 0;
    report_->previewInPageOffset = 0;
    PageRecord* page = nullptr;
    if (pagesPerScreen(report_) > 1) {
      page = gfRowPageOfRow(report_, target);
    } else if (argument - 1 < rowCount()) {
      for (PageRecord* each = firstRecord(report_); each != nullptr && each <= lastRecord(report_); ++each) {
        if (each->firstRow <= target && target <= each->lastRow) {
          page = each;
          report_->previewStrip = 0;
          break;
        }
      }
    } else if ((page = lastRecord(report_)) != nullptr) {
      takeBackward(report_, page);
    }
    inHand_ = page;
    chosen_ = page;
  }

  // The first and last visible rows are stored here, at the end, because the code methods read the
  // old ones to find their starting point. Without a choice the rows stay unchanged, but the
  // scroll box is still updated from the record in hand.
  void close() {
    if (chosen_ != nullptr && table_ != nullptr) {
      table_->firstRowOnPage = chosen_->firstRow;
      table_->lastRowOnPage = chosen_->lastRow;
      report_->scrollY = screenY(report_, chosen_->topY);
      report_->previewShownPage = chosen_->pageIndex;
      report_->previewShownBase = chosen_->pageNumberBase;
      invalidateUnlessTip();
    }
    if (!tipShown() && inHand_ != nullptr) setScrollBox();
    // Page aggregates depend on the visible rows, so they are recomputed only when either end
    // differs from what the constructor saved.
    if (table_ != nullptr && (table_->firstRowOnPage != savedFirst_ || table_->lastRowOnPage != savedLast_)) {
      tblComputePageAggregates(report_);
    }
  }

  void setScrollBox() {
    const int32_t height = report_->pageHeightPx;
    const int32_t across = across_;
    const int32_t strip = report_->previewStrip;
    const int32_t x = report_->scrollX;
    // Adds up the height in front of the shown part. Two sheets before the page, height 100, one
    // column, one page per screen and strip 1 give 200 + 100 = 300; with a scrollMaxY of 2000 the
    // box goes to 1500.
    int32_t value = inHand_->sheetNumberBase * height * across / pagesPerScreen(report_) + report_->previewScrollY;
    if (strip != 0) value += ((strip - 1) * across + 1) * height;
    if (x != 0 && pageWidth_ != 0) value += (x / pageWidth_) * height;
    int32_t box = 0;
    // Computed in double because the product with 10000 leaves the 32-bit range once the value
    // passes 214748. A scrollMaxY of 0 keeps the box at 0 and avoids the division.
    if (report_->scrollMaxY != 0) box = static_cast<int32_t>(value * static_cast<double>(kScrollBoxRange) / report_->scrollMaxY);
    box = std::clamp(box, 0, kScrollBoxRange);
    const ScrollBarRef bar = gfScrollBarRef(report_, GF_CHILD_VSCROLL, SB_VERT);
    SetScrollPos(bar.window, bar.bar, box, TRUE);
  }

  ReportObject* report_;
  TableRecord* table_;
  PageRecord* inHand_;
  PageRecord* chosen_ = nullptr;
  int32_t savedFirst_;
  int32_t savedLast_;
  int32_t width_ = 0;
  int32_t pageWidth_ = 0;
  int16_t across_ = 1;
};

}  // namespace

// The pager lives for one call; what must last between calls is kept in the report and its table.
int16_t gfPreviewMoveCursor(ReportObject* report, int16_t code, int32_t argument) {
  return PreviewPager(report).run(code, argument);
}

// A strip counts as a step just like a page. With two pages per screen, starting at the first
// strip of a two-strip page, one step takes its second strip and the other the next page.
PageRecord* gfPreviewStepForward(ReportObject* report, PageRecord* page) {
  const int32_t bottom = bottomOfLastRow(report);
  for (int32_t step = 0; page != nullptr && step < pagesPerScreen(report); ++step) {
    if (report->previewStrip >= lastStrip(page)) {
      if (page == lastRecord(report)) return nullptr;
      ++page;
      report->previewInPageOffset = 0;
      report->scrollY = screenY(report, page->topY);
      report->previewStrip = 0;
    } else {
      showStrip(report, page, report->previewStrip + 1);
    }
    // Stops early once the page's top lies below the last row, where there is nothing more to
    // show.
    if (report->scrollY > bottom) break;
  }
  return page;
}

// Each step goes one strip up or, from the top strip, to the previous record at its last strip.
// The shown strip is read from the report, so it must belong to `page` on entry.
PageRecord* gfPreviewStepBack(ReportObject* report, PageRecord* page) {
  for (int32_t step = 0; page != nullptr && step < pagesPerScreen(report); ++step) {
    if (page->sheetCount > 1 && report->previewStrip > 0) {
      showStrip(report, page, report->previewStrip - 1);
    } else if (page == firstRecord(report)) {
      return nullptr;
    } else {
      --page;
      takeBackward(report, page);
    }
  }
  return page;
}

int32_t gfPreviewScreenOfPage(const ReportObject* report, int32_t page) {
  const int32_t perScreen = report->previewPagesPerScreen;
  if (perScreen <= 1) return page;
  // Rounds up: with two per screen, pages 7 and 8 both give 4. The lower limit turns page 0, a row
  // without a view, into screen 1.
  return std::max((page + perScreen - 1) / perScreen, 1);
}

PageRecord* gfRowPageOfRow(ReportObject* report, int32_t row) {
  PageRecord* first = firstRecord(report);
  if (first == nullptr) return nullptr;
  const int32_t last = std::max(report->layout.pageTableLast, 0);
  const int32_t perScreen = pagesPerScreen(report);
  for (int32_t group = 0; group <= last; group += perScreen) {
    for (int32_t index = group; index < group + perScreen && index <= last; ++index) {
      const PageRecord& page = first[index];
      // The last record also accepts a row that no record holds. With nine records and two per
      // screen, row 15 lies in record 7 and returns record 6, the start of its group, while row 99
      // returns record 8.
      if ((page.firstRow <= row && row <= page.lastRow) || index == last) return first + group;
    }
  }
  return first;
}
