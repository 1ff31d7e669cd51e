// Recalculation triggers: what the row operations call after rows were
// loaded, reset, sorted, filtered or changed as a whole.
#pragma once

struct ReportObject;

// Brings the report-wide aggregates up to date after the rows changed: the
// report's aggregate values are marked stale, so that the next reader
// recomputes them. Nothing when the report has neither page nor report-wide
// aggregates.
void gfRefreshComputed(ReportObject* report);

// Called by an evaluator that reads a report-wide aggregate while the stale
// flag is set, to compute those aggregates at once. The aggregate functions
// that would compute them are not part of the engine yet, so the values stay
// as they are (missing values read as null) and the flag stays set.
void tblComputeAggregatesNow(ReportObject* report);
