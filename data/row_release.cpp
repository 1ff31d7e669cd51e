// Deleting and freeing rows, and freeing table definitions.
#include "data/row_release.h"

#include <algorithm>

#include "composite/code_table.h"
#include "composite/nested/nested_rows.h"
#include "control/cursor/current_cell.h"
#include "control/view/row_geometry.h"
#include "data/graph_layer.h"
#include "data/nested_rows_release.h"
#include "data/row_buffers.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "data/sharing/data_sharing.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/user/paint/paint.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Takes rows out of a table and returns their memory, from one row's saved originals up to the
// whole table definition. A row is taken apart from the outside in: view states with their group
// values, then saved originals, then values, then the record, because each stage is reached
// through memory that a later stage frees. Bulk freeing runs through the same single-row path. How
// a value is freed depends on its column's type, so the table definition has to outlive its rows.
constexpr uint8_t kNestedRetrievalEnded = 0x10;  // NestedLink::flags
constexpr uint8_t kTableRetrievalEnded = 0x10;   // TableRecord::flags

// Frees every row of `buffer`, then its array; the buffer ends empty.
void freeBufferRows(ReportObject* report, RowBuffer* buffer) {
  // tblFreeRow leaves each slot pointing to a freed row, which is harmless here because the array
  // itself goes next.
  for (int32_t row = 0; row < buffer->count; ++row) tblFreeRow(report, buffer->rows, row);
  shPoolFree(report->heap, buffer->rows);
  buffer->rows = nullptr;
  buffer->count = 0;
  buffer->capacity = 0;
}

// Releases, frees and nulls every OLE and blob item of a row.
void dropRowItems(ReportObject* report, RowRecord* row) {
  const TableRecord* table = report->table;
  // Columns start at 1, since slot 0 of a row holds the pointer to its status.
  for (int16_t column = 1; column < table->slotCount; ++column) {
    if (!rowTypeHoldsItem(table->columns[column].type)) continue;
    void*& slot = rowSlot(row, column);
    tblFreeValue(report, column, slot);
    // The row lives on in the delete buffer, so the slot must be null; a later tblFreeRow would
    // otherwise release the same item twice.
    slot = nullptr;
  }
}

// Closes the gap left by primary row `row`, telling each moved row's items
// their new index.
void closePrimaryGap(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  RowBuffer* primary = &table->primary;
  // Copying forwards is correct for this overlap because the target starts before the source. With
  // 5 rows and row 1 taken out, rows 2 to 4 land in 1 to 3, slot 4 is nulled and the count becomes
  // 4.
  std::copy(primary->rows + row + 1, primary->rows + primary->count, primary->rows + row);
  primary->rows[--primary->count] = nullptr;
  if (table->blobColumnCount == 0) return;
  for (int32_t moved = row; moved < primary->count; ++moved) {
    for (int16_t column = 1; column < table->slotCount; ++column) {
      if (!rowTypeHoldsItem(table->columns[column].type)) continue;
      auto* item = static_cast<OleColumnItem*>(rowSlot(primary->rows[moved], column));
      // Each item stores the index of its row, so every row that moved needs its items renumbered;
      // rows before the gap kept their index.
      if (item != nullptr) item->row = moved;
    }
  }
}

void freeText(ReportObject* report, char* text) { shPoolFree(report->heap, text); }

}  // namespace

void tblDeleteRowToBuffer(ReportObject* report, int32_t row, int keepSlot) {
  TableRecord* table = report->table;
  RowRecord* record = table->primary.rows[row];
  bool isNew = (record->status->flags & ROWFLAG_NEW) != 0;
  // Only a loaded row of a table with an update table is kept for later; a new row, or one of a
  // table that is not updated, is freed at once.
  if (!isNew && table->updateTable != nullptr) {
    tblAppendToDeleteBuffer(report, record);
    if (table->blobColumnCount != 0) dropRowItems(report, record);
  } else {
    tblFreeRow(report, table->primary.rows, row);
    // Nulling keeps the slot from pointing to freed memory while the count still covers it.
    if (keepSlot) table->primary.rows[row] = nullptr;
  }
  if (!keepSlot) closePrimaryGap(report, row);
}

void tblFreeRowGroupValues(ReportObject* viewControl, RowViewState* state) {
  int16_t level = 0;
  // The group list and groupValues are walked in step, so the aggregates of the n-th group
  // describe the values at level n. The second test keeps the index inside the array, which has
  // one entry per group level.
  for (GroupRecord* group = viewControl->groups; group != nullptr && level < viewControl->groupCount;
       group = group->next, ++level) {
    gfAggFreeValues(viewControl, group->aggregates, state->groupValues[level]);
    state->groupValues[level] = nullptr;
  }
  shPoolFree(viewControl->heap, state->groupBands);
  state->groupBands = nullptr;
}

