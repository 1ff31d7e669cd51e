// The pagination layout has not made yet: one page, the client area as the
// screen page; and the start time of a print job, kept in the report.
#include "render/pagination.h"

#include "format/date_time.h"
#include "model/records/report_object.h"

int32_t gfPaginationRowPage(const ReportObject*, int32_t) { return 0; }

int32_t gfPaginationPageCount(const ReportObject*) { return 1; }

int32_t gfPaginationScreenPageHeight(const ReportObject* report) { return report->clientHeight; }

int32_t gfPaginationPageAcross(const ReportObject*) { return 1; }

void gfPrintTakeStartTime(ReportObject* report) { fmtNow(&report->printStartTime); }

bool gfPrintStartTime(const ReportObject* report, DateTimeValue* time) {
  if ((report->stateFlags & STATE_PRINTING) == 0 || report->printStartTime.day == 0) return false;
  *time = report->printStartTime;
  return true;
}
