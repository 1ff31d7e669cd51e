// The print job: set-up, the page, strip, sheet and column loops, and the
// clean-up that runs on every way out.
#include "render/print/print_report.h"

#include <algorithm>
#include <cstring>

#include "data/dbi/dbi_connect.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "format/date_time.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/gdi_cache/paint_select.h"
#include "render/grid/grid_column_table.h"
#include "render/nested_calls.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "render/print/abort_dialog.h"
#include "render/print/page_metrics.h"
#include "render/print/page_range.h"
#include "render/print/print_preview.h"
#include "render/print/print_strings.h"
#include "render/print/printer_dc.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/values/int32_range.h"

namespace {

constexpr int kDocumentNameMax = 31;
constexpr int16_t kGridGap = 2;  // pixels before each grid column, as every grid layout leaves

// The painters keep every side within this many pixels, so no strip past it
// holds anything to print.
constexpr int32_t kWidestPrint = 32767;

// value / divisor rounded up, formed wide so that large extents cannot wrap.
int32_t ceilDiv(int32_t value, int32_t divisor) {
  // A divisor of 0 or less returns the value as it is, so no division by zero can occur.
  // ceilDiv(2500, 1000) is 3499 / 1000, which gives 3.
  return divisor <= 0 ? value : shClampToInt32((int64_t{value} + divisor - 1) / divisor);
}

// Width goes in the low word and height in the high word, with negative sides taken as 0: 800 by
// 600 becomes 600 * 65536 + 800.
int32_t packedSize(int32_t width, int32_t height) {
  return static_cast<int32_t>(MAKELONG(static_cast<WORD>(std::max(width, 0)), static_cast<WORD>(std::max(height, 0))));
}

bool holdsObjects(const BandRecord* band) { return band != nullptr && band->firstObject != nullptr; }

bool hasNested(const ReportObject* report) { return (report->modeFlags & MODE_HAS_NESTED) != 0; }

int32_t rowCount(const ReportObject* report) { return report->table != nullptr ? report->table->primary.count : 0; }

// The screen-related fields a job changes, as the job found them.
struct ScreenFields {
  int32_t scrollX, scrollY, rowInnerOffset, previewScrollY, columnOffsetY, originOffsetX;
  int16_t splitX;
  int32_t detailHeightPerPage, printExtentY, printCurrentStrip;
  int32_t detailHeight;
  // Holds the preview bit alone, so restore() leaves the other state flags as they are at that
  // moment.
  uint32_t previewFlag;

  // The values follow the declaration order of the members. A field added to the struct needs its
  // value at the same position here and a line in restore().
  static ScreenFields of(const ReportObject* report) {
    return {report->scrollX,
            report->scrollY,
            report->rowInnerOffset,
            report->previewScrollY,
            report->columnOffsetY,
            report->originOffsetX,
            report->splitX,
            report->layout.detailHeightPerPage,
            report->printExtentY,
            report->printCurrentStrip,
            report->detail != nullptr ? report->detail->height : 0,
            report->stateFlags & STATE_PRINT_PREVIEW};
  }

