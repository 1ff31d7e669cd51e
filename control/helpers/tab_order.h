// The tab walk of a control: the column objects the cursor moves over, and
// the per-column set-up the report needs before its first row is edited.
#pragma once

#include <cstdint>

struct ReportObject;

// For every table column raises the table's longest value length to the
// column's length (at least 512, at most 32767) and builds its code table
// anew; then appends every column object to the table's display-column
// array, in the report's object order, and counts its tab stops. A column
// outside the detail band, in a label, composite or nested-child report, in a
// control with style bit 0x0010, or with tab sequence 0 gets GF_NO_TAB_STOP
// and no tab stop. The array is made anew, with a null entry behind the
// last (the sort's end mark); the current column is cleared
// when it no longer exists.
void gfCtlBuildTabOrder(ReportObject* report);
