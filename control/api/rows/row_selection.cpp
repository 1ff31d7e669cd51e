// The selected mark of rows in a control's view.
#include "control/api/rows/row_selection.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/view/row_rects.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"

namespace {

// Invalidates shown row `row` with the line above it, where a selected
// row's frame begins.
void invalidateRow(ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  // Rows outside the page shown have nothing on screen to repaint; their mark still changes in the
  // caller.
  if (report->window == 0 || row < table->firstRowOnPage || row > table->lastRowOnPage) return;
  RECT rect{};
  if (gfRowObjectRect(report, &rect, row, nullptr, 0) == 0) return;
  // The rectangle is not extended above the window's top edge.
  if (rect.top > 0) --rect.top;
  InvalidateRect(report->window, &rect, TRUE);
}

}  // namespace

int16_t gfSelSelectRow(HWND window, int32_t row, int16_t select, int16_t update) {
  ApiCall call(window);
  if (call.status() != 0 || call.nested()) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  // Without a table there are no rows, so a given row is out of range, while a call for all rows
  // has nothing to do and succeeds.
  if (table == nullptr) return row > 0 ? GF_API_BAD_ROW : 0;
  if (row > table->primary.count) return GF_API_BAD_ROW;
  if (select != 0) table->flags |= TABLEFLAG_API_SELECTION;
  const int32_t first = row >= 1 ? row - 1 : 0;
  // For all rows of an empty table `last` is -1, so the loop does not run.
  const int32_t last = row >= 1 ? row - 1 : table->primary.count - 1;
  for (int32_t index = first; index <= last; ++index) {
    RowViewState* state = tblOwnViewState(table, table->primary.rows[index]);
    // Rows already in the wanted state are skipped, so the toggle below can only set the mark when
    // selecting and clear it when deselecting, and unchanged rows are not repainted.
    if (state == nullptr || ((state->viewFlags & VIEWFLAG_SELECTED) != 0) == (select != 0)) continue;
    state->viewFlags ^= VIEWFLAG_SELECTED;
    invalidateRow(report, index);
  }
  // Expressions that depend on the selection may show in other rows as well, so repainting only
  // the changed rows would not be enough.
  if ((table->flags & TABLEFLAG_SELECTION_USED) != 0) {
    tblRefreshAfterInsert(report, 0);
    gfExprInvalidateAll(report);
  }
  if (update != 0 && (report->controlFlags & CTLFLAG_ROWFOCUS_GUARD) == 0) UpdateWindow(window);
  return 0;
}

int16_t gfSelIsRowSelected(const ReportObject* report, int32_t row) {
  if (report == nullptr || gfApiIsNestedMember(report)) return 0;
  const TableRecord* table = report->table;
  if (table == nullptr || row < 1 || row > table->primary.count) return GF_API_BAD_ROW;
  // A row that has no state for this view counts as not selected.
  const RowViewState* state = tblOwnViewState(table, table->primary.rows[row - 1]);
  return state != nullptr && (state->viewFlags & VIEWFLAG_SELECTED) != 0 ? 1 : 0;
}
