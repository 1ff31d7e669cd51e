// Scrolling a control to a row.
#include "control/scroll_message.h"

#include "control/row_view.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// Looks up the row's view state under the table's view index and copies its top into the vertical
// scroll position, which must be set before the scroll bars and visible rows are recomputed from
// the report.
void gfScrollMessage(ReportObject* report, int, int32_t row, int code) {
  TableRecord* table = report->table;
  if (code != GF_SCROLL_TO_ROW || table == nullptr || row < 0 || row >= table->primary.count) return;
  const RowViewState* state = table->primary.rows[row]->status->views[table->viewIndex];
  if (state == nullptr) return;
  report->scrollY = state->top;
  gfUpdateScrollBars(report);
  gfVisibleRows(report);
}
