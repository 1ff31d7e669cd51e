// The layout pass over the primary rows: row tops and heights, group header
// places, page breaks with repeated group headers, rows taller than a page
// spilling over sheets, page numbers restarting at groups, and the page
// table of a print, preview or metafile pass.
#include <algorithm>
#include <climits>
#include <cmath>

#include "data/groups/group_band_record.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/nested_row_state.h"
#include "render/page_layout/nested_pass.h"
#include "render/page_layout/page_layout.h"
#include "render/page_layout/pass_flags.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"

namespace {

int32_t bandPixels(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

// A DC the pass measures autosized rows on when the caller gave none: the
// window's (the screen's without a window), given back when the pass ends.
// In preview the caches made for the screen are dropped on both sides of
// the pass, which measures in printer pixels.
class MeasuringDC {
 public:
  MeasuringDC(ReportObject* report, HDC given, bool needed, bool preview)
      : report_(report), preview_(preview), dc_(given) {
    if (given != 0 || !needed) return;
    if (preview_) gfPaintResetObjectCaches(report_);
    dc_ = GetDC(report_->window);
    owned_ = true;
  }
  ~MeasuringDC() {
    if (!owned_) return;
    ReleaseDC(report_->window, dc_);
    if (preview_) {
      gfPaintFreeGdiCache(report_, 1);
      gfPaintResetObjectCaches(report_);
    }
  }
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  ReportObject* report_;
  bool preview_;
  HDC dc_;
  bool owned_ = false;
};

// What one pass works with, fixed before the first row.
struct PassSettings {
  bool paged;          // page breaks happen
  bool makesPages;     // a page table is built (print, preview, metafile)
  bool spillsSheets;   // rows taller than the page spill over sheets
  bool preview;
  double scale;        // printer pixels to previewed screen pixels
  int32_t pageSpace;   // C
  int32_t rowHeight;   // A before the first row
};

int32_t scaled(const PassSettings& pass, int32_t value) {
  return pass.preview ? static_cast<int32_t>(std::trunc(pass.scale * value)) : value;
}

void prepareGroupSlides(ReportObject* report, GroupRecord* from, bool headers) {
  for (GroupRecord* group = from; group != nullptr; group = group->next) {
    BandRecord* band = headers ? group->header : group->trailer;
    gfLayoutPrepareBandSlide(report, band, 0);
    gfLayoutPrepareBandSlide(report, band, 1);
  }
}

bool summaryHasObjects(const ReportObject* report) {
  return report->summary != nullptr && report->summary->firstObject != nullptr;
}

// A nested child's pass: its start, or null for a report that is no child.
using NestedStart = const NestedPassStart*;

// The running position of a pass.
struct PassState {
  int64_t y = 0;    // next free layout y
  int32_t p = 0;    // position inside the current page
  int32_t sheetsAdded = 0;  // E
  int32_t pageNumber = 1;   // F
  int32_t top = 0;  // a row starting at p <= top is the first on its page
  int32_t sheetOffset = 0;  // sheets before the first page (a nested child's start)
  int32_t summaryLeft = 0;  // summary height the last row did not add
  // A nested child printed in newspaper columns: the 1-based column being
  // filled, where the sheet's columns start (y and in-page position), and
  // the lowest bottom of a column filled before.
  int16_t column = 1;
  int64_t columnTopY = 0;
  int32_t columnTopP = 0;
  int64_t columnBottom = 0;
};

// True for a nested child that fills newspaper columns on each sheet.
bool fillsColumns(const ReportObject* report, NestedStart nested) {
  return nested != nullptr && report->printColumns >= 2 && (report->modeFlags & MODE_HAS_NESTED) == 0;
}

// Tells the nested children of the row being laid out where it stands.
void publishPosition(ReportObject* report, const PassState& state) {
  NestedLink* link = report->nestedLink;
  if (link == nullptr) return;
  link->pageValue = static_cast<int32_t>(std::clamp<int64_t>(state.y, INT32_MIN, INT32_MAX));
  link->pageValue2 = state.p;
}

// Marks the children of the detail band's nested objects of `row` to be
// laid out again, so that the row height that follows measures them where
// the row now stands.
void reloadRowChildren(ReportObject* report, int32_t row) {
  for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
    auto* nested = objectAs<NestedReportObject>(object);
    if (nested == nullptr) continue;
    if (NestedRowState* state = renderNestedCalls().rowState(report, static_cast<int16_t>(nested->number - 1), row, object->band)) {
      state->flags |= NESTSTATE_RELOAD;
    }
    if (object->layout != nullptr) object->layout->cacheFlags &= static_cast<uint16_t>(~LAYOUT_HEIGHT_VALID);
  }
}

// The row height of `row` when the detail band autosizes, raising the tall
// row mark of the screen as the scroll bars ask.
int32_t autosizedRowHeight(ReportObject* report, const PassSettings& pass, HDC dc, int32_t row, RowViewState* view) {
  PageLayout& layout = report->layout;
  const int32_t height = gfLayoutRowHeight(report, row, dc);
  if (height > layout.detailHeightPerPage && (layout.flags & PAGEFLAG_TALL_ROWS) == 0 && !pass.spillsSheets) {
    // The scroll bars find the tall row by its height and mark the report,
    // so that later rows do not ask again.
    view->height = scaled(pass, height);
    renderViewCalls().updateScrollBars(report);
  }
  return height;
}

// Opens the page a break at `row` starts: y moves to the next page top, a
// record is appended (a nested child whose first row breaks below an
// earlier instance moves its first record instead), and a nested child's
// line starts below its own and its ancestors' header bands.
PageRecord* breakPage(ReportObject* report, const PassSettings& pass, PassState& state, PageTableBuilder& pages,
                      int32_t row, NestedStart nested) {
  if (fillsColumns(report, nested) && state.column < report->printColumns) {
    // The next column of the same sheet starts where this one did.
    ++state.column;
    state.columnBottom = std::max(state.columnBottom, state.y);
    state.y = state.columnTopY;
    state.p = state.top = state.columnTopP;
    // The column's page shares the sheet: it is opened on the sheet index
    // before the current one, so that the column before it closes with no
    // sheet of its own and the numbers stay the sheet's.
    PageRecord* page = gfLayoutAppendPage(report, &pages, row, state.sheetsAdded - 1,
                                          static_cast<int32_t>(state.columnTopY - state.columnTopP));
    if (page != nullptr) page->startsAtBreak = 1;
    return page;
  }
  state.column = 1;
  state.y += pass.pageSpace - state.p;
  PageRecord* page = nullptr;
  if (nested != nullptr && row == 0 && nested->earlierAtDepth && pages.count > 0) {
    page = &pages.records[pages.count - 1];
    page->topY = static_cast<int32_t>(state.y);
    ++state.sheetOffset;
  } else {
    page = gfLayoutAppendPage(report, &pages, row, state.sheetsAdded, static_cast<int32_t>(state.y));
    ++state.sheetsAdded;
    if (page != nullptr) page->startsAtBreak = 1;
  }
  state.p = 0;
  state.top = 0;
  if (nested != nullptr) {
    const int32_t lead = nested->ancestorHeaders + nested->headers;
    state.y += lead;
    state.p = lead;
    state.top = lead;
  }
  state.columnTopY = state.y;
  state.columnTopP = state.p;
  return page;
}

// Lays out row `row` with view state `view`, advancing `state`.
void layOutRow(ReportObject* report, const PassSettings& pass, PassState& state, PageTableBuilder& pages,
               HDC dc, int32_t row, int32_t rowCount, int32_t& rowHeight, RowViewState* view, NestedStart nested) {
  PageLayout& layout = report->layout;
  const int32_t pageSpace = pass.pageSpace;
  GroupBandRecord* breaks = view->groupBands;
  GroupRecord* firstHeader = breaks != nullptr ? breaks->firstHeader : nullptr;
  // Above a row go the headers the painter draws there: those of the groups
  // that break at it, from the outermost breaking one inward, at a page top
  // as anywhere else. Reserving every group's header at a page top would
  // leave a blank strip for the headers of groups that do not break.
  const int32_t headers = breaks != nullptr ? gfLayoutGroupBandsHeight(report, firstHeader, 1) : 0;

  // Children measured with the row height see the row where it starts
  // unless a page break moves it.
  PassState published = state;
  published.y += headers;
  published.p += headers;
  publishPosition(report, published);
  const BandRecord* detail = report->detail;
  const bool hasNested = (report->modeFlags & MODE_HAS_NESTED) != 0;
  if (detail->heightAutosize != 0) {
    rowHeight = autosizedRowHeight(report, pass, dc, row, view);
  } else if ((layout.flags & PAGEFLAG_OWN_HEIGHTS) != 0) {
    const bool own = (view->viewFlags & VIEWFLAG_OWN_HEIGHT) != 0;
    rowHeight = gfUnitsToPixelsY(report, own ? view->ownHeight : detail->height);
  }
  if (pass.spillsSheets && !hasNested) gfLayoutCheckBandsFit(report, pageSpace, rowHeight);
  int32_t trailing = row == rowCount - 1 && summaryHasObjects(report) ? bandPixels(report, report->summary) : 0;
  const int32_t summary = trailing;

  int64_t need = int64_t{trailing} + state.p + rowHeight;
  if (nested != nullptr) need += nested->ancestorFooters + nested->footer;
  bool newPageGroup = false;
  if (breaks != nullptr) {
    prepareGroupSlides(report, firstHeader, true);
    prepareGroupSlides(report, breaks->firstTrailer, false);
    trailing += gfLayoutGroupBandsHeight(report, breaks->firstTrailer, 0);
    newPageGroup = firstHeader != nullptr && firstHeader->newPage != 0;
    need += int64_t{trailing} - summary + headers;
  }
  const bool pageBreak = state.p > state.top && pass.paged && (newPageGroup || need > pageSpace);
  const bool resetsCount = firstHeader != nullptr && firstHeader->resetPageCount != 0;

  if (pageBreak) {
    PageRecord* page = breakPage(report, pass, state, pages, row, nested);
    if (breaks != nullptr) view->rowViewField = scaled(pass, static_cast<int32_t>(state.y));
    if (breaks != nullptr && resetsCount) {
      state.pageNumber = 1;
      if (page != nullptr) page->resetPageCount = 1;
    } else {
      ++state.pageNumber;
    }
  } else if (breaks != nullptr) {
    view->rowViewField = scaled(pass, static_cast<int32_t>(state.y));
    if (state.p == 0 && pass.paged && resetsCount) {
      state.pageNumber = 1;
      if (pages.count > 0) pages.records[pages.count - 1].resetPageCount = 1;
    }
  }
  state.y += headers;
  state.p += headers;
  if (!pageBreak && pages.count > 0) pages.records[pages.count - 1].lastRow = row;

  view->top = scaled(pass, static_cast<int32_t>(state.y));
  publishPosition(report, state);
  if (hasNested && detail->heightAutosize != 0 && state.y != published.y) {
    // The break moved the row: its children are measured again where it
    // now stands, or they would print on the page it left.
    reloadRowChildren(report, row);
    rowHeight = autosizedRowHeight(report, pass, dc, row, view);
  }
  if (hasNested) {
    layout.layoutRow = row;
    renderNestedCalls().layoutRow(report, row, pageBreak ? 1 : 0, dc);
  }
  view->height = scaled(pass, rowHeight);
  view->page = pass.makesPages ? state.pageNumber : 0;
  view->sheet = pass.makesPages ? state.sheetsAdded + 1 + state.sheetOffset : 0;

  const int32_t perLine = report->rowsPerDetail;
  const bool lineEnds = perLine <= 1 || (row + 1) % perLine == 0 || breaks != nullptr || row == rowCount - 1;
  const int32_t step = lineEnds ? rowHeight : 0;
  state.y += step;
  state.p += step;
  if (pass.spillsSheets && state.p > pageSpace) {
    state.sheetsAdded += state.p / pageSpace;
    state.p %= pageSpace;
    if (state.p == 0) {
      state.p = pageSpace;
      --state.sheetsAdded;
    }
  }
  state.summaryLeft = breaks != nullptr ? 0 : summary;
  if (breaks != nullptr) {
    state.y += trailing;
    state.p += trailing;
  }
}

// The detail space of one page (C) and the row height before the first row
// (A) for the report's output device. A space below one pixel counts as one.
void choosePageSpace(ReportObject* report, PassSettings& pass, bool printing, bool metafile) {
  PageLayout& layout = report->layout;
  pass.pageSpace = pass.preview ? layout.printableHeight : layout.detailHeightPerPage;
  if (pass.preview) layout.detailHeightPerPage = layout.printableHeight;
  if (metafile) pass.pageSpace = INT32_MAX;
  if (pass.pageSpace < 1) {
    pass.pageSpace = 1;
    if (pass.spillsSheets) report->bandsExceedPage = 1;
  }
  if (printing && !pass.preview) pass.rowHeight = std::min(pass.rowHeight, pass.pageSpace);
  if (!printing && (layout.flags & PAGEFLAG_TALL_ROWS) != 0) pass.pageSpace = std::max(pass.pageSpace, pass.rowHeight);
  if (report->processing == PROCESSING_LABEL) pass.rowHeight = std::min(pass.rowHeight, pass.pageSpace);
}

// The rows of the pass, in the flags the pass measures with; returns the
// total height and leaves the new page records in `pages`.
int64_t layOutRows(ReportObject* report, HDC dc, bool preview, bool metafile, PageTableBuilder& pages,
                   int32_t& sheets) {
  const bool printing = (report->stateFlags & STATE_PRINTING) != 0;
  PassSettings pass{};
  pass.preview = preview;
  pass.spillsSheets = printing || preview;
  pass.makesPages = pass.spillsSheets || metafile;
  pass.rowHeight = bandPixels(report, report->detail);
  report->bandsExceedPage = 0;
  choosePageSpace(report, pass, printing, metafile);

  PassState state;
  NestedPassStart start{};
  NestedStart nested = nullptr;
  if (gfNestIsChild(report)) {
    // A child pages on the sheets of its top while the top prints.
    gfLayoutNestedStart(report, dc, preview, pass.pageSpace, pass.rowHeight, &start);
    nested = &start;
    pass.pageSpace = start.pageSpace;
    pass.rowHeight = printing ? std::min(start.rowHeight, start.pageSpace) : start.rowHeight;
    state.y = start.y;
    state.p = start.p;
    state.top = start.top;
    state.sheetOffset = start.sheetOffset;
    state.columnTopY = start.y;
    state.columnTopP = start.p;
  }
  // One endless page: a metafile never breaks, so y cannot run past it.
  pass.paged = !metafile && (nested != nullptr ? printing : report->groups != nullptr || pass.spillsSheets);

  pass.scale = preview ? gfUnitsPreviewScaleY(report) : 1.0;
  gfLayoutAppendPage(report, &pages, 0, 0, static_cast<int32_t>(state.y - state.p));

  TableRecord* table = report->table;
  int32_t rowHeight = pass.rowHeight;
  int32_t rowCount = table->primary.count;
  if (nested != nullptr && report->processing == PROCESSING_AVAILABLE_WIDTH) rowCount = 1;
  for (int32_t row = 0; row < rowCount; ++row) {
    RowViewState* view = tblOwnViewState(table, table->primary.rows[row]);
    if (view != nullptr) layOutRow(report, pass, state, pages, dc, row, rowCount, rowHeight, view, nested);
  }
  sheets = state.sheetsAdded;
  if (nested != nullptr) {
    return gfLayoutNestedFinish(report, start, std::max(state.y, state.columnBottom), state.p, state.summaryLeft);
  }
  return state.y;
}

// Puts the new page table in place of the old one.
void storePageTable(ReportObject* report, PageTableBuilder& pages, int32_t sheets) {
  if (pages.count == 0) return;
  gfLayoutClosePage(&pages, sheets);
  shPoolFree(report->heap, report->pageTable);
  report->pageTable = pages.records;
  report->layout.pageTableLast = pages.count - 1;
  report->layout.lastSheet = sheets;
}

void fitWidthToPage(ReportObject* report) {
  int32_t pixels;
  if ((report->stateFlags & STATE_PRINTING) != 0) {
    pixels = report->clientWidth - report->marginLeftPx;
  } else if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    pixels = report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
  } else if (report->clientWidth > 0) {
    pixels = report->clientWidth;
  } else {
    return;
  }
  report->reportWidth = gfUnitsFromPixelsX(report, pixels);
}

