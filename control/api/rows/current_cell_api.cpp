// Reading and moving the current cell through the tab-walk list.
#include "control/api/rows/current_cell_api.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/cursor/edit_move.h"
#include "control/notify/row_focus.h"
#include "control/window/catch_frames.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"

namespace {

// Translates between the 1-based row and column of a caller and the table's 0-based current row
// and index into the tab-walk list. With several rows per detail, the table's row is the detail's
// first one and the entry's line within the detail supplies the rest, so both parts have to be
// read or set together. Reading adds the two; setting looks up the entry for the row and column,
// then moves to the detail's first row with that entry.
const ColumnObject* tabEntry(const TableRecord* table, int16_t index) {
  if (table->displayColumns == nullptr || index < 0 || index >= table->displayColumnCount) return nullptr;
  return objectAs<ColumnObject>(table->displayColumns[index]);
}

// The tab-walk entry of `column` that shows row `row` (from 1): in a report
// with several rows per detail the copy for that row's place in its
// detail. -1 when there is none.
int16_t entryFor(const ReportObject* report, const TableRecord* table, int32_t row, int16_t column) {
  const int32_t perDetail = report->rowsPerDetail;
  for (int16_t index = 0; index < table->displayColumnCount; ++index) {
    const ColumnObject* entry = tabEntry(table, index);
    if (entry == nullptr || entry->columnId != column) continue;
    if (perDetail > 1 && entry->rowInDetail != (row - 1) % perDetail) continue;
    return index;
  }
  return -1;
}

// The first row (from 1) of the detail that shows row `row`.
int32_t detailFirstRow(const ReportObject* report, int32_t row) {
  const int32_t perDetail = report->rowsPerDetail;
  // With 3 rows per detail, row 5 gives 4 / 3 * 3 + 1 = 4, the first of rows 4 to 6.
  return perDetail > 1 ? (row - 1) / perDetail * perDetail + 1 : row;
}

}  // namespace

int16_t gfApiGetRowColumn(HWND window, int32_t* row, int16_t* column) {
  ApiCall call(window);
  if (call.status() != 0 || row == nullptr || column == nullptr) return GF_API_BAD_ARGUMENT;
  const TableRecord* table = call.table();
  if (call.nested() || table == nullptr || table->primary.count == 0 || table->displayColumnCount == 0) {
    return GF_API_NO_CELL;
  }
  const ColumnObject* current = table->currentColumn >= 0 ? tabEntry(table, table->currentColumn) : nullptr;
  *row = table->currentRow + (current != nullptr ? current->rowInDetail : 0) + 1;
  *column = current != nullptr ? current->columnId : int16_t{0};
  return 0;
}

int16_t gfApiSetRowColumn(HWND window, int32_t row, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  if (call.nested() || report->processing == PROCESSING_CROSSTAB || table == nullptr) return GF_API_NO_CELL;
  if (row < 1 || row > table->primary.count) return GF_API_BAD_ROW;
  const ColumnObject* first = tabEntry(table, 0);
  // The first tab-walk entry alone decides whether the report counts as editable.
  const bool editable = first != nullptr && first->tabSequence != GF_NO_TAB_STOP;
  int16_t entry = -1;
  if (editable) {
    // Column numbers start at 1, so the highest one accepted is slotCount - 1.
    if (column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
    entry = entryFor(report, table, row, column);
    if (entry < 0 || tabEntry(table, entry)->tabSequence == GF_NO_TAB_STOP) return GF_API_BAD_COLUMN;
  }
  const bool finished = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] {
    if (editable) {
      // The move takes the detail's first row, 0-based; the line within the detail is already
      // settled by `entry`.
      gfEditMoveToCell(report, detailFirstRow(report, row) - 1, entry);
      if (report->window != 0) UpdateWindow(report->window);
    } else if (row - 1 != table->currentRow) {
      gfRowChangeCurrent(report, row - 1, table->currentRow);
    }
  });
  return finished ? int16_t{0} : GF_API_BAD_ROW;
}