void tblFreeRowViews(ReportObject* report, RowRecord** rows, int32_t row) {
  TableRecord* table = report->table;
  RowStatus* status = rows[row]->status;
  int views = tblViewCount(table);
  for (int view = 0; view < views && status->views != nullptr; ++view) {
    RowViewState* state = status->views[view];
    if (state == nullptr) continue;
    ReportObject* owner = tblViewStateOwner(report, view, state);
    // Two pools are involved: group values and group bands go back to the pool of the view's
    // control, the view state itself to that of the control owning the rows.
    if (owner != nullptr && owner->groups != nullptr) tblFreeRowGroupValues(owner, state);
    shPoolFree(report->heap, state);
  }
  tblFreeRowOriginals(report, status);
  shPoolFree(report->heap, status->views);
  status->views = nullptr;
}

void tblFreeRowOriginals(ReportObject* report, RowStatus* status) {
  if (status->originals == nullptr) return;
  for (int16_t column = 1; column < report->table->slotCount; ++column) {
    void* original = status->originals[column];
    // The marker for an unsaved entry is all one bits and no real address, so it must never reach
    // the pool. A null entry, a saved NULL, may be passed on because tblFreeValue ignores it.
    if (original != ROW_ORIGINAL_NOT_SAVED) tblFreeValue(report, column, original);
  }
  shPoolFree(report->heap, status->originals);
  // Null puts the row back to having no saved values, so the next edit of a loaded row allocates a
  // new array.
  status->originals = nullptr;
}

void tblFreeRow(ReportObject* report, RowRecord** rows, int32_t row) {
  // View states and originals are found through the row's status, which lies in the same piece as
  // the record, so they have to go before the record is freed.
  tblFreeRowViews(report, rows, row);
  RowRecord* record = rows[row];
  for (int16_t column = 1; column < report->table->slotCount; ++column) {
    tblFreeValue(report, column, rowSlot(record, column));
  }
  shPoolFree(report->heap, record);
}

void tblFreeAllRows(ReportObject* report, int redraw) {
  TableRecord* table = report->table;
  freeBufferRows(report, &table->deleted);
  freeBufferRows(report, &table->filtered);
  // Nested child lists hang on the view states of the primary rows, so they are freed while those
  // rows still exist.
  tblFreeNestedRows(report);
  freeBufferRows(report, &table->primary);
  table->primary.nestedRowCounter = 0;
  // With the counter at 0, gfApiFindRowFromRowId answers -1 for any id asked of this table.
  table->rowIdCounter = 0;
  if (report->nestedLink != nullptr) report->nestedLink->flags &= static_cast<uint8_t>(~kNestedRetrievalEnded);
  shPoolFree(report->heap, report->pageTable);
  report->pageTable = nullptr;
  if (report->nestedLink != nullptr && report->nestedLink->parent != nullptr) gfNestResetRowState(report);
  gfRowSetListFresh(report);
  if (report->processing != PROCESSING_RICH_TEXT) {
    gfResetReportGraphs(report);
    if ((report->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(report->window, 0);
    if (redraw) {
      gfVisibleRows(report);
      gfSetCurrentCell(report, -1, -1, 0);
      if (report->window != 0) InvalidateRect(report->window, nullptr, TRUE);
    }
  }
  // Sharing controls are refreshed last, when the buffers, counters and row-set list are already
  // reset.
  if (table->shareList != nullptr) gfShareRefreshViews(report);
}

// The delete and filter buffers and the row-id counter are left as they are, unlike in
// tblFreeAllRows.
void gfCrossFreeRows(ReportObject* report) {
  TableRecord* table = report->table;
  freeBufferRows(report, &table->primary);
  table->flags &= static_cast<uint8_t>(~kTableRetrievalEnded);
}

void gfCrossFreeTable(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  // The rows go first, because freeing a value looks up its column type in the table freed below.
  gfCrossFreeRows(report);
  freeText(report, table->selectText);
  gfFreeExpr(report, table->findExpression);
  // This loop starts at 0, unlike the loops over row values: entry 0 of the column array has texts
  // and expressions of its own to free, although slot 0 of a row holds no value.
  for (int16_t column = 0; column < table->slotCount; ++column) {
    TableColumn* entry = &table->columns[column];
    freeText(report, entry->name);
    freeText(report, entry->dbName);
    freeText(report, entry->initial);
    freeText(report, entry->values);
    gfFreeExpr(report, entry->validation);
    gfFreeExpr(report, entry->validationMessage);
    gfCodeTableFree(report, entry->codeTable);
  }
  shPoolFree(report->heap, table);
  // Clearing the pointer makes a second call return at the null test above.
  report->table = nullptr;
}

void tblFreeColumnTable(ReportObject* report, ColumnDescriptorTable* table) {
  if (table == nullptr) return;
  // Values are freed as plain pool pieces whatever their type; no item is released here as
  // tblFreeValue would do.
  for (uint16_t entry = 0; entry < table->count; ++entry) shPoolFree(report->heap, table->entries[entry].value);
  shPoolFree(report->heap, table);
}
