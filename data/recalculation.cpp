// The recalculation triggers and their deferral while redraw is off.
#include "data/recalculation.h"

#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_messages.h"
#include "control/view/view_styles.h"
#include "data/groups/group_breaks.h"
#include "expr/aggregates/aggregate_compute.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/layout_recalc.h"

namespace {

// Brings report-wide, page and group values up to date after row changes, or marks them stale for
// later. The triggers first ask deferred(), which either sets the stale flag and stops them or
// lets them compute at once. Results are stored back on the table (report-wide) and on the report
// (page). Where groups are involved, the breaks and the layout are redone after the values.
bool printing(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

// The deferral test: true (with the stale flag set) when the work must wait
// for redraw; otherwise the stale flag is cleared when `clearsStale`, which
// only the triggers that recompute the report-wide values ask for.
bool deferred(ReportObject* report, bool hidden = false, bool clearsStale = true) {
  // Printing overrides both reasons to wait, so a report printed with redraw off or from a hidden
  // window still gets fresh values.
  if (((report->stateFlags & STATE_REDRAW_OFF) != 0 || hidden) && !printing(report)) {
    report->stateFlags |= STATE_AGGREGATES_STALE;
    return true;
  }
  // The flag is cleared before the work is done, so a caller that gets false here must go on to
  // compute the report-wide values.
  if (clearsStale) report->stateFlags &= ~STATE_AGGREGATES_STALE;
  return false;
}

bool anyGroupAggregates(const ReportObject* report) {
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (group->aggregates != nullptr) return true;
  }
  return false;
}

void reportAndPage(ReportObject* report) {
  tblComputeReportAggregates(report);
  tblComputePageAggregates(report);
}

void regroupAndRelayout(ReportObject* report) {
  gfRecomputeGroups(report);
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
}

}  // namespace

int tblHasAggregates(const ReportObject* report) {
  const bool reportWide = report->table != nullptr && report->table->aggregates != nullptr;
  return reportWide || report->pageAggregates != nullptr ? 1 : 0;
}

void gfRefreshComputed(ReportObject* report) {
  // Testing for aggregates first keeps the stale flag from being set on a report that has none.
  if (tblHasAggregates(report) == 0 || deferred(report)) return;
  tblComputeReportAggregates(report);
}

void tblComputeAggregatesNow(ReportObject* report) {
  if (tblHasAggregates(report) == 0) return;
  // Cleared before computing: an evaluator that finds the flag set calls this function, so leaving
  // it set could lead back here in the middle of the computation.
  report->stateFlags &= ~STATE_AGGREGATES_STALE;
  tblComputeReportAggregates(report);
}

AggregateValues* tblComputePageAggregates(ReportObject* report) {
  TableRecord* table = report->table;
  // Page values alone leave stale report-wide values stale.
  if (report->pageAggregates == nullptr || table == nullptr || deferred(report, false, false)) return report->pageAggregateValues;
  // With no visible row the previous page values are kept, not emptied.
  if (table->lastRowOnPage < 0) return report->pageAggregateValues;
  const EvalContext ctx{report, table->firstRowOnPage, table};
  // The end of the range is exclusive: with rows 3 to 7 visible, 3 and 8 are passed. The old
  // values go in and the returned pointer replaces them.
  report->pageAggregateValues = gfAggComputeList(&ctx, report->pageAggregates, report->pageAggregateValues,
                                                 table->firstRowOnPage, table->lastRowOnPage + 1);
  return report->pageAggregateValues;
}

AggregateValues* tblComputeReportAggregates(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || table->aggregates == nullptr) return table != nullptr ? table->aggregateValues : nullptr;
  const EvalContext ctx{report, 0, table};
  table->aggregateValues = gfAggComputeList(&ctx, table->aggregates, table->aggregateValues, 0, table->primary.count);
  return table->aggregateValues;
}

void tblRefreshAfterModify(ReportObject* report) {
  // There is no test for aggregates here because groups need new breaks even without any; the
  // stale flag can therefore be set on a report that has no aggregates.
  if (deferred(report)) return;
  reportAndPage(report);
  if (report->groups != nullptr) regroupAndRelayout(report);
}

// The row number is not used: the aggregates are recomputed over their whole ranges.
void tblRefreshAfterDelete(ReportObject* report, int32_t) {
  if (tblHasAggregates(report) == 0 || deferred(report)) return;
  reportAndPage(report);
}

void tblRefreshAfterInsert(ReportObject* report, int32_t) {
  if (tblHasAggregates(report) == 0 || deferred(report)) return;
  reportAndPage(report);
}

void tblRefreshAndRedraw(ReportObject* report) {
  if (tblHasAggregates(report) == 0 && report->groups == nullptr) return;
  // A report without a window counts as hidden.
  const bool hidden = report->window == 0 || !IsWindowVisible(report->window);
  if (deferred(report, hidden)) return;
  reportAndPage(report);
  if (report->table == nullptr) return;
  if (!anyGroupAggregates(report)) {
    // No group values move the layout: the objects that show an aggregate
    // result (all on the row-count list) are repainted where they stand.
    gfInvalidateDependents(report, report->table->rowCountDependents, -1);
    return;
  }
  // Must be read before the relayout, which works out the visible rows again and can change it.
  const int32_t firstRow = report->table->firstRowOnPage;
  regroupAndRelayout(report);
  // The row's top is asked for only now, since new group breaks may have moved it; the old pixel
  // position could show a different row.
  gfScrollMessage(report, 0, gfRowTop(report, firstRow), GF_SCROLL_TO_POSITION);
  InvalidateRect(report->window, nullptr, TRUE);
}
