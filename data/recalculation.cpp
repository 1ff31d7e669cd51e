// The recalculation triggers of whole-row changes and of stale reads.
#include "data/recalculation.h"

#include "model/records/report_object.h"
#include "model/records/table_record.h"

void gfRefreshComputed(ReportObject* report) {
  bool hasReportAggregates = report->table != nullptr && report->table->aggregates != nullptr;
  if (!hasReportAggregates && report->pageAggregates == nullptr) return;
  report->stateFlags |= STATE_AGGREGATES_STALE;
}

void tblComputeAggregatesNow(ReportObject*) {}
