// Row-id look-ups and the texts a host can ask a control for by window.
#include "data/row_lookup.h"

#include "control/api/api_lookup.h"
#include "data/row_buffers.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

// Answers questions about a control that the caller knows only by its window handle. The row
// look-ups resolve the handle to the table that really holds the rows, pick one of its buffers,
// and translate between 1-based row numbers and row ids; the two text queries read the control
// itself.
constexpr int32_t kBadWindow = -5;

// The table holding the rows that the control of `window` shows: its own, or
// the owning control's when it views another control's rows.
TableRecord* dataTableOf(HWND window) {
  ReportObject* control = gfApiControlFromHwnd(window);
  if (control == nullptr || control->table == nullptr) return nullptr;
  if (control->table->owningWindow == 0) return control->table;
  ReportObject* owner = gfApiControlFromHwnd(control->table->owningWindow);
  // Only one step is followed: the owner's table is returned as it stands, possibly null, so
  // callers test the result.
  return owner != nullptr ? owner->table : nullptr;
}

}  // namespace

int32_t gfApiGetRowIdFromRow(HWND window, int32_t row, int buffer) {
  TableRecord* table = dataTableOf(window);
  RowBuffer* rows = table != nullptr ? tblBufferByNumber(table, buffer) : nullptr;
  if (rows == nullptr) return kBadWindow;
  if (row < 1 || row > rows->count) return -1;
  // Row 1 is rows[0]; the range test above keeps the index within 0 .. count - 1.
  return rows->rows[row - 1]->status->rowId;
}

int32_t gfApiFindRowFromRowId(HWND window, int32_t rowId, int buffer) {
  TableRecord* table = dataTableOf(window);
  RowBuffer* rows = table != nullptr ? tblBufferByNumber(table, buffer) : nullptr;
  if (rows == nullptr) return kBadWindow;
  if (rowId < 1 || rowId > table->rowIdCounter) return -1;
  auto holds = [&](int32_t row) { return rows->rows[row]->status->rowId == rowId; };
  // The scan starts at the end picked by the id: with a counter of 10, ids 6 to 10 are sought from
  // the last row and 1 to 5 from the first. Ids are unique within the table, so the direction
  // changes the cost, not the answer.
  if (rowId > table->rowIdCounter / 2) {
    for (int32_t row = rows->count - 1; row >= 0; --row) {
      if (holds(row)) return row + 1;
    }
  } else {
    for (int32_t row = 0; row < rows->count; ++row) {
      if (holds(row)) return row + 1;
    }
  }
  return 0;
}

char* gfApiGetStatusText(HWND window) {
  ReportObject* control = gfApiControlFromHwnd(window);
  if (control == nullptr) return nullptr;
  // An absent text becomes an empty one, which keeps it distinct from the null returned for a
  // window without a control.
  const char* text = control->progressText != nullptr ? control->progressText : "";
  return shStrDup(control->heap, text, control->allocTag);
}

char* gfApiGetBandHeightWarning(HWND window, PoolHeap* heap, uint32_t tag) {
  ReportObject* control = gfApiControlFromHwnd(window);
  if (control == nullptr || !control->bandsExceedPage) return nullptr;
  return shFormatResMessage(heap, tag, GF_MSG_BANDS_EXCEED_PAGE);
}
