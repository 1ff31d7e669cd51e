// Visible rows, the current cell and the vertical scroll bar of a control.
#include "control/row_view.h"

#include <algorithm>

#include "composite/nested_link.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"

namespace {

constexpr int kScrollRange = 10000;

// The row must lie inside the primary buffer, since nothing is checked here. The view entry can be
// null, so callers test the result.
const RowViewState* viewState(const TableRecord* table, int32_t row) {
  return table->primary.rows[row]->status->views[table->viewIndex];
}

// The bottom of the last row in the control's view, pixels.
int32_t rowsHeight(const TableRecord* table) {
  if (table->primary.count == 0) return 0;
  const RowViewState* last = viewState(table, table->primary.count - 1);
  // Tops ascend, so the bottom of the last row is the height of all of them.
  return last != nullptr ? last->top + last->height : 0;
}

// The height of the detail area the rows are shown in: the detail space the
// client-size layout gave, else the whole client area.
int32_t detailAreaHeight(const ReportObject* report) {
  return report->layout.detailHeightPerPage > 0 ? report->layout.detailHeightPerPage : report->clientHeight;
}

bool paginated(const ReportObject* report) {
  return (report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) != 0 && report->pageTable != nullptr;
}

// True when some row is taller than the detail area.
bool hasTallRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  const int32_t area = detailAreaHeight(report);
  for (int32_t row = 0; row < table->primary.count; ++row) {
    const RowViewState* state = viewState(table, row);
    if (state != nullptr && state->height > area) return true;
  }
  return false;
}

}  // namespace

const PageRecord* gfRowPageRecord(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return nullptr;
  // The page is looked up from the scroll position, so that must be set before the call.
  const PageRecord* page = gfLayoutPageAtY(report, report->scrollY);
  if (page == nullptr) return nullptr;
  table->firstRowOnPage = page->firstRow;
  table->lastRowOnPage = page->lastRow;
  const bool nestedChild = report->nestedLink != nullptr && report->nestedLink->parent != nullptr;
  if (!nestedChild && page->firstRow < table->primary.count) {
    // Snapping to the page's first row keeps the scroll position on a page start. A nested child
    // keeps its own position.
    const RowViewState* first = viewState(table, page->firstRow);
    if (first != nullptr) report->scrollY = first->top;
  }
  return page;
}

// Depends on current row tops and scroll position, so it has to run again after either changes.
void gfVisibleRows(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  if (paginated(report)) {
    gfRowPageRecord(report);
    return;
  }
  int32_t viewTop = report->scrollY;
  int32_t viewBottom = viewTop + detailAreaHeight(report);
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    const RowViewState* state = viewState(table, row);
    // A row ending exactly at the view's top is not visible. With 20-pixel rows, scroll position
    // 30 and an area of 50, the view spans 30 to 80: row 0 ends at 20 and is skipped, and rows 1
    // to 3 are kept.
    if (state == nullptr || state->top + state->height <= viewTop) continue;
    // Stopping here relies on tops that ascend with the row index; in the same example row 4
    // starts at 80 and ends the scan.
    if (state->top >= viewBottom) break;
    if (first < 0) first = row;
    last = row;
  }
  table->firstRowOnPage = first;
  table->lastRowOnPage = last;
}

// Stores the cell without a range check, a repaint or a notification, so callers pass a valid cell
// or -1, -1.
void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t column, int /*flag*/) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  table->currentRow = row;
  table->currentColumn = column;
}

void gfUpdateScrollBars(ReportObject* report) {
  if (report->table == nullptr) return;
  if (hasTallRow(report)) {
    report->layout.flags |= PAGEFLAG_TALL_ROWS;
  } else {
    // The complement is computed as an int, and the cast brings it back to the width of the flags.
    report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_TALL_ROWS);
  }
  int32_t maximum = std::max(0, rowsHeight(report->table) - detailAreaHeight(report));
  report->scrollMaxY = maximum;
  // Rows may have gone since the last call, so the old position can exceed the new maximum. A
  // caller that sees it change must recompute the visible rows.
  report->scrollY = std::clamp(report->scrollY, 0, maximum);
  if (report->window == 0) return;
  // Scales pixels to the bar's fixed range: position 100 of a maximum 400 gives 2500. The 64-bit
  // product avoids overflow on long reports, and a zero maximum would otherwise divide by zero.
  int position = maximum == 0 ? 0 : static_cast<int>(int64_t{report->scrollY} * kScrollRange / maximum);
  // The range is set first without a redraw, so the bar is drawn once, with the position.
  SetScrollRange(report->window, SB_VERT, 0, kScrollRange, FALSE);
  SetScrollPos(report->window, SB_VERT, position, TRUE);
}
