// The direct data access entries: qualifier words, growing a buffer to a
// requested row, releasing rows, and the checks on a request.
#include "data/direct_access/data_access.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "data/insert/row_insert.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "data/sharing/share_access.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"

namespace {

// A qualifier word, the bit it sets and the bits that refuse it.
struct Qualifier {
  const char* word;
  uint16_t sets;
  uint16_t refusedBy;
};

constexpr uint16_t kBufferWords = DATA_QUALIFIER_PRIMARY | DATA_QUALIFIER_FILTER | DATA_QUALIFIER_DELETE |
                                  DATA_QUALIFIER_CURRENT | DATA_QUALIFIER_ORIGINAL | DATA_QUALIFIER_SELECTED;

constexpr Qualifier kQualifiers[] = {
    {"data", DATA_QUALIFIER_DATA, DATA_QUALIFIER_DATA | DATA_QUALIFIER_OBJECT | DATA_QUALIFIER_FURTHER},
    {"primary", DATA_QUALIFIER_PRIMARY, kBufferWords},
    {"current", DATA_QUALIFIER_CURRENT,
     DATA_QUALIFIER_CURRENT | DATA_QUALIFIER_ORIGINAL | DATA_QUALIFIER_SELECTED | DATA_QUALIFIER_FURTHER},
    {"delete", DATA_QUALIFIER_DELETE, kBufferWords | DATA_QUALIFIER_FURTHER},
    {"filter", DATA_QUALIFIER_FILTER, kBufferWords | DATA_QUALIFIER_FURTHER},
    {"original", DATA_QUALIFIER_ORIGINAL, DATA_QUALIFIER_CURRENT | DATA_QUALIFIER_ORIGINAL | DATA_QUALIFIER_SELECTED},
    {"selected", DATA_QUALIFIER_SELECTED, DATA_QUALIFIER_PRIMARY | DATA_QUALIFIER_FILTER | DATA_QUALIFIER_SELECTED},
};

constexpr int32_t kLeastGrowth = 100;

bool isBlobType(uint8_t type) { return type == DATATYPE_BLOB || type == DATATYPE_OLE || type == 9; }

RowBuffer* requestedBuffer(TableRecord* table, uint16_t flags) {
  if ((flags & DATA_QUALIFIER_DELETE) != 0) return &table->deleted;
  if ((flags & DATA_QUALIFIER_FILTER) != 0) return &table->filtered;
  return &table->primary;
}

// A nested member holds a parent row's rows only while it is entered for
// that row: a write through these entries enters it (the first parent row,
// as any API call does) unless it already is, and copies what it wrote back
// into the row's state before leaving, so that the rows outlive the entry.
class NestedWrite {
 public:
  explicit NestedWrite(ReportObject* control) : control_(gfNestIsChild(control) ? control : nullptr) {
    if (control_ == nullptr) return;
    if (control_->nestedLink->nestCount > 0) {
      open_ = true;
      return;
    }
    entered_ = open_ = gfNestEnterComposite(control_) == 0;
  }
  ~NestedWrite() {
    if (control_ == nullptr || !open_) return;
    gfNestSaveRowState(control_);
    if (entered_) gfLeaveNestedRow(control_);
  }
  NestedWrite(const NestedWrite&) = delete;
  NestedWrite& operator=(const NestedWrite&) = delete;

  // False for a nested member without a parent row to write into.
  bool writable() const { return control_ == nullptr || open_; }

  // True while a nested member is entered for a parent row.
  bool entered() const { return control_ != nullptr && open_; }

