// Print jobs: a report printed page by page on the default printer (or
// into a DC the caller hands in), laid out again in printer pixels, each
// page cut into horizontal strips when the report is wider than the paper
// and into newspaper columns when print.columns asks for them, with the
// host told of the start, each page and the end, and the control's screen
// state back as it was afterwards.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Prints the report. With `hdc` 0 the job makes its own printer DC and
// document, a nonzero `jobOrFlag` then suppressing the abort dialog; with a
// DC, `jobOrFlag` is a print-job block that must hold that DC, and the job
// prints into it without starting or ending a document, without an abort
// procedure or dialog, and leaves the DC to the caller. Only one job runs
// at a time in the process. Returns 0 when the job ran to its end, -1 when
// it was refused, no printer DC was made, the document could not start or
// the job was cancelled. Whatever way it ends, also when the control dies
// under it and the call unwinds, the printer DC and document, the abort
// dialog and the job's abort flag are cleaned up.
int32_t gfPrintReport(ReportObject* report, uint16_t jobOrFlag, HDC hdc);

// Cancels the report's running job: -1 when it is not printing, else sets
// the job's abort flag and printCancelled and returns 1.
int32_t gfPrintCancel(ReportObject* report);
