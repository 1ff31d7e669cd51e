// What expressions read of the pages: the page tables layout makes while
// printing and previewing, the client area as the screen page; and the
// start time of a print job, kept in the report.
#include "render/pagination.h"

#include "format/date_time.h"
#include "model/records/report_object.h"
#include "render/page_layout/page_layout.h"

int32_t gfPaginationRowPage(const ReportObject* report, int32_t row) {
  const PageRecord* page = gfLayoutPageOfRow(report, row);
  return page != nullptr ? page->pageNumberBase : 0;
}

int32_t gfPaginationPageCount(const ReportObject* report) {
  if (report->pageTable == nullptr) return 1;
  return report->layout.lastSheet + 1;
}

int32_t gfPaginationScreenPageHeight(const ReportObject* report) { return report->clientHeight; }

int32_t gfPaginationPageAcross(const ReportObject*) { return 1; }

void gfPrintTakeStartTime(ReportObject* report) { fmtNow(&report->printStartTime); }

bool gfPrintStartTime(const ReportObject* report, DateTimeValue* time) {
  if ((report->stateFlags & STATE_PRINTING) == 0 || report->printStartTime.day == 0) return false;
  *time = report->printStartTime;
  return true;
}
