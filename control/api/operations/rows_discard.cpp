// Throwing a range of rows away without update bookkeeping.
#include <algorithm>
#include <cstring>

#include "composite/nested/nested_rows.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "control/cursor/current_cell.h"
#include "control/notify/row_focus.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/window/control_messages.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "data/sharing/data_sharing.h"
#include "data/sharing/share_access.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/nup_cells.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "render/page_layout/page_layout.h"

namespace {

// Takes a 1-based, inclusive range of rows out of one of a table's buffers and brings the control
// back in step. A control whose table names an owning window hands the call on to the control that
// gfShareDataControl gives. Otherwise the rows are freed and the pointer array is closed up; after
// a change to the primary buffer, groups and computed values are redone, then layout and scroll
// bars, and the current cell is moved last. The current row is read before the removal, because
// its new place is worked out from the old one.
RowBuffer* bufferOf(TableRecord* table, int16_t buffer) {
  switch (buffer) {
    case 0: return &table->primary;
    case 1: return &table->deleted;
    case 2: return &table->filtered;
    default: return nullptr;
  }
}

bool sharesData(const TableRecord* table) { return table->shareList != nullptr || table->owningWindow != 0; }

// The 0-based current row as the rows count it: the table's current row
// plus the current entry's line within the detail.
int32_t currentRealRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  int32_t row = table->currentRow;
  if (table->currentColumn >= 0 && report->processing != PROCESSING_RICH_TEXT) {
    if (const auto* object = objectAs<ColumnObject>(table->displayColumns[table->currentColumn])) {
      row += object->rowInDetail;
    }
  }
  return row;
}

// Makes the cell of real row `row` in the current column current, after
// `oldRow`.
void moveCurrent(ReportObject* report, int32_t row, int32_t oldRow) {
  TableRecord* table = report->table;
  // A target of -1, which arises when the discarded range starts at the first row and holds the
  // current one, becomes row 0.
  row = std::clamp(row, 0, std::max(table->primary.count - 1, 0));
  if (table->primary.count == 0) return;
  if (table->currentColumn < 0 || report->processing == PROCESSING_RICH_TEXT) {
    if (report->processing == PROCESSING_RICH_TEXT) SendMessage(report->window, GFM_SCROLLTOROW, 0, row);
    gfRowChangeCurrent(report, row, oldRow);
    return;
  }
  int32_t realRow = 0;
  int16_t realColumn = 0;
  // The shown column is turned into its real one first, since the new row may sit at another place
  // in its detail and so need another entry.
  gfModelNupToRealCell(report, table->currentRow, table->currentColumn, &realRow, &realColumn);
  int32_t shownRow = row;
  int16_t shownColumn = table->currentColumn;
  // If the row has no cell in that column, the row before it is tried; at row 0 the current cell
  // is left alone.
  if (gfModelRealToNupCell(report, row, realColumn, &shownRow, &shownColumn) == 0) {
    if (row == 0) return;
    gfModelRealToNupCell(report, row - 1, realColumn, &shownRow, &shownColumn);
  }
  gfSetCurrentCell(report, shownRow, shownColumn, 1);
}

}  // namespace

int32_t gfApiRowsDiscard(HWND window, int32_t first, int32_t last, int16_t buffer) {
  ReportObject* found = gfApiControlFromHwnd(window);
  if (found == nullptr || bufferOf(found->table, buffer) == nullptr) return GF_API_BAD_ARGUMENT;
  if (found->table->owningWindow != 0) {
    ReportObject* owner = gfShareDataControl(found);
    return owner != nullptr ? gfApiRowsDiscard(owner->window, first, last, buffer) : GF_API_BAD_ARGUMENT;
  }
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  RowBuffer* rows = bufferOf(table, buffer);
  // A range running past the end is cut to the count, so an empty buffer gives 0 here and is
  // refused.
  last = std::min(last, rows->count);
  if (first < 1 || last < 1 || first > last) return GF_API_BAD_ARGUMENT;
  ++report->dataGeneration;

  const int32_t removed = last - first + 1;
  const bool primary = buffer == 0;
  const bool tracksCurrent = primary && !call.nested();
  const int32_t oldRow = tracksCurrent ? currentRealRow(report) : 0;
  bool moves = false;
  int32_t newRow = oldRow;
  if (tracksCurrent && oldRow >= first - 1) {
    moves = true;
    // Discarding rows 3 to 5, 0-based row 6 lies behind them and becomes 3, while row 3 lies
    // inside and gives way to 1, the row before the range.
    newRow = oldRow > last - 1 ? oldRow - removed : first - 2;
  }

  for (int32_t row = first - 1; row < last; ++row) tblFreeRow(report, rows->rows, row);
  // With 10 rows and 3 to 5 discarded, the 5 pointers from index 5 move to index 2, the count
  // becomes 7 and slots 7 to 9 are zeroed, so that no old pointer stays behind the rows.
  std::memmove(rows->rows + first - 1, rows->rows + last, sizeof(RowRecord*) * (rows->count - last));
  rows->count -= removed;
  std::memset(rows->rows + rows->count, 0, sizeof(RowRecord*) * removed);

  if (!primary) {
    if (sharesData(table)) gfShareRefreshViews(report);
    return 0;
  }
  if (report->groups != nullptr) gfRecomputeGroups(report);
  gfRefreshComputed(report);
  if (call.nested()) {
    gfNestSaveRowState(report);
    return 0;
  }
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  gfVisibleRows(report);  // the scroll bars may have moved the first shown row
  if (sharesData(table)) gfShareRefreshViews(report);
  InvalidateRect(window, nullptr, TRUE);
  if (moves) moveCurrent(report, newRow, oldRow);
  UpdateWindow(window);
  return 0;
}
