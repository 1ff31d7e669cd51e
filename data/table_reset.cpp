// The reset of a control's rows.
#include "data/table_reset.h"

#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/query/query_mode_aside.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Frees the group band record of every primary row in this control's view.
void freeGroupBands(ReportObject* report) {
  TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    RowViewState* state = table->primary.rows[row]->status->views[table->viewIndex];
    if (state == nullptr) continue;
    shPoolFree(report->heap, state->groupBands);
    state->groupBands = nullptr;
  }
}

// Brings the window back to the top of its now empty report.
void showFromTop(ReportObject* report) {
  TableRecord* table = report->table;
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  if (report->window != 0) SendMessage(report->window, WM_VSCROLL, SB_TOP, 0);
  if (table->firstRowOnPage != 0) {
    table->firstRowOnPage = 0;
    gfVisibleRows(report);
  }
  if (report->window == 0) return;
  InvalidateRect(report->window, nullptr, TRUE);
  UpdateWindow(report->window);
}

}  // namespace

int tblReset(ReportObject* report) {
  if (report->table == nullptr) return 1;
  freeGroupBands(report);
  bool leftQueryMode = false;
  {
    // The criteria rows come back (repainted) also when the work unwinds.
    const QueryModeAside aside(report, 1);
    leftQueryMode = aside.active();
    ++report->dataGeneration;
    tblFreeAllRows(report, leftQueryMode ? 0 : 1);
    gfRefreshComputed(report);
  }
  if (report->processing == PROCESSING_RICH_TEXT || leftQueryMode) return 1;
  showFromTop(report);
  return 1;
}
