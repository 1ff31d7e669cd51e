// Storing, editing and copying row values, and freeing one value.
#include "data/row_values.h"

#include <cstring>

#include "control/api/api_lookup.h"
#include "data/row_buffers.h"
#include "data/row_set_list.h"
#include "data/sharing/data_sharing.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Puts values into row slots and keeps the bookkeeping around them in step. There are two main
// ways in: tblStoreValue overwrites without keeping the old value and appends a missing row, while
// tblSetBufferValue treats the change as an edit, saving the first replaced value as the original
// and marking the row modified. A slot owns its pool piece, so a replaced value is freed unless
// the same pointer is stored again or it becomes the original. Outside query mode, edits through a
// control that views another's rows are carried out on the owner.
bool inQueryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

// The top control of a nested child report; null for a control that is no
// nested child.
ReportObject* nestedTopControl(const ReportObject* report) {
  const NestedLink* link = report->nestedLink;
  if (link == nullptr || link->parent == nullptr || link->top == nullptr) return nullptr;
  // A top control without a table counts as none, so callers can use the result's table unchecked.
  return link->top->table != nullptr ? link->top : nullptr;
}

// Counts one change of a row: its change count and its row set's version.
void noteRowChange(ReportObject* report, RowRecord* row) {
  ++row->status->changeCount;
  gfRowSetNoteChange(report, row->status->rowSetIndex);
}

// Puts `value` into a slot, freeing a different value the slot held.
void replaceSlot(ReportObject* report, RowRecord* row, int16_t column, void* value) {
  void*& slot = rowSlot(row, column);
  // Storing the pointer the slot already holds must not free it, or the slot would be left with a
  // dead value.
  if (slot != value) tblFreeValue(report, column, slot);
  slot = value;
}

// Appends primary row `index` (the row count) with its view state for the
// control that owns the rows.
void appendPrimaryRow(ReportObject* report, int32_t index) {
  TableRecord* table = report->table;
  RowBuffer* primary = &table->primary;
  ++primary->count;
  ReportObject* top = nestedTopControl(report);
  // The rows of all nested children are tallied in the top control's table, not in the child's
  // own.
  if (top != nullptr && !inQueryMode(report)) ++top->table->primary.nestedRowCounter;
  tblGrowRowArray(report, primary, index);
  RowRecord* row = tblAllocRow(report);
  primary->rows[index] = row;
  RowViewState* state = tblNewViewState(report, report);
  state->top = tblRowTopAfterPrevious(report, primary->rows, index, 0, state->height);
  // View 0 belongs to the control owning the rows; sharing controls are told below, once the row
  // is in the array with its own state.
  row->status->views[0] = state;
  if (table->shareList != nullptr) gfShareAddRow(report, index);
}

// A copy of `value` in the pool of `owner`; the original leaves the pool of
// `report`. Big pieces are copied whole like small ones here.
void* moveValueToPool(ReportObject* report, ReportObject* owner, void* value) {
  if (value == nullptr) return nullptr;
  // The size comes from the pool piece rather than the column type, so the value needs no
  // interpretation here.
  uint32_t size = shPoolPieceSize(report->heap, value);
  void* copy = shPoolAlloc(owner->heap, size, owner->allocTag);
  std::memcpy(copy, value, size);
  shPoolFree(report->heap, value);
  return copy;
}

}  // namespace

void tblFreeValue(ReportObject* report, int16_t column, void* value) {
  if (value == nullptr) return;
  // The column must be the one the value was stored under, since its type alone decides whether
  // the piece is handled as an item. The release comes first because it still needs the item's
  // memory.
  if (rowTypeHoldsItem(report->table->columns[column].type)) {
    ztoleReleaseColumnItem(report, static_cast<OleColumnItem*>(value));
  }
  shPoolFree(report->heap, value);
}

void* tblStoreValue(ReportObject* report, int32_t row, int16_t column, void* value) {
  RowBuffer* primary = &report->table->primary;
  if (row >= primary->count) appendPrimaryRow(report, row);
  RowRecord* record = primary->rows[row];
  replaceSlot(report, record, column, value);
  noteRowChange(report, record);
  return value;
}

