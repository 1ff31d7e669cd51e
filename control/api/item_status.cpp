// Row and item change status over the row flags and the originals array.
#include "control/api/item_status.h"

#include <cstring>
#include <optional>

#include "composite/nested/nested_rows.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "data/query/query_mode_aside.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Row status is kept in two places: the row's flag word, and an array of original values that is
// made on demand with one slot per column. A slot holding ROW_ORIGINAL_NOT_SAVED means the item
// has no saved original, whereas null is a saved original whose value was null. Reading and
// setting a status resolve the window, then check buffer, row and column in that order before a
// record is touched. Setting then goes to the row helper for column 0 and to the column helper
// otherwise.
bool hasOriginal(const RowStatus* status, int16_t column) {
  return status->originals != nullptr && status->originals[column] != ROW_ORIGINAL_NOT_SAVED;
}

// Starts at 1 because column 0 stands for the row itself; with `slotCount` 4 the columns are 1 to
// 3.
bool anyOriginal(const RowStatus* status, int16_t slotCount) {
  for (int16_t column = 1; column < slotCount; ++column) {
    if (hasOriginal(status, column)) return true;
  }
  return false;
}

// A copy of `value`, a value of `type`, in the report's pool; null stays null.
void* copyValue(ReportObject* report, uint8_t type, const void* value) {
  // Size 0 covers both a null value and a type with nothing to copy. The caller then stores null,
  // which still counts as a saved original.
  const uint32_t size = value != nullptr ? rowValueCopySize(type, value) : 0;
  if (size == 0) return nullptr;
  void* copy = shPoolAlloc(report->heap, size, report->allocTag);
  std::memcpy(copy, value, size);
  return copy;
}

int16_t setRowStatus(ReportObject* report, RowStatus* status, int16_t value) {
  switch (value) {
    case GF_ITEM_NOT_MODIFIED:
      // ROWFLAG_NEW is left alone, so a row that read as 3 reads as 2 afterwards, not 0.
      status->flags &= static_cast<uint16_t>(~(ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED));
      tblFreeRowOriginals(report, status);
      return 0;
    case GF_ITEM_MODIFIED:
      status->flags |= ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED;
      status->flags &= static_cast<uint16_t>(~ROWFLAG_NEW);
      return 0;
    case GF_ITEM_NEW:
      status->flags |= ROWFLAG_NEW;
      status->flags &= static_cast<uint16_t>(~ROWFLAG_KEY_CHANGED);
      return 0;
    case GF_ITEM_NEW_MODIFIED:
      status->flags |= ROWFLAG_MODIFIED | ROWFLAG_NEW;
      status->flags &= static_cast<uint16_t>(~ROWFLAG_KEY_CHANGED);
      return 0;
    default: return GF_API_BAD_ARGUMENT;
  }
}

int16_t setColumnStatus(ReportObject* report, RowRecord* row, int16_t column, int16_t value) {
  RowStatus* status = row->status;
  const TableRecord* table = report->table;
  if (value == GF_ITEM_NOT_MODIFIED) {
    // The marker is not a value, so it must not reach tblFreeValue; without an original there is
    // nothing to drop.
    if (!hasOriginal(status, column)) return 0;
    tblFreeValue(report, column, status->originals[column]);
    status->originals[column] = ROW_ORIGINAL_NOT_SAVED;
    // The row stays modified while another original remains. With originals for columns 2 and 5,
    // dropping 2 keeps the flag, and dropping 5 clears it and releases the array.
    if (!anyOriginal(status, table->slotCount)) {
      status->flags &= static_cast<uint16_t>(~ROWFLAG_MODIFIED);
      tblFreeRowOriginals(report, status);
    }
    return 0;
  }
  if (value != GF_ITEM_MODIFIED) return GF_API_BAD_ARGUMENT;
  // The first original wins: marking an item again must not replace it with a later value.
  if (hasOriginal(status, column)) return 0;
  if (status->originals == nullptr) {
    const uint32_t bytes = sizeof(void*) * static_cast<uint32_t>(table->slotCount);
    status->originals = static_cast<void**>(shPoolAlloc(report->heap, bytes, report->allocTag));
    // The all-ones fill has to match ROW_ORIGINAL_NOT_SAVED, or hasOriginal would take the
    // untouched slots for saved values.
    std::memset(status->originals, 0xFF, bytes);
  }
  status->originals[column] = copyValue(report, table->columns[column].type, rowSlot(row, column));
  status->flags |= ROWFLAG_MODIFIED;
  return 0;
}

}  // namespace

