// What expressions read of a control's pagination (PAGE, PAGECOUNT,
// PAGEACROSS, PAGECOUNTACROSS) and of its print job (TODAY and NOW report the
// time the job started). While printing and previewing the pages are the
// page table of the last layout; the screen page is the control's client
// area.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

struct ReportObject;

// The 0-based number of the page that holds primary row `row` in print
// preview and while printing.
int32_t gfPaginationRowPage(const ReportObject* report, int32_t row);

// The number of pages in print preview and while printing, at least 1.
int32_t gfPaginationPageCount(const ReportObject* report);

// The height of one screen page in pixels; 0 when there is none.
int32_t gfPaginationScreenPageHeight(const ReportObject* report);

// The 1-based horizontal page being shown in print preview or printed.
int32_t gfPaginationPageAcross(const ReportObject* report);

// Notes the local date and time as the start of the report's print job.
void gfPrintTakeStartTime(ReportObject* report);

// True while the report prints and a start time was taken for its job; the
// time goes to `time`.
bool gfPrintStartTime(const ReportObject* report, DateTimeValue* time);
