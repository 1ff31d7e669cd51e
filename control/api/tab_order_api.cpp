// Setting a column's tab sequence and keeping the current cell in the walk.
#include "control/api/tab_order_api.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/column_attrs.h"
#include "control/cursor/current_cell.h"
#include "control/view/tab_order.h"
#include "control/window/catch_frames.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// Changes one column object's tab sequence and then repairs what depends on it: the count of tab
// stops, the sorted list in displayColumns and the current cell. The current column is an index
// into that list, so sorting can make it point at another column. The object is therefore
// remembered before the sort and looked up again after it. The count must be right before the cell
// is repaired, because a count of zero means there is no current cell.
int16_t indexOf(const TableRecord* table, const ObjectRecord* object) {
  for (int16_t index = 0; table->displayColumns != nullptr && index < table->displayColumnCount; ++index) {
    if (table->displayColumns[index] == object) return index;
  }
  return -1;
}

// After sorting, a first entry without a tab stop means there is no column to make current.
bool firstEntryTabs(const TableRecord* table) {
  const auto* first = table->displayColumns != nullptr ? objectAs<ColumnObject>(table->displayColumns[0]) : nullptr;
  return first != nullptr && first->tabSequence != GF_NO_TAB_STOP;
}

// Makes the cell of `row` in the first column of the tab order current,
// after clearing the current cell when one is set.
void moveToFirstColumn(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  if (table->currentColumn >= 0) gfSetCurrentCell(report, table->currentRow, -1, 0);
  gfSetCurrentCell(report, row, 0, 0);
}

// Runs after the sort, with `current` being the object that was current before it, or null. The
// cases go in order: no tab stops left, no cell before, the current column taken out, and
// otherwise just a new index for the same column.
void putCurrentCellRight(ReportObject* report, const ObjectRecord* current, bool currentLeft) {
  TableRecord* table = report->table;
  if (table->currentCellColumnCount == 0) {
    if (table->currentColumn >= 0) gfSetCurrentCell(report, table->currentRow, -1, 0);
    table->currentColumn = -1;
    return;
  }
  if (current == nullptr) {
    if (table->primary.count > 0 && firstEntryTabs(table)) moveToFirstColumn(report, 0);
    return;
  }
  if (currentLeft) {
    moveToFirstColumn(report, table->currentRow);
    return;
  }
  // Only the index is corrected, without gfSetCurrentCell, since the cell itself has not moved.
  table->currentColumn = indexOf(table, current);
}

}  // namespace

int16_t gfApiSetTabOrder(HWND window, int16_t column, int16_t sequence, ObjectRecord* object) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (sequence < 0 || call.nested()) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  if (report->processing == PROCESSING_CROSSTAB) return GF_API_BAD_COLUMN;
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  // Callers use 0 for "no tab stop" while the record stores GF_NO_TAB_STOP; the return value is
  // translated back the same way.
  const int16_t wanted = sequence == 0 ? GF_NO_TAB_STOP : sequence;
  auto* shown = objectAs<ColumnObject>(object != nullptr ? object : table->columns[column].object);
  if (shown == nullptr || shown->head.band != report->detail) return 0;
  const int16_t previous = shown->tabSequence;
  const bool caught = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] {
    if (previous == wanted) return;
    // Taken before gfRowSortTabOrder reorders the list that the index refers to.
    const ObjectRecord* current =
        table->currentColumn >= 0 && table->displayColumns != nullptr ? table->displayColumns[table->currentColumn]
                                                                       : nullptr;
    // Going from one sequence to another, such as 5 to 6, leaves the count alone. Equal values
    // have already returned, so at most one of these two lines applies.
    if (wanted == GF_NO_TAB_STOP) --table->currentCellColumnCount;
    if (previous == GF_NO_TAB_STOP) ++table->currentCellColumnCount;
    shown->tabSequence = wanted;
    gfRowSortTabOrder(report);
    putCurrentCellRight(report, current, current == &shown->head && wanted == GF_NO_TAB_STOP);
    // A repaint is asked for only when the column enters or leaves the tab order, not when it
    // changes place in it.
    if (previous == GF_NO_TAB_STOP || wanted == GF_NO_TAB_STOP) gfApiRepaintColumn(ApiRecords{report, table}, column, 1);
  });
  if (!caught) return GF_API_BAD_ROW;
  return previous == GF_NO_TAB_STOP ? 0 : previous;
}

// Sets the sequence and sorts, without the count, current cell and repaint steps of
// gfApiSetTabOrder.
void gfColumnSetTabSequence(ReportObject* report, ObjectRecord* object, int16_t sequence) {
  auto* shown = objectAs<ColumnObject>(object);
  if (shown == nullptr) return;
  shown->tabSequence = sequence == 0 ? GF_NO_TAB_STOP : sequence;
  gfRowSortTabOrder(report);
}
