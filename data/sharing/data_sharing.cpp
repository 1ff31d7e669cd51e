// Passing new rows and replaced buffers on to the controls that share them.
#include "data/sharing/data_sharing.h"

#include "control/control_lookup.h"
#include "data/row_buffers.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint.h"
#include "runtime/list.h"

namespace {

// The count, capacity and row array of `from`; a secondary keeps its own
// nested row counter.
void mirrorBuffer(RowBuffer* to, const RowBuffer& from) {
  to->count = from.count;
  to->capacity = from.capacity;
  to->rows = from.rows;
}

// Calls visit(secondary) for the control of every window of the share list.
template <typename Visit>
void forEachSecondary(TableRecord* table, Visit visit) {
  ShList* list = table->shareList;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    ReportObject* secondary = gfApiControlFromHwnd(gfShareListWindow(item));
    if (secondary != nullptr && secondary->table != nullptr) visit(secondary);
  }
}

}  // namespace

void gfShareAddRow(ReportObject* primary, int32_t row) {
  TableRecord* table = primary->table;
  if (table->shareList == nullptr) return;
  RowBuffer* buffer = &table->primary;
  forEachSecondary(table, [&](ReportObject* secondary) {
    mirrorBuffer(&secondary->table->primary, *buffer);
    int view = secondary->table->viewIndex;
    RowViewState* state = tblNewViewState(primary, secondary);
    state->top = tblRowTopAfterPrevious(secondary, buffer->rows, row, view, state->height);
    buffer->rows[row]->status->views[view] = state;
  });
}

void gfShareRefreshViews(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || table->shareList == nullptr) return;
  forEachSecondary(table, [&](ReportObject* secondary) {
    mirrorBuffer(&secondary->table->primary, table->primary);
    mirrorBuffer(&secondary->table->deleted, table->deleted);
    mirrorBuffer(&secondary->table->filtered, table->filtered);
    if (secondary->window != 0) InvalidateRect(secondary->window, nullptr, TRUE);
  });
}