int32_t toLayoutHeight(int64_t y) { return static_cast<int32_t>(std::clamp<int64_t>(y, 0, INT32_MAX)); }

}  // namespace

int32_t gfLayoutRecalc(ReportObject* report, HDC hdc) {
  PageLayout& layout = report->layout;
  const bool nestedChild = gfNestIsChild(report);
  if ((report->stateFlags & STATE_PRINTING) == 0 && !nestedChild) {
    if ((layout.flags & PAGEFLAG_SUSPENDED) != 0) {
      layout.flags |= PAGEFLAG_PENDING;
      layout.layoutHeight = 0;
      return 0;
    }
    layout.flags &= static_cast<uint16_t>(~PAGEFLAG_PENDING);
  }
  if (!nestedChild) layout.layoutHeight = 0;
  TableRecord* table = report->table;
  if (table == nullptr || table->primary.count == 0 || report->detail == nullptr) return 0;

  // A child in a previewed top pages on the previewed sheets as it will
  // print, as its top does.
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  const bool metafile = (layout.flags & PAGEFLAG_METAFILE) != 0;
  const int32_t detailSpaceOnEntry = layout.detailHeightPerPage;
  PageTableBuilder pages{};
  int32_t sheets = 0;
  int64_t height;
  {
    MeasuringDC measuring(report, hdc, report->detail->heightAutosize != 0, preview);
    // A preview measures rows as they will print.
    ReportFlagsSwap measureAsPrinted(report, preview ? STATE_PRINTING : 0, preview ? STATE_PRINT_PREVIEW : 0);
    if (preview && !nestedChild) gfLayoutPreviewBandRects(report);
    height = layOutRows(report, measuring.dc(), preview, metafile, pages, sheets);
  }
  layout.detailHeightPerPage = detailSpaceOnEntry;
  storePageTable(report, pages, sheets);
  if ((report->modeFlags & MODE_HAS_NESTED) != 0) layout.flags |= PAGEFLAG_NESTED_WIDTHS_STALE;
  if (report->processing == PROCESSING_AVAILABLE_WIDTH) fitWidthToPage(report);
  const int32_t total = toLayoutHeight(height);
  if (!nestedChild) layout.layoutHeight = total;
  return total;
}
