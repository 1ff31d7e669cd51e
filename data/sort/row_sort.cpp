// The table sort: a heapsort of the primary row pointers with the sort
// comparator, and what the control does around it.
#include "data/sort/row_sort.h"

#include "control/cursor/current_cell.h"
#include "control/edit_text/accept_text.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_messages.h"
#include "control/view/view_styles.h"
#include "data/graph_layer.h"
#include "data/groups/group_breaks.h"
#include "data/nested_rows_release.h"
#include "data/recalculation.h"
#include "data/single_row_context.h"
#include "data/sort/sort_compare.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "runtime/ui/wait_cursor.h"

namespace {

bool hasRowsToSort(const ReportObject* report) {
  const TableRecord* table = report->table;
  return table != nullptr && table->sort != nullptr && table->sort->count > 0 && table->primary.count > 0;
}

bool isNestedChild(const ReportObject* report) { return report->nestedLink != nullptr; }

// Frees the nested children and the graphs (both rebuilt when painted) and
// sorts the pointers.
void sortPrimaryRows(ReportObject* report) {
  if ((report->modeFlags & MODE_HAS_NESTED) != 0 && !isNestedChild(report)) tblFreeNestedRows(report);
  TableRecord* table = report->table;
  SortRun run{report, table->sort, {}, {}, nullptr};
  gfSortPlanKeys(&run);
  // The context lends the table a one-row array: take the rows first.
  RowRecord** rows = table->primary.rows;
  const int32_t count = table->primary.count;
  {
    SingleRowContext single(report);
    run.rows = &single;
    gfSortRowsByKeys(&run, rows, count);
  }
  if (report->groups != nullptr) gfRecomputeGroups(report);
  gfResetReportGraphs(report);
}

}  // namespace

int gfSortRows(ReportObject* report) {
  if (!hasRowsToSort(report)) return 0;
  ++report->dataGeneration;
  WaitCursor wait;
  if (gfAcceptText(report, nullptr) == 0) return -1;
  gfSetCurrentCell(report, 0, -1, 0);
  sortPrimaryRows(report);
  gfLayoutRecalc(report, 0);
  report->scrollY = 0;
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  gfSetCurrentCell(report, 0, 0, 0);
  gfScrollMessage(report, 0, 0, GF_SCROLL_TO_POSITION);
  gfRefreshComputed(report);
  if (report->window != 0) {
    InvalidateRect(report->window, nullptr, TRUE);
    UpdateWindow(report->window);
  }
  return 1;
}

int tblSortNoRedraw(ReportObject* report, int relayout) {
  if (!hasRowsToSort(report)) return 0;
  sortPrimaryRows(report);
  if (relayout != 0) gfLayoutRecalc(report, 0);
  return 1;
}
