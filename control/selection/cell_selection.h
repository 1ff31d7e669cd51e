// Selecting cell ranges with the mouse, in its least form until range
// selection is built: no range starts at a click, and clearing drops the
// selection text the control keeps.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// Starts or extends a range at client point `point`: 1 when a range
// selection began. The least form starts none and answers 0.
int gfSelMouseDown(ReportObject* report, POINT point);

// Moves the other corner of the last range to `point`. Nothing in the
// least form.
void gfSelExtendRange(ReportObject* report, POINT point);

// Ends the range drag. Nothing in the least form.
void gfSelMouseUp(ReportObject* report);

// Removes every selected range and repaints the control. Nothing when
// nothing is selected.
void gfSelClearRanges(ReportObject* report);