// Works on a buffer given by the caller: an added row gets no view state, and only the row's own
// change count rises, not the version of a row set.
void tblStoreDefinitionValue(ReportObject* report, RowBuffer* rows, int32_t row, int16_t column, void* value) {
  if (row >= rows->count) {
    tblGrowRowArray(report, rows, row);
    rows->rows[row] = tblAllocUnviewedRow(report);
    rows->count = row + 1;
  }
  RowRecord* record = rows->rows[row];
  replaceSlot(report, record, column, value);
  ++record->status->changeCount;
}

void* tblSetBufferValue(ReportObject* report, int buffer, int32_t row, int16_t column, void* value) {
  if (tblBufferByNumber(report->table, buffer) == nullptr) return nullptr;
  if (!inQueryMode(report) && report->table->owningWindow != 0) {
    ReportObject* owner = gfApiControlFromHwnd(report->table->owningWindow);
    if (owner == nullptr || owner->table == nullptr) {
      // The value was already handed over, so it is freed when there is no owner to store it in.
      shPoolFree(report->heap, value);
      return nullptr;
    }
    // The owner later frees the value through its own pool, so the piece has to move there. The
    // caller's pointer is dead afterwards, and only the returned one may be used.
    value = moveValueToPool(report, owner, value);
    // From here on the table, pool, allocation tag and row-set list are the owner's.
    report = owner;
  }
  TableRecord* table = report->table;
  RowRecord* record = tblBufferByNumber(table, buffer)->rows[row];
  RowStatus* status = record->status;
  bool isNew = (status->flags & ROWFLAG_NEW) != 0;
  if (!isNew && (table->columns[column].flags & TCFLAG_KEY) != 0) status->flags |= ROWFLAG_KEY_CHANGED;
  if (!isNew && status->originals == nullptr) {
    uint32_t bytes = sizeof(void*) * static_cast<uint32_t>(table->slotCount);
    status->originals = static_cast<void**>(shPoolAlloc(report->heap, bytes, report->allocTag));
    // Filling with 0xFF makes every entry equal ROW_ORIGINAL_NOT_SAVED, which differs from null,
    // the mark of an original that was NULL.
    std::memset(status->originals, 0xFF, bytes);
  }
  void*& slot = rowSlot(record, column);
  // A value stored again under its own pointer cannot also serve as the original, as both would
  // own one piece. Null over null is excluded, so a NULL original still gets recorded.
  bool sameValue = slot == value && value != nullptr;
  // Only the first replaced value is kept. If a loaded row holds A, storing B moves A to the
  // originals, and storing C then frees B and leaves A. The test for a new row must come first,
  // because such a row may have no originals array to read.
  if (isNew || sameValue || status->originals[column] != ROW_ORIGINAL_NOT_SAVED) {
    if (slot != value) tblFreeValue(report, column, slot);
  } else {
    status->originals[column] = slot;
  }
  status->flags |= ROWFLAG_MODIFIED;
  slot = value;
  noteRowChange(report, record);
  return value;
}

void* tblSetValue(ReportObject* report, int32_t row, int16_t column, void* value) {
  return tblSetBufferValue(report, ROWBUFFER_PRIMARY, row, column, value);
}

void tblCopyRowValues(ReportObject* report, RowRecord** targetRows, int32_t targetRow, RowRecord** sourceRows,
                      int32_t sourceRow) {
  const TableRecord* table = report->table;
  RowRecord* target = targetRows[targetRow];
  const RowRecord* source = sourceRows[sourceRow];
  for (int16_t column = 1; column < table->slotCount; ++column) {
    const void* value = rowSlot(source, column);
    // A size of 0, for a null value or a type that is not copied, leaves the target slot null; a
    // char value "abc" takes 4 bytes with its NUL.
    uint32_t size = value != nullptr ? rowValueCopySize(table->columns[column].type, value) : 0;
    void* copy = nullptr;
    if (size != 0) {
      copy = shPoolAlloc(report->heap, size, report->allocTag);
      std::memcpy(copy, value, size);
    }
    // The target's old value is freed without being saved as an original, and the row is not
    // marked modified. The whole row counts as one change below.
    replaceSlot(report, target, column, copy);
  }
  noteRowChange(report, target);
}

void tblCopyDataRows(ReportObject* report) {
  TableRecord* table = report->table;
  for (int32_t row = 0; table != nullptr && row < table->dataRowCount; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    tblCopyRowValues(report, table->primary.rows, row, table->dataRows, row);
    // The count rises only after the row is filled, so it never covers a row still being built;
    // three data rows take it through 1, 2 and 3.
    table->primary.count = row + 1;
  }
}
