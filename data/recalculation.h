// Recalculation triggers: what the row operations call after rows were
// loaded, reset, sorted, filtered, edited, inserted or deleted, so that the
// report-wide, page and group aggregates and the group breaks follow. While
// the host has redraw off (and the report is not printing) the work is
// deferred: the stale flag is set, and the work runs when redraw comes back
// or when an expression reads a report-wide aggregate.
#pragma once

#include <cstdint>

struct AggregateValues;
struct ReportObject;

// 1 when the report has page or report-wide aggregates, else 0.
int tblHasAggregates(const ReportObject* report);

// The report-wide aggregates after the rows changed as a whole: nothing
// without page or report-wide aggregates; deferred while redraw is off;
// otherwise computed at once.
void gfRefreshComputed(ReportObject* report);

// Computes the report-wide aggregates at once, deferral or not, and clears
// the stale flag; nothing without aggregates. Called by an evaluator that
// reads a report-wide aggregate while the flag is set.
void tblComputeAggregatesNow(ReportObject* report);

// Computes the page aggregates over the visible rows (none when no row is
// visible) into the control's page values, which it returns; without page
// aggregates, or while deferred, the values stay as they are.
AggregateValues* tblComputePageAggregates(ReportObject* report);

// Computes the report-wide aggregates over every primary row into the
// table's values, which it returns (null without a table or aggregates).
AggregateValues* tblComputeReportAggregates(ReportObject* report);

// After a Modify: deferred while redraw is off; otherwise the report-wide
// and page aggregates, and with groups the group breaks, layout, visible
// rows and scroll bars.
void tblRefreshAfterModify(ReportObject* report);

// After row `row` was deleted or inserted: the report-wide and page
// aggregates, unless deferred; nothing without aggregates. The caller
// recomputes the group breaks.
void tblRefreshAfterDelete(ReportObject* report, int32_t row);
void tblRefreshAfterInsert(ReportObject* report, int32_t row);

// After an edit, when redraw comes back with stale aggregates, or when the
// table or shared data changed: deferred while redraw is off or the window
// is hidden (unless printing); otherwise the report-wide and page
// aggregates, and when a group has aggregates the group breaks, layout,
// visible rows and scroll bars, the same first row scrolled back to the top
// and the whole window invalidated; without group aggregates the objects
// that show an aggregate result are invalidated. Nothing without aggregates
// and groups.
void tblRefreshAndRedraw(ReportObject* report);