int16_t gfApiGetItemStatus(HWND window, int32_t row, int16_t column, int16_t bufferNumber) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (call.table() == nullptr) return GF_API_BAD_ARGUMENT;
  QueryModeAside query(call.report());
  // Read from the report again once the query-mode guard exists, so that the lookup uses the table
  // in place from then on.
  TableRecord* table = call.report()->table;
  const RowBuffer* buffer = tblBufferByNumber(table, bufferNumber);
  if (buffer == nullptr) return GF_API_BAD_ARGUMENT;
  if (row < 1 || row > buffer->count) return GF_API_BAD_ROW;
  if (column < 0 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  const RowRecord* record = buffer->rows[row - 1];
  const RowStatus* status = record->status;
  const bool isNew = (status->flags & ROWFLAG_NEW) != 0;
  const bool modified = (status->flags & ROWFLAG_MODIFIED) != 0;
  if (column == 0) {
    if (isNew) return modified ? GF_ITEM_NEW_MODIFIED : GF_ITEM_NEW;
    return modified ? GF_ITEM_MODIFIED : GF_ITEM_NOT_MODIFIED;
  }
  if (isNew) return modified && rowSlot(record, column) != nullptr ? 1 : 0;
  return hasOriginal(status, column) ? 1 : 0;
}

int16_t gfApiSetItemStatus(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t status) {
  ApiRecords records{};
  if (gfApiRecordsFromHwnd(window, &records) == 0) return GF_API_BAD_ARGUMENT;
  // The rows belong to the control at `owningWindow`, so the call starts again there and its
  // checks run against that control's buffers.
  if (records.table != nullptr && records.table->owningWindow != 0) {
    return gfApiSetItemStatus(records.table->owningWindow, row, column, bufferNumber, status);
  }
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  TableRecord* table = call.table();
  if (table == nullptr) return GF_API_BAD_ARGUMENT;
  RowBuffer* buffer = tblBufferByNumber(table, bufferNumber);
  if (buffer == nullptr) return GF_API_BAD_ARGUMENT;
  if (row < 1 || row > buffer->count) return GF_API_BAD_ROW;
  if (column < 0 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  RowRecord* record = buffer->rows[row - 1];
  const int16_t code = column == 0 ? setRowStatus(call.report(), record->status, status)
                                   : setColumnStatus(call.report(), record, column, status);
  // Reached with code 0 only, so a refused status is not saved for a nested report.
  if (code == 0 && call.nested()) gfNestSaveRowState(call.report());
  return code;
}

int32_t gfApiGetNextModified(HWND window, int32_t row, int16_t bufferNumber) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  ReportObject* report = call.report();
  if ((report->stateFlags & STATE_QUERY_MODE) != 0 || row < 0 || call.table() == nullptr) return GF_API_BAD_ARGUMENT;
  const RowBuffer* buffer = tblBufferByNumber(call.table(), bufferNumber);
  if (buffer == nullptr) return GF_API_BAD_ARGUMENT;
  // The 1-based `row` is also the 0-based index of the row after it: 3 starts at index 3, and a
  // hit there returns 4. Passing each answer back in therefore walks the modified rows until 0
  // comes back.
  for (int32_t index = row; index < buffer->count; ++index) {
    if ((buffer->rows[index]->status->flags & ROWFLAG_MODIFIED) != 0) return index + 1;
  }
  return 0;
}
