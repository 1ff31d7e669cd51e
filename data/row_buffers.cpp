// Row buffers and new rows: the growth rules of the row arrays and the making
// of rows and view states.
#include "data/row_buffers.h"

#include <algorithm>
#include <cstring>

#include "control/api/api_lookup.h"
#include "data/sharing/data_sharing.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/units.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Makes rows and view states and grows the arrays that hold them. A row is one block of slot
// pointers followed by its status, and the status points to an array with one view state per view
// of the table. Several controls can share the rows, so a view state records the control it was
// made for, and later lookups compare that with whoever holds the view now. Memory comes from the
// pool of the control passed as the owner of the rows, also for states made for another control.
constexpr int32_t kMinimumGrowth = 100;
constexpr int32_t kDeleteBufferGrowth = 10;

void* poolAllocZeroed(ReportObject* report, std::size_t size) {
  void* piece = shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
  std::memset(piece, 0, size);
  return piece;
}

int32_t detailHeightPixels(const ReportObject* control) {
  if (control->detail == nullptr) return 0;
  return gfUnitsToPixelsY(control, control->detail->height);
}

}  // namespace

void tblResizeRowArray(ReportObject* report, RowBuffer* buffer, int32_t capacity) {
  uint32_t bytes = static_cast<uint32_t>(capacity) * sizeof(RowRecord*);
  auto* rows = static_cast<RowRecord**>(shPoolRealloc(report->heap, buffer->rows, bytes, report->allocTag));
  // Only the added slots are cleared; this needs the old capacity, so it must come before the
  // field is updated.
  std::fill(rows + buffer->capacity, rows + capacity, nullptr);
  buffer->rows = rows;
  buffer->capacity = capacity;
}

RowBuffer* tblBufferByNumber(TableRecord* table, int buffer) {
  switch (buffer) {
    case ROWBUFFER_PRIMARY:
      return &table->primary;
    case ROWBUFFER_DELETE:
      return &table->deleted;
    case ROWBUFFER_FILTER:
      return &table->filtered;
    default:
      return nullptr;
  }
}

void tblGrowRowArray(ReportObject* report, RowBuffer* buffer, int32_t index) {
  // The new capacity is worked out first, so the array is resized at most once. From 0, index 250
  // gives 100, 200, 300; from 2000, index 2000 gives 2200. Without the minimum, a capacity below
  // 10 would grow by 0 and the loop would never end.
  int32_t capacity = buffer->capacity;
  while (index >= capacity) capacity += std::max(capacity / 10, kMinimumGrowth);
  if (capacity != buffer->capacity) tblResizeRowArray(report, buffer, capacity);
}

void tblAppendToDeleteBuffer(ReportObject* report, RowRecord* row) {
  RowBuffer* buffer = &report->table->deleted;
  if (buffer->count >= buffer->capacity) tblResizeRowArray(report, buffer, buffer->capacity + kDeleteBufferGrowth);
  buffer->rows[buffer->count++] = row;
}

int tblViewCount(const TableRecord* table) { return std::max<int>(table->viewCount, 1); }

RowViewState* tblOwnViewState(const TableRecord* table, RowRecord* row) {
  const int16_t view = table->viewIndex;
  // A secondary's index counts the views of its primary's table.
  const bool beyond = table->owningWindow == 0 && view >= tblViewCount(table);
  // All tests must pass before the array is indexed. Rows made by tblAllocUnviewedRow have no
  // array at all, and a negative index means no view.
  if (row == nullptr || row->status->views == nullptr || view < 0 || beyond) return nullptr;
  return row->status->views[view];
}

RowRecord* tblAllocUnviewedRow(ReportObject* report) {
  TableRecord* table = report->table;
  auto* row = static_cast<RowRecord*>(poolAllocZeroed(report, rowRecordSize(table->slotCount)));
  // The status lies directly behind the slot pointers, so it is part of the row's block: with 4
  // slots of 8 bytes it starts at byte 32.
  row->status = reinterpret_cast<RowStatus*>(reinterpret_cast<char*>(row) + sizeof(void*) * table->slotCount);
  // The counter is raised before use, so the first row of a zeroed table gets id 1.
  row->status->rowId = ++table->rowIdCounter;
  return row;
}

RowRecord* tblAllocRow(ReportObject* report) {
  RowRecord* row = tblAllocUnviewedRow(report);
  row->status->views =
      static_cast<RowViewState**>(poolAllocZeroed(report, sizeof(RowViewState*) * tblViewCount(report->table)));
  return row;
}

RowViewState* tblNewViewState(ReportObject* owner, ReportObject* viewControl) {
  // The owner supplies the memory, but the size follows the group count of the control that shows
  // the view, which can differ from the owner's.
  auto* state = static_cast<RowViewState*>(poolAllocZeroed(owner, rowViewStateSize(viewControl->groupCount)));
  state->height = detailHeightPixels(viewControl);
  state->owningWindow = viewControl->window;
  state->owningControl = viewControl;
  return state;
}

void tblNewRowRecord(ReportObject* report, RowRecord** rows, int32_t slot) {
  RowRecord* row = tblAllocRow(report);
  int views = tblViewCount(report->table);
  for (int view = 0; view < views; ++view) {
    ReportObject* viewControl = tblViewControl(report, view);
    // A view no live control holds gets a state made for the report itself. tblViewStateOwner then
    // returns null for it, because the view's control is not the report.
    row->status->views[view] = tblNewViewState(report, viewControl != nullptr ? viewControl : report);
  }
  rows[slot] = row;
}

ReportObject* tblViewControl(ReportObject* report, int view) {
  TableRecord* table = report->table;
  // The table's own view is answered without looking at the share list, which is searched for
  // other controls only.
  if (view == table->viewIndex) return report;
  ShList* list = table->shareList;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    ReportObject* secondary = gfApiControlFromHwnd(gfShareListWindow(item));
    // A window may no longer lead to a control, or the control may have no table, so both are
    // tested before the view index is compared.
    if (secondary != nullptr && secondary->table != nullptr && secondary->table->viewIndex == view) return secondary;
  }
  return nullptr;
}

ReportObject* tblViewStateOwner(ReportObject* report, int view, const RowViewState* state) {
  if (state == nullptr || state->owningControl == nullptr) return nullptr;
  return tblViewControl(report, view) == state->owningControl ? state->owningControl : nullptr;
}

int32_t tblRowTopAfterPrevious(const ReportObject* viewControl, RowRecord* const* rows, int32_t row, int view,
                               int32_t height) {
  // Row 0 must return here, since the next line reads the row before it.
  if (row == 0) return 0;
  const RowViewState* previous = rows[row - 1]->status->views[view];
  int32_t top = previous != nullptr ? previous->top : 0;
  // A count of 0 is raised to 1, which also keeps the remainder below from dividing by zero.
  int32_t across = std::max<int32_t>(viewControl->rowsAcross, 1);
  // With 3 rows across and a height of 20, rows 0 to 2 have top 0, row 3 starts the next line at
  // 20 and row 6 at 40.
  return row % across == 0 ? top + height : top;
}
