// Row placement after the rows of a control changed.
#include "render/layout_recalc.h"

#include "data/row_buffers.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// Sets each primary row's top again from the height already stored for the row before it, without
// measuring anything. Height 0 stands in for the first row or a predecessor without view state;
// rows without one are skipped.
void gfLayoutRecalc(ReportObject* report, HDC) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  RowRecord** rows = table->primary.rows;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    RowViewState* state = tblOwnViewState(table, rows[row]);
    if (state == nullptr) continue;
    const RowViewState* previous = row > 0 ? tblOwnViewState(table, rows[row - 1]) : nullptr;
    const int32_t height = previous != nullptr ? previous->height : 0;
    state->top = tblRowTopAfterPrevious(report, rows, row, table->viewIndex, height);
  }
}
