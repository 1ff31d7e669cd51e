// Row tops, the row at a position, the visible rows and the page of the view.
#include "control/view/row_geometry.h"

#include <algorithm>

#include "data/groups/group_band_record.h"
#include "data/recalculation.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

int32_t rowCount(const ReportObject* report) { return report->table != nullptr ? report->table->primary.count : 0; }

// Without a detail band the height is 0, so gfVisibleRows tests for that before it divides by it.
int32_t bandHeight(const ReportObject* report) {
  return report->detail != nullptr ? gfUnitsToPixelsY(report, report->detail->height) : 0;
}

// Print preview or printer resolution with a page table to read the rows
// from.
bool paginated(const ReportObject* report) {
  return (report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) != 0 && report->pageTable != nullptr;
}

}  // namespace

int32_t gfRowsPerLine(const ReportObject* report) {
  // The larger of the two counts is taken, not their product: 0 and 3 give 3. The floor of 1 keeps
  // the row estimate in gfVisibleRows above zero when neither is set.
  return std::max<int32_t>({report->rowsPerDetail, report->rowsAcross, 1});
}

bool gfRowsVaryInHeight(const ReportObject* report) { return gfLayoutRowsVaryInHeight(report); }

int32_t gfDetailAreaHeight(const ReportObject* report) {
  return report->layout.detailHeightPerPage > 0 ? report->layout.detailHeightPerPage : report->clientHeight;
}

int32_t gfRowHeight(const ReportObject* report, int32_t row) {
  if (!gfRowsVaryInHeight(report)) return bandHeight(report);
  const RowViewState* view = gfLayoutRowView(report, row);
  return view != nullptr ? view->height : 0;
}

int32_t gfRowTop(const ReportObject* report, int32_t row) {
  const RowViewState* view = gfLayoutRowView(report, row);
  if (view == nullptr) return 0;
  if (report->groups != nullptr && view->groupBands != nullptr && view->groupBands->firstHeader != nullptr) {
    return gfLayoutGroupHeaderY(view);
  }
  return view->top;
}

// A binary search over gfRowTop, so the tops must not decrease from one row to the next. With tops
// 0, 20, 40, 60 and y 50 it probes rows 1, 2 and 3, ends on 3 and steps back to 2.
int32_t gfRowAtVirtualY(const ReportObject* report, int32_t y) {
  const int32_t count = rowCount(report);
  if (count <= 0) return -1;
  y = std::max(y, 0);
  int32_t low = 0;
  int32_t high = count - 1;
  int32_t middle = 0;
  while (low <= high) {
    middle = low + (high - low) / 2;
    const int32_t top = gfRowTop(report, middle);
    if (top > y) {
      high = middle - 1;
    } else if (top == y) {
      break;
    } else {
      low = middle + 1;
    }
  }
  int32_t row = std::min(middle, count - 1);
  // Without an exact match the search ends either on the wanted row or on the one just after it,
  // so one step back is enough.
  if (row > 0 && gfRowTop(report, row) > y) --row;
  // Rows of one line share a top and the search may stop on any of them. With three per line, a
  // stop on row 4 walks back to row 3.
  if (gfRowsPerLine(report) != 1) {
    while (row > 0 && gfRowTop(report, row - 1) == gfRowTop(report, row)) --row;
  }
  return row;
}

void gfVisibleRows(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  // The old range is kept so that the aggregates are computed again only when the range really
  // moved.
  const int32_t oldFirst = table->firstRowOnPage;
  const int32_t oldLast = table->lastRowOnPage;
  const int32_t count = table->primary.count;
  if (count == 0) {
    table->firstRowOnPage = table->lastRowOnPage = -1;
    tblComputePageAggregates(report);
    return;
  }
  if ((report->modeFlags & MODE_NESTED_WITHOUT_WINDOW) != 0) return;
  if (paginated(report)) {
    // A range left at -1 by an empty table is put on row 0 first, because gfRowPageRecord leaves
    // the range as it is when it finds no page.
    if (table->firstRowOnPage == -1) table->firstRowOnPage = table->lastRowOnPage = 0;
    // Called for its side effects: it writes the visible range and may move scrollY.
    gfRowPageRecord(report);
  } else {
    const int32_t first = gfRowAtVirtualY(report, report->scrollY);
    if (first < count) {
      const int32_t band = bandHeight(report);
      const int32_t area = gfDetailAreaHeight(report);
      int32_t last = count - 1;
      // With equal heights the walk below can start near the view instead of at the table's end.
      // With 2 rows per line, area 500, band 100 and first row 4 it starts at 2 * 5 + 4 + 1 = 15,
      // or at the last row if that comes sooner.
      if ((report->layout.flags & PAGEFLAG_OWN_HEIGHTS) == 0 && band != 0) {
        last = static_cast<int32_t>(
            std::min<int64_t>(int64_t{gfRowsPerLine(report)} * (area / band) + first + 1, count - 1));
      }
      const int64_t viewBottom = int64_t{report->scrollY} + area;
      // Walks up until a row ends inside the view. With the view's bottom at 700, a row from 600
      // to 700 counts and one from 601 to 701 does not. The first row stays even when it is too
      // tall to fit.
      while (last > first) {
        // The row's own top is needed here. gfRowTop may return the top of the group headers, and
        // adding the row height to that would not give the row's bottom.
        const RowViewState* view = gfLayoutRowView(report, last);
        const int32_t top = view != nullptr ? view->top : 0;
        if (int64_t{top} + gfRowHeight(report, last) <= viewBottom) break;
        --last;
      }
      table->firstRowOnPage = first;
      table->lastRowOnPage = last;
    } else {
      table->firstRowOnPage = table->lastRowOnPage = count - 1;
    }
  }
  if (table->firstRowOnPage != oldFirst || table->lastRowOnPage != oldLast) tblComputePageAggregates(report);
}

const PageRecord* gfRowPageRecord(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || report->pageTable == nullptr) return nullptr;
  if ((report->stateFlags & STATE_PRINTING) == 0 && report->processing == PROCESSING_COMPOSITE) return nullptr;
  // In preview the vertical position is in the preview's pixels, the page
  // tops in the printer's.
  const bool preview = (report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) == STATE_PRINT_PREVIEW;
  const PageRecord* page =
      preview ? gfLayoutPageAtPreviewY(report, report->scrollY) : gfLayoutPageAtY(report, report->scrollY);
  if (page == nullptr) return nullptr;
  table->firstRowOnPage = page->firstRow;
  table->lastRowOnPage = page->lastRow;
  // A nested child keeps its scroll position and takes over only the page's row range.
  const bool nestedChild = report->nestedLink != nullptr && report->nestedLink->parent != nullptr;
  // A page whose first row lies outside the table leaves scrollY alone, as there is no row to
  // scroll to.
  if (!nestedChild && page->firstRow >= 0 && page->firstRow < table->primary.count) {
    if (const RowViewState* first = gfLayoutRowView(report, page->firstRow)) report->scrollY = first->top;
  }
  return page;
}

void gfRowLayoutHook(ReportObject*) {}