  void restore(ReportObject* report) const {
    report->scrollX = scrollX;
    report->scrollY = scrollY;
    report->rowInnerOffset = rowInnerOffset;
    report->previewScrollY = previewScrollY;
    report->columnOffsetY = columnOffsetY;
    report->originOffsetX = originOffsetX;
    report->splitX = splitX;
    report->layout.detailHeightPerPage = detailHeightPerPage;
    report->printExtentY = printExtentY;
    report->printCurrentStrip = printCurrentStrip;
    if (report->detail != nullptr) report->detail->height = detailHeight;
    report->stateFlags = (report->stateFlags & ~STATE_PRINT_PREVIEW) | previewFlag;
  }
};

// The shape of the job's pages: how many, how wide the strips are and how
// far they reach, and the newspaper columns.
struct JobShape {
  int32_t pages = 1;
  int32_t stripWidth = 1;
  // In measureJob() this is one strip width or a whole multiple of it, so the strip loop in
  // printCopy() ends exactly on it.
  int32_t totalWidth = 1;
  int16_t columns = 1;
  int32_t columnWidth = 0;
  int32_t pageHeight = 0;  // D, the detail space of one column
  int32_t detailHeight = 0;  // B
};

// One print job. Everything it takes is given back by finish(), which the
// destructor runs when the job unwinds (the control died under it): then
// only what does not live in the report is touched unless the control is
// still alive.
class PrintJob {
 public:
  // The screen fields and the client size are read here, before openDc() and run() change
  // anything; finish() lays the report out again from both.
  PrintJob(ReportObject* report, HDC callerDc)
      : report_(report), window_(report->window), callerDc_(callerDc), saved_(ScreenFields::of(report)),
        clientSize_(packedSize(report->clientWidth, report->clientHeight)) {}
  ~PrintJob() { finish(); }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // A caller's DC is only borrowed: its state is saved and later restored, and it is not deleted.
  // A DC obtained from gfPrinterDC belongs to the job, and finish() deletes it.
  bool openDc() {
    if (callerDc_ != 0) {
      dc_ = callerDc_;
      savedDcState_ = SaveDC(dc_);
      return true;
    }
    dc_ = gfPrinterDC(report_, 1);
    return dc_ != 0;
  }

  void run(bool showDialog);

  // Gives everything back; a second call does nothing.
  void finish();

 private:
  void takeSnapshot();
  void enterPrinting();
  void layOutForPrinter();
  void measureJob();
  void startDocument();
  void printCopy(int32_t copy);
  bool printPage(int32_t page, int32_t copy);
  void printSheets(int32_t* sheets, int32_t* extraSheets);
  void paintBand(const RECT& band, int32_t top);
  void showProgress(int32_t page, int32_t copy);
  void notify(RenderNotice notice, bool enabled, intptr_t first, intptr_t second = 0);
  // Tells the person that the document could not be written to its port,
  // unless the report shows no message boxes.
  void tellDocumentLost();
  // The flag lives in the report, so gfPrintCancel, a failed Escape and the job's own loops all
  // meet in one place.
  bool aborted() const { return report_->printAbort != 0; }