 private:
  ReportObject* control_;
  bool entered_ = false;
  bool open_ = false;
};

// Closes the gaps that freeing `freed` (sorted) left in the buffers of
// `table`: every entry that is null or one of the freed rows goes, so that
// a nested member's saved parent-row state keeps no freed row and no hole.
void dropFreedRows(TableRecord* table, const std::vector<const RowRecord*>& freed) {
  for (RowBuffer* buffer : {&table->primary, &table->deleted, &table->filtered}) {
    int32_t kept = 0;
    for (int32_t at = 0; at < buffer->count; ++at) {
      RowRecord* row = buffer->rows[at];
      if (row == nullptr || std::binary_search(freed.begin(), freed.end(), row, std::less<const RowRecord*>())) continue;
      buffer->rows[kept++] = row;
    }
    for (int32_t at = kept; at < buffer->count; ++at) buffer->rows[at] = nullptr;
    buffer->count = kept;
  }
}

}  // namespace

int gfDataQualifierParse(DataAccessRequest* request, const char* word) {
  if (word == nullptr) return 0;
  for (const Qualifier& qualifier : kQualifiers) {
    if (lstrcmpi(word, qualifier.word) != 0) continue;
    if ((request->flags & qualifier.refusedBy) != 0) return 0;
    request->flags |= qualifier.sets;
    return 1;
  }
  return 0;
}

int32_t gfDataGrowBuffer(ReportObject* control, const DataAccessRequest* request, int16_t column) {
  static_cast<void>(column);
  NestedWrite write(control);
  if (!write.writable()) return -5;
  TableRecord* table = control->table;
  RowBuffer* buffer = requestedBuffer(table, request->flags);
  const int32_t row = request->row;
  if (row < 0) return buffer->count;
  if (row >= buffer->capacity) {
    const int32_t missing = row - buffer->capacity;
    tblResizeRowArray(control, buffer, buffer->capacity + (missing > kLeastGrowth ? missing : kLeastGrowth) + 1);
  }
  if (buffer == &table->primary) {
    // Appended rows get their initial values and their place in the view.
    while (buffer->count <= row) tblAppendRow(control);
    return buffer->count;
  }
  const uint16_t flags =
      ROWFLAG_NEW | (buffer == &table->deleted ? ROWFLAG_BEING_REMOVED : uint16_t{0});
  while (buffer->count <= row) {
    tblNewRowRecord(control, buffer->rows, buffer->count);
    buffer->rows[buffer->count]->status->flags |= flags;
    ++buffer->count;
  }
  return buffer->count;
}

int32_t gfDataFreeRows(ReportObject* control, RowRecord** rows, int32_t n) {
  NestedWrite write(control);
  TableRecord* table = control->table;
  const uint16_t hook = table->valueHook;
  std::vector<const RowRecord*> freed;
  for (int32_t row = 0; row < n; ++row) {
    RowRecord* record = rows[row];
    if (record == nullptr) continue;
    if (write.entered()) freed.push_back(record);
    tblFreeRowViews(control, rows, row);
    for (int16_t column = 1; column < table->slotCount; ++column) {
      void* value = rowSlot(record, column);
      if (value == nullptr) continue;
      if (hook == 0) {
        tblFreeValue(control, column, value);
        continue;
      }
      if (rowTypeHoldsItem(table->columns[column].type)) {
        void* item = gfShareValueIn(control, column, hook, value);
        ztoleReleaseColumnItem(control, static_cast<OleColumnItem*>(item));
        gfShareValueOut(control, column, hook, value);
      }
      gfShareFreeValue(control, column, hook, value);
    }
    shPoolFree(control->heap, record);
    rows[row] = nullptr;
  }
  if (write.entered()) {
    std::sort(freed.begin(), freed.end(), std::less<const RowRecord*>());
    dropFreedRows(table, freed);
  }
  return n;
}

int gfDataRangeHasNoBlob(ReportObject* control, const DataAccessRequest* request) {
  const TableRecord* table = control->table;
  for (int16_t column = request->firstColumn; column <= request->lastColumn; ++column) {
    if (column < 1 || column >= table->slotCount) continue;
    if (isBlobType(table->columns[column].type)) return 0;
  }
  return 1;
}

void gfDataLeaveNestedChain(ReportObject* control) { gfNestLeaveAll(control); }

int gfDataItemType(ReportObject* /*control*/, const DataAccessRequest* /*request*/) { return 0; }
