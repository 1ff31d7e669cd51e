// Recalculation triggers: what the row operations call after rows were
// loaded, reset, sorted, filtered or changed as a whole.
#pragma once

struct ReportObject;

// Brings the report-wide aggregates up to date after the rows changed: the
// report's aggregate values are marked stale, so that the next reader
// recomputes them. Nothing when the report has neither page nor report-wide
// aggregates.
void gfRefreshComputed(ReportObject* report);
