// The filter pass and the filter text.
#include "data/filter/row_filter.h"

#include <algorithm>
#include <cstring>

#include "control/cursor/current_cell.h"
#include "control/edit_text/accept_text.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_messages.h"
#include "control/view/view_styles.h"
#include "data/graph_layer.h"
#include "data/groups/group_breaks.h"
#include "data/nested_rows_release.h"
#include "data/query/query_mode_aside.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/sort/row_sort.h"
#include "expr/compile/compiler.h"
#include "expr/dialogs/dialog_strings.h"
#include "expr/eval/evaluators.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/ui/wait_cursor.h"

namespace {

bool isNestedChild(const ReportObject* report) { return report->nestedLink != nullptr; }

// True when the tree reads a column of another row (x[1], x[-1]): the pass
// must then keep the rows below the one it evaluates in their places.
bool readsOtherRows(ExprNode* node) {
  bool found = false;
  exprWalkPreorder(node, true, DistinctExpressions::Visit, [&found](ExprNode* each) {
    if (found) return false;
    const auto* reference = exprAs<ColumnRefNode>(each);
    if (reference == nullptr) return true;
    found = reference->rowOffset != 0;
    return false;
  });
  return found;
}

// Appends the filtered rows to the primary rows, growing the primary array
// by exactly what is missing. Returns true when rows came back.
bool bringBack(ReportObject* report) {
  TableRecord* table = report->table;
  RowBuffer& filtered = table->filtered;
  RowBuffer& primary = table->primary;
  if (filtered.count <= 0) return false;
  if (primary.capacity < primary.count + filtered.count) {
    tblResizeRowArray(report, &primary, primary.count + filtered.count);
  }
  for (int32_t i = 0; i < filtered.count; ++i) {
    RowRecord* row = filtered.rows[i];
    ++row->status->changeCount;
    primary.rows[primary.count++] = row;
    filtered.rows[i] = nullptr;
  }
  filtered.count = 0;
  return true;
}

void moveToFilterBuffer(ReportObject* report, RowRecord* row) {
  RowBuffer& filtered = report->table->filtered;
  tblGrowRowArray(report, &filtered, filtered.count);
  filtered.rows[filtered.count++] = row;
  ++row->status->changeCount;
}

bool passes(const CompiledExpr* filter, const EvalContext& ctx) { return gfEvalBooleanNode(&filter->head, &ctx) == 1; }

// The bottom-up pass, taking each failing row out of the primary array at
// once, so that a row's offset references see the rows that stay below it.
void filterInPlace(ReportObject* report) {
  TableRecord* table = report->table;
  RowBuffer& primary = table->primary;
  for (int32_t row = primary.count - 1; row >= 0; --row) {
    if (passes(table->filter, EvalContext{report, row, table})) continue;
    moveToFilterBuffer(report, primary.rows[row]);
    std::memmove(primary.rows + row, primary.rows + row + 1, sizeof(RowRecord*) * (primary.count - row - 1));
    primary.rows[--primary.count] = nullptr;
  }
}

// The same pass for a filter that reads only its own row, in one sweep: the
// rows that stay are gathered at the end of the array and moved up once.
void filterBySweep(ReportObject* report) {
  TableRecord* table = report->table;
  RowBuffer& primary = table->primary;
  const int32_t count = primary.count;
  int32_t kept = count;  // the rows that stay are rows[kept .. count)
  for (int32_t row = count - 1; row >= 0; --row) {
    RowRecord* record = primary.rows[row];
    primary.count = row + 1 + (count - kept);
    if (passes(table->filter, EvalContext{report, row, table})) {
      primary.rows[--kept] = record;
    } else {
      moveToFilterBuffer(report, record);
    }
  }
  const int32_t stay = count - kept;
  // A report without rows may have no row array at all.
  if (stay > 0) std::memmove(primary.rows, primary.rows + kept, sizeof(RowRecord*) * stay);
  std::fill(primary.rows + stay, primary.rows + count, nullptr);
  primary.count = stay;
}

}  // namespace

int setFilter(ReportObject* report, const char* text) {
  TableRecord* table = report->table;
  if (text == nullptr || table == nullptr) return -1;
  CompiledExpr* filter = nullptr;
  if (text[0] != '\0') {
    filter = gfExprCompile(report, text, ROOT_BOOLEAN);
    if (filter == nullptr) return -1;
    if (gfExprHasAggregate(&filter->head) != 0) {
      char* message = shFormatResMessage(report->heap, report->allocTag, GF_STR_EXPR_HAS_AGGREGATE);
      gfExprShowError(report, message);
      shPoolFree(report->heap, message);
      gfFreeExpr(report, filter);
      return -1;
    }
  }
  gfFreeExpr(report, table->filter);
  table->filter = filter;
  table->filterChanged = 1;
  report->stateFlags |= STATE_SYNTAX_MODIFIED;
  return 0;
}

int applyFilter(ReportObject* report, int redraw, int relayout) {
  TableRecord* table = report->table;
  if (table == nullptr) return 0;
  const QueryModeAside queryMode(report);
  if (queryMode.active()) redraw = 0;
  ++report->dataGeneration;
  if (redraw != 0) {
    if (gfAcceptText(report, nullptr) == 0) return -1;
    gfSetCurrentCell(report, table->currentRow, -1, 0);
  }
  WaitCursor wait;
  if (relayout != 0 && (report->modeFlags & MODE_HAS_NESTED) != 0 && !isNestedChild(report)) {
    tblFreeNestedRows(report);
  }
  const bool resort = table->filterChanged != 0 && bringBack(report) && table->sort != nullptr;
  if (table->filter != nullptr) {
    if (readsOtherRows(&table->filter->head)) {
      filterInPlace(report);
    } else {
      filterBySweep(report);
    }
  }
  if (table->filtered.count == 0 && table->filtered.rows != nullptr) {
    shPoolFree(report->heap, table->filtered.rows);
    table->filtered.rows = nullptr;
    table->filtered.capacity = 0;
  }
  if (resort && table->primary.count > 0) {
    tblSortNoRedraw(report, relayout);
  } else if (relayout != 0) {
    gfLayoutRecalc(report, 0);
  }
  if (report->groups != nullptr) gfRecomputeGroups(report);
  gfRefreshComputed(report);
  if (table->blobColumnCount > 0) ztoleRenumberColumnItems(report, 1);
  if (!queryMode.active()) {
    report->scrollY = 0;
    gfVisibleRows(report);
    gfUpdateScrollBars(report);
  }
  gfResetReportGraphs(report);
  if ((report->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(report->window, 0);
  if (redraw != 0) {
    gfSetCurrentCell(report, 0, 0, 0);
    gfScrollMessage(report, 0, 0, GF_SCROLL_TO_POSITION);
    if (report->window != 0) {
      InvalidateRect(report->window, nullptr, TRUE);
      UpdateWindow(report->window);
    }
  }
  table->filterChanged = 0;
  return table->filtered.count;
}
