// How wide a report is: the width of its objects, and what the horizontal
// scroll bar and the preview's paging make of it.
#pragma once

#include <cstdint>

struct ReportObject;

// Sets the report width (report units) to the right edge of its widest
// visible object: x + width, or the larger x end of a line. Objects that fit
// themselves to the window and the crosstab definition do not count.
void gfCtlComputeReportWidth(ReportObject* report);

// The report width in pixels, the net page width (the printer page less its
// left and right margins, pixels) and the pages across: the width divided by
// the net page width, rounded up, or 1 for a net page width of 0 and for a
// label report. A nested child answers for its parent control. Each result
// is stored only through a non-null pointer.
void gfCtlScrollExtent(ReportObject* report, int32_t* outWidth, int32_t* outPageWidth, int16_t* outPagesAcross);