  ReportObject* report_;
  HWND window_;
  HDC callerDc_;
  HDC dc_ = 0;
  int savedDcState_ = 0;
  // Set only once STARTDOC has succeeded; finish() sends ENDDOC or ABORTDOC for no other job.
  bool documentStarted_ = false;
  bool finished_ = false;
  bool windowWasEnabled_ = false;
  HWND focus_ = 0;
  HBITMAP snapshot_ = 0;
  ScreenFields saved_;
  int32_t clientSize_;
  int32_t printableWidth_ = 0;
  int32_t printableHeight_ = 0;
  // The left margin of the first column. paintBand() shifts the report's marginLeftPx for each
  // newspaper column and puts this value back afterwards.
  int16_t pageLeftMargin_ = 0;
  PaintContext paintContext_{};
  JobShape shape_;
  PageRange range_{0, nullptr};
  int32_t sheetsPrinted_ = 0;
  // First and last row of the page whose aggregates were computed last; paintBand() computes them
  // again only when this pair changes.
  int32_t lastFirstRow_ = -2;
  int32_t lastLastRow_ = -2;
  // The host's answer to the latest notice actually sent. A disabled notice leaves it unchanged,
  // so it means something only directly after an enabled one.
  int32_t lastReply_ = 0;
  // Set when run() starts. Until then the report has not been switched to printing, and finish()
  // must not undo what was never done.
  bool entered_ = false;
};

// Keeps a picture of the client area, no larger than the screen, and hands its handle to the
// report. The job still owns the bitmap, and finish() deletes it.
void PrintJob::takeSnapshot() {
  if (window_ == 0 || !IsWindow(window_)) return;
  // Pending painting is drawn first, otherwise the copy would show stale areas.
  UpdateWindow(window_);
  HDC windowDc = GetDC(window_);
  HDC screen = GetDC(0);
  const int width = std::min<int>(report_->clientWidth, GetDeviceCaps(screen, HORZRES));
  const int height = std::min<int>(report_->clientHeight, GetDeviceCaps(screen, VERTRES));
  ReleaseDC(0, screen);
  if (width > 0 && height > 0) {
    snapshot_ = CreateCompatibleBitmap(windowDc, width, height);
    HDC memory = CreateCompatibleDC(windowDc);
    HGDIOBJ old = SelectObject(memory, snapshot_);
    StretchBlt(memory, 0, 0, width, height, windowDc, 0, 0, width, height, SRCCOPY);
    // The bitmap has to leave the memory DC before it can be selected into another one.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(window_, windowDc);
  report_->windowSnapshot = snapshot_;
}

// Needs an open DC, since the report takes over the printer's resolution here. The GDI caches are
// emptied now and again in finish(), so neither device starts with objects cached for the other.
void PrintJob::enterPrinting() {
  report_->stateFlags |= STATE_PRINTING;
  report_->printCancelled = 0;
  fmtNow(&report_->printStartTime);
  report_->printerDpiX = static_cast<int16_t>(GetDeviceCaps(dc_, LOGPIXELSX));
  report_->printerDpiY = static_cast<int16_t>(GetDeviceCaps(dc_, LOGPIXELSY));
  gfPaintSetMapMode(report_, dc_);
  if (window_ != 0) {
    // Focus and enabled state are noted before the window is disabled, so that finish() can give
    // back the focus and enables only a window the job itself disabled.
    focus_ = GetFocus();
    windowWasEnabled_ = IsWindowEnabled(window_) != FALSE;
    if (windowWasEnabled_) EnableWindow(window_, FALSE);
  }
  gfPaintFreeGdiCache(report_, hasNested(report_) ? 0 : 1);
  gfPaintResetObjectCaches(report_);
}

// Lays the whole report out again for the paper. The scroll offsets go to zero and the preview bit
// is cleared first, then the page metrics supply the margins, and only after them can the client
// size, nested reports, grid columns and report width be worked out.
void PrintJob::layOutForPrinter() {
  printableWidth_ = GetDeviceCaps(dc_, HORZRES);
  printableHeight_ = GetDeviceCaps(dc_, VERTRES);
  paintContext_ = gfPaintNewContext(dc_);
  int escape = DRAWPATTERNRECT;
  // QUERYESCSUPPORT answers above 0 when the driver knows the escape. A report with its own
  // foreground does without pattern rectangles even then.
  paintContext_.usePatternRect =
      report_->foreground == nullptr && Escape(dc_, QUERYESCSUPPORT, sizeof escape, &escape, nullptr) > 0 ? 1 : 0;
  report_->splitX = 0;
  report_->columnOffsetY = 0;
  report_->originOffsetX = 0;
  report_->previewScrollY = 0;
  report_->rowInnerOffset = 0;
  report_->scrollY = 0;
  report_->stateFlags &= ~STATE_PRINT_PREVIEW;

  gfPrintPageMetrics(report_, dc_, printableHeight_, printableWidth_);
  pageLeftMargin_ = report_->marginLeftPx;
  // The right, top and bottom margins are taken off here but the left one is not, which is why
  // measureJob() subtracts marginLeftPx from clientWidth. With 2400 printable pixels and side
  // margins of 100, 2300 is passed and a strip is 2200 wide.
  renderViewCalls().layoutForClientSize(report_, packedSize(printableWidth_ - report_->marginRightPx,
                                            printableHeight_ - report_->marginTopPx - report_->marginBottomPx));
  // Children measure their pages on the printer too, at every level.
  if (hasNested(report_)) forEachObject(report_, nullptr, renderNestedCalls().setPrintLayout, KIND_REPORT);
  if (report_->nestedLink != nullptr) report_->nestedLink->flags |= NESTLINK_NESTED_PRINTING;
  gfLayoutRecalc(report_, dc_);
  // Grid columns are placed again in printer pixels, on the paper's strips.
  if (report_->gridColumns != nullptr) gfGridLayoutColumns(report_, kGridGap);
  if ((report_->layout.flags & PAGEFLAG_NESTED_WIDTHS_STALE) != 0) gfLayoutReportWidth(report_, &paintContext_);
}

// Works in printer pixels, with D the detail space of a page and B the height of the detail band.
// It must run after layOutForPrinter(), whose layout supplies D, the row positions and the
// margins.
void PrintJob::measureJob() {
  const int32_t D = report_->layout.detailHeightPerPage;
  int32_t B = report_->detail != nullptr ? gfUnitsToPixelsY(report_, report_->detail->height) : 0;
  const int32_t rows = rowCount(report_);
  // The extent is summed wide and held to 32 bits at each step: rows and
  // bands of any height give a large extent, never a wrapped one.
  int32_t extent = 0;
  int32_t pages = 0;
  if (rows > 0 && D != 0) {
    // The bottom edge of the last row is the height of all rows together.
    const RowViewState* last = tblOwnViewState(report_->table, report_->table->primary.rows[rows - 1]);
    extent = shAddClamped(last->top, last->height);
    if (hasNested(report_)) {
      // Nested reports have their sheets counted by the layout already. With D 1000, 4 sheets, B
      // 200 and no groups the extent is 3800, which the rounding below brings to 4000.
      pages = report_->layout.lastSheet + 1;
      extent = shClampToInt32(int64_t{D} * pages - (report_->groups == nullptr ? B : 0));
    } else if (holdsObjects(report_->summary)) {
      extent = shAddClamped(extent, gfUnitsToPixelsY(report_, report_->summary->height));
    }
    if (report_->groups != nullptr) {
      if (!hasNested(report_)) extent = shAddClamped(extent, gfLayoutGroupBandsHeight(report_, report_->groups, 0));
      // With groups the extent becomes the top of the last page, not its bottom. For 2500 pixels
      // and D 1000 it is (3 - 1) * 1000 = 2000, and the page count below is (2000 + 1000) / 1000 =
      // 3.
      extent = shClampToInt32((int64_t{ceilDiv(extent, D)} - 1) * D);
      if (B <= D && !hasNested(report_)) pages = shClampToInt32((int64_t{extent} + D) / D);
    } else if (B != 0) {
      // Without groups the extent is rounded up to whole pages: 2500 becomes 3000 when D is 1000.
      extent = shClampToInt32(int64_t{ceilDiv(extent, D)} * D);
    }
  } else {
    // Without rows nothing can run over a page. A B of 0 also makes printSheets() return after one
    // sheet, before it reads the table, which may be null here.
    B = 0;
  }
  // Still 0 when neither the nested layout nor the group branch has settled the count.
  if (pages == 0) {
    if (B > D && report_->processing == PROCESSING_LABEL) {
      pages = report_->layout.pageTableLast + 1;
      // Labels taller than a page are already split up in the page table, so B is lowered to D and
      // printSheets() adds no further sheets for them.
      B = D;
    } else if (B > D) {
      // A detail band taller than the page gets a page of its own, and printSheets() spreads that
      // page over extra sheets. Ten rows at one row per detail give 10 pages, and a summary band
      // with objects and a height adds one more.
      pages = rows / std::max<int32_t>(1, report_->rowsPerDetail);
      if (holdsObjects(report_->summary) && report_->summary->height != 0) ++pages;
    } else if (D != 0) {
      pages = ceilDiv(extent, D);
    }
  }
  report_->printExtentY = extent;
  // An empty report still prints one page.
  shape_.pages = std::max<int32_t>(1, pages);
  shape_.pageHeight = D;
  shape_.detailHeight = B;

  shape_.columns = std::max<int16_t>(1, report_->printColumns);
  if (report_->processing == PROCESSING_LABEL) {
    shape_.stripWidth = std::max<int32_t>(1, report_->clientWidth - report_->marginLeftPx);
    shape_.totalWidth = shape_.stripWidth;
    shape_.columns = 1;
  } else if (shape_.columns > 1) {
    shape_.columnWidth = std::max<int32_t>(1, gfUnitsToPixelsX(report_, report_->printColumnsWidth));
    // With equal strip and total widths the strip loop runs once per page; paintBand() places the
    // columns side by side within that strip.
    shape_.stripWidth = shape_.totalWidth = shape_.columnWidth;
  } else {
    // A strip of no width would never reach the end: one pixel at least.
    shape_.stripWidth = std::max<int32_t>(1, report_->clientWidth - report_->marginLeftPx);
    const int32_t total = std::min(gfUnitsToPixelsX(report_, report_->reportWidth), kWidestPrint);
    // Rounded up to whole strips: a report 5000 pixels wide on strips of 2200 gives 6600, printed
    // at scrollX 0, 2200 and 4400.
    shape_.totalWidth = std::max<int32_t>(1, ceilDiv(total, shape_.stripWidth)) * shape_.stripWidth;
  }
  report_->scrollX = 0;
  if (shape_.columns > 1) {
    // One sheet now holds several columns of D pixels, so the step from page to page grows while
    // shape_.pageHeight stays at one column. With D 1000 and 3 columns, 7 pages become 3 sheets
    // and printCopy() moves on by 3000.
    report_->layout.detailHeightPerPage = D * shape_.columns;
    shape_.pages = std::max<int32_t>(1, ceilDiv(shape_.pages, shape_.columns));
  }
}

void PrintJob::startDocument() {
  // On a caller's DC the document is the caller's to start and end.
  if (callerDc_ != 0) return;
  // The abort procedure has to be in place before STARTDOC, or spooling could not be interrupted
  // through it.
  Escape(dc_, SETABORTPROC, 0, reinterpret_cast<const void*>(&GFPRTABORTPROC), nullptr);
  char name[kDocumentNameMax + 1] = {};
  const char* given = report_->printDocumentName != nullptr && report_->printDocumentName[0] != '\0'
                          ? report_->printDocumentName
                          : "Gridform";
  // The buffer is one byte longer than the limit and filled with zeros, so a name cut at 31
  // characters is still terminated.
  std::strncpy(name, given, kDocumentNameMax);
  if (Escape(dc_, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr) < 0) {
    // The page loops see the flag and print nothing, and finish() sends no ABORTDOC because no
    // document was started.
    report_->printAbort = 1;
  } else {
    documentStarted_ = true;
  }
}

// Reads the port name, so it must be called before the job names are freed. Both texts come from
// the report's heap and are given back once the box closes; a text that could not be made is shown
// as empty.
void PrintJob::tellDocumentLost() {
  if ((report_->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  char* text = shFormatResMessage(report_->heap, report_->allocTag, GF_MSG_PRINT_LOST,
                                  report_->printPortName != nullptr ? report_->printPortName : "");
  char* caption = shFormatResMessage(report_->heap, report_->allocTag, GF_MSG_ERROR_CAPTION);
  const bool ownCaption = report_->messageTitle != nullptr && report_->messageTitle[0] != '\0';
  MessageBox(window_, text != nullptr ? text : "", ownCaption ? report_->messageTitle : caption,
             MB_TASKMODAL | MB_ICONSTOP);
  if (text != nullptr) shPoolFree(report_->heap, text);
  if (caption != nullptr) shPoolFree(report_->heap, caption);
}

// The arguments travel in the report's eventArgs, since notifyParent takes only the report and the
// notice; they must be filled before the call.
void PrintJob::notify(RenderNotice notice, bool enabled, intptr_t first, intptr_t second) {
  if (!enabled) return;
  report_->eventArgs[0] = first;
  report_->eventArgs[1] = second;
  lastReply_ = renderViewCalls().notifyParent(report_, notice);
}

void PrintJob::showProgress(int32_t page, int32_t copy) {
  if (gfPrintAbortDialog() == 0) return;
  // The copy number is shown only for collated printing, because otherwise the pages are gone
  // through just once.
  const bool collated = report_->printCopies > 1 && (report_->modeFlags & MODE_PRINT_COLLATE) != 0;
  char* text = collated ? shFormatResMessage(report_->heap, report_->allocTag, GF_MSG_PRINT_PROGRESS_COPY,
                                             static_cast<long>(page), static_cast<long>(shape_.pages),
                                             static_cast<long>(copy))
                        : shFormatResMessage(report_->heap, report_->allocTag, GF_MSG_PRINT_PROGRESS,
                                             static_cast<long>(page), static_cast<long>(shape_.pages));
  if (text == nullptr) return;
  gfPrintShowProgress(text);
  shPoolFree(report_->heap, text);
}

// Paints one band of the sheet, column by column. `top` is the scroll position of the sheet's
// first column, and column n starts n * D below it. On return scrollY may still stand at a later
// column, so printSheets() resets it after each band.
void PrintJob::paintBand(const RECT& band, int32_t top) {
  const int32_t D = shape_.pageHeight;
  for (int16_t column = 0; column < shape_.columns; ++column) {
    report_->layout.newspaperColumn = static_cast<int16_t>(column + 1);
    RECT clip = band;
    if (shape_.columns > 1) {
      // With a page margin of 100 and columns of 700 pixels the columns start at 100, 800 and
      // 1500.
      report_->marginLeftPx = static_cast<int16_t>(pageLeftMargin_ + column * shape_.columnWidth);
      clip.left = report_->marginLeftPx;
      clip.right = clip.left + shape_.columnWidth;
      if (clip.right > band.right || clip.right <= 0) clip.right = band.right;
      if (clip.left >= clip.right) break;
      report_->scrollY = column * D + top;
      // Past the end of the report this column and those after it have nothing to show.
      if (report_->scrollY > report_->printExtentY) break;
    }
    const int32_t requested = report_->scrollY;
    if (const PageRecord* page = renderViewCalls().scrolledPage(report_)) {
      // A page is often painted in several bands, and its aggregates need computing only when its
      // rows differ from those of the last one.
      if (page->firstRow != lastFirstRow_ || page->lastRow != lastLastRow_) {
        tblComputePageAggregates(report_);
        lastFirstRow_ = page->firstRow;
        lastLastRow_ = page->lastRow;
      }
    }
    // scrolledPage can move scrollY; the offset keeps the difference for the painters. If 2150 was
    // asked for and 2000 is set, it is 150.
    report_->columnOffsetY = requested - report_->scrollY;
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    paintContext_.clipRgn = region;
    paintContext_.updateRgn = region;
    gfPaintReport(report_, &paintContext_);
    // The context lets go of the region before it is deleted, so no dead handle stays in it.
    paintContext_.clipRgn = 0;
    paintContext_.updateRgn = 0;
    DeleteObject(region);
    report_->scrollY = requested;
    report_->columnOffsetY = 0;
    if (!gfPrintPumpMessages(report_, true)) break;
  }
  report_->layout.newspaperColumn = 0;
  report_->marginLeftPx = pageLeftMargin_;
}

// Prints one strip of a page, on more than one sheet when the detail band is taller than the page.
// With B 2500 and D 1000 the inner offset runs through 0, 1000 and 2000, which makes three sheets
// and an extraSheets of 2.
void PrintJob::printSheets(int32_t* sheets, int32_t* extraSheets) {
  report_->rowInnerOffset = 0;
  *extraSheets = 0;
  for (;;) {
    const int32_t top = report_->scrollY;
    RECT band{};
    if (Escape(dc_, NEXTBAND, 0, nullptr, &band) < 0) report_->printAbort = 1;
    // The driver answers NEXTBAND with an empty rectangle when the sheet has no more bands. A
    // failed escape sets the abort flag, which ends the loop as well.
    while (!aborted() && band.right > band.left && band.bottom > band.top) {
      paintBand(band, top);
      if (Escape(dc_, NEXTBAND, 0, nullptr, &band) < 0) report_->printAbort = 1;
      report_->scrollY = top;
    }
    ++*sheets;
    gfPaintSetMapMode(report_, dc_);
    const int16_t patternRect = paintContext_.usePatternRect;
    // Each sheet starts with a fresh mapping mode and context. Only the pattern rectangle choice
    // is carried over, as the driver was asked for it once in layOutForPrinter().
    paintContext_ = gfPaintNewContext(dc_);
    paintContext_.usePatternRect = patternRect;
    if (aborted() || shape_.detailHeight <= shape_.pageHeight || hasNested(report_)) return;
    report_->rowInnerOffset += shape_.pageHeight;
    if (report_->rowInnerOffset > shape_.detailHeight || report_->table->firstRowOnPage < 0) return;
    ++*extraSheets;
  }
}

// Decides whether a page is printed but paints nothing. The range and the odd or even choice are
// tested first, so the host is not asked about pages they rule out.
bool PrintJob::printPage(int32_t page, int32_t copy) {
  report_->printCurrentPage = page;
  if (!gfPageRangeHolds(&range_, page)) return false;
  // 1 keeps the even pages and 2 the odd ones; other values keep both.
  if (report_->printRangeInclude == 1 && page % 2 == 1) return false;
  if (report_->printRangeInclude == 2 && page % 2 == 0) return false;
  if (report_->notifyPrintPage != 0) {
    notify(RenderNotice::PrintPage, true, page, copy);
    // Any answer from the host other than 0 skips this page.
    if (lastReply_ != 0) return false;
  }
  if (!gfPrintPumpMessages(report_, false)) return false;
  showProgress(page, copy);
  return true;
}

void PrintJob::printCopy(int32_t copy) {
  report_->scrollY = 0;
  int32_t extraSheets = 0;
  for (int32_t page = 1; page <= shape_.pages && !aborted(); ++page) {
    if (printPage(page, copy)) {
      report_->scrollX = 0;
      report_->printCurrentStrip = 0;
      // Walks across a report wider than the paper, with scrollY held so that each strip shows the
      // same rows.
      while (report_->scrollX < shape_.totalWidth && !aborted()) {
        printSheets(&sheetsPrinted_, &extraSheets);
        report_->scrollX += shape_.stripWidth;
        ++report_->printCurrentStrip;
      }
    }
    // Steps over the extra sheets too: with 2 of them and 1000 pixels per page the next page
    // starts 3000 further down. The step is also taken after a page that was not printed.
    report_->scrollY += (extraSheets + 1) * report_->layout.detailHeightPerPage;
  }
}

// The order matters: the snapshot is taken while the window still shows the screen layout,
// measuring needs the printer layout, and the PrintStart notice needs the measured page count.
// openDc() must have succeeded before.
void PrintJob::run(bool showDialog) {
  entered_ = true;
  takeSnapshot();
  enterPrinting();
  if (showDialog) {
    char* title = shFormatResMessage(report_->heap, report_->allocTag, GF_MSG_PRINT_TITLE, report_->printDeviceName,
                                     report_->printPortName);
    gfPrintCreateAbortDialog(report_, title);
    if (title != nullptr) shPoolFree(report_->heap, title);
  }
  layOutForPrinter();
  measureJob();
  startDocument();
  notify(RenderNotice::PrintStart, report_->notifyPrintStart != 0, shape_.pages);
  // Parsed after the PrintStart notice, so it works from the report as the host leaves it.
  gfPrintParsePageRange(report_, &range_);
  const bool collated = report_->printCopies > 1 && (report_->modeFlags & MODE_PRINT_COLLATE) != 0;
  if (collated) {
    for (int32_t copy = 1; copy <= report_->printCopies && !aborted(); ++copy) printCopy(copy);
  } else {
    // Uncollated, the pages are gone through once, and the number of copies goes to the host as
    // the second argument of each PrintPage notice.
    printCopy(report_->printCopies);
  }
  // A caller's DC has its own state back before the host hears of the end. Clearing the saved
  // state keeps finish() from restoring it twice.
  if (savedDcState_ != 0) RestoreDC(dc_, savedDcState_);
  savedDcState_ = 0;
  notify(RenderNotice::PrintEnd, report_->notifyPrintEnd != 0, sheetsPrinted_);
  report_->printCurrentPage = 0;
  finish();
}

void PrintJob::finish() {
  if (finished_) return;
  // Set before any work, so that the destructor, or a call arriving while the message box is open,
  // finds nothing left to do.
  finished_ = true;
  const bool alive = gfPaintControlAlive(report_, window_);
  // The report is read only when the control is alive; a dead control counts as an aborted job.
  const bool abortedJob = !alive || report_->printAbort != 0;
  // A document the printer could not finish (a full disk) is lost, and the
  // job with it.
  bool lost = false;
  // Only a failing ENDDOC counts as a loss, not a failing ABORTDOC. A loss therefore implies a
  // living control, and setting printAbort below may touch the report.
  if (documentStarted_) lost = Escape(dc_, abortedJob ? ABORTDOC : ENDDOC, 0, nullptr, nullptr) < 0 && !abortedJob;
  if (lost) report_->printAbort = 1;
  if (savedDcState_ != 0) RestoreDC(dc_, savedDcState_);
  if (dc_ != 0 && callerDc_ == 0) DeleteDC(dc_);
  if (gfPrintAbortDialog() != 0 && IsWindow(gfPrintAbortDialog())) DestroyWindow(gfPrintAbortDialog());
  if (snapshot_ != 0) DeleteObject(snapshot_);
  // Everything above belongs to the job or the system; everything below writes to the report.
  if (!alive || !entered_) return;
  // Must come before gfPrintFreeJobNames, as the message names the port.
  if (lost) tellDocumentLost();

  report_->windowSnapshot = 0;
  gfPaintFreeGdiCache(report_, hasNested(report_) ? 0 : 1);
  gfPaintResetObjectCaches(report_);
  gfPageRangeFree(report_, &range_);
  gfPrintFreeJobNames(report_);
  // Brings back the preview bit and scroll positions before the preview set-up and the screen
  // layout below use them.
  saved_.restore(report_);
  report_->printerDpiX = report_->screenDpiX;
  report_->printerDpiY = report_->screenDpiY;
  report_->marginLeftPx = report_->marginTopPx = report_->marginRightPx = report_->marginBottomPx = 0;
  report_->stateFlags &= ~STATE_PRINTING;
  if (report_->nestedLink != nullptr) report_->nestedLink->flags &= static_cast<uint8_t>(~NESTLINK_NESTED_PRINTING);
  report_->printCancelled = 0;
  report_->printCurrentPage = 0;
  report_->layout.newspaperColumn = 0;
  report_->printStartTime = DateTimeValue{};
  // A previewed report measures its page again: the job left the screen's
  // resolutions and no margins.
  gfPrintPreviewSetup(report_);
  if (hasNested(report_)) {
    int16_t preview = (report_->stateFlags & STATE_PRINT_PREVIEW) != 0 ? 1 : 0;
    forEachObject(report_, &preview, renderNestedCalls().setPreview, KIND_REPORT);
  }

  renderViewCalls().layoutForClientSize(report_, clientSize_);
  if (report_->gridColumns != nullptr) gfGridLayoutColumns(report_, kGridGap);
  if (report_->table != nullptr) renderViewCalls().visibleRows(report_);
  if (window_ != 0) {
    // Enabled before SetFocus, because a disabled window cannot take the focus.
    if (windowWasEnabled_) EnableWindow(window_, TRUE);
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    if (focus_ != 0 && IsWindow(focus_)) SetFocus(focus_);
  }
}

}  // namespace

// Returns 0 for a finished job and -1 when it could not start, was cancelled or lost its document.
// The claim comes first, so a refused call leaves the report alone.
int32_t gfPrintReport(ReportObject* report, uint16_t jobOrFlag, HDC hdc) {
  PrintJobClaim claim(report);
  if (!claim.claimed()) return -1;
  PrintJobAbortScope abortFlag(report);
  bool showDialog = jobOrFlag == 0 && (report->modeFlags & MODE_NO_MESSAGE_BOXES) == 0;
  if (hdc != 0) {
    // A caller's DC is accepted only if it is the one registered under this job number.
    if (gfPrintJobDC(jobOrFlag) != hdc) return -1;
    gfPrintFreeJobNames(report);
    showDialog = false;
  }
  int32_t result = -1;
  {
    PrintJob job(report, hdc);
    if (!job.openDc()) {
      // finish() leaves the report alone for a job that never entered run(), so the names are
      // freed here.
      gfPrintFreeJobNames(report);
      return -1;
    }
    job.run(showDialog);
    // run() has already called finish(), so a document lost at ENDDOC shows in printAbort here.
    result = report->printAbort != 0 ? -1 : 0;
  }
  return result;
}

// Only asks the job to stop: the loops notice the flag at their next check, and finish() then
// aborts the document. Returns -1 when this report is not the one being printed.
int32_t gfPrintCancel(ReportObject* report) {
  if (gfPrintActiveReport() != report || report == nullptr) return -1;
  report->printAbort = 1;
  report->printCancelled = 1;
  return 1;
}
