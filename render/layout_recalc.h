// Recomputing a control's layout after its rows changed. Until layout
// paginates reports and sizes bands, this places the rows of the control's
// view one after another by their heights (rows side by side sharing a
// line), which is what the visible rows and scroll bars read.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// Restacks the tops of the primary rows in the control's own view: row 0 at
// 0, every later row below the one before it by that row's height, rows
// across one line sharing its top. `dc` (or 0) is the device to measure
// with; the stacking needs none.
void gfLayoutRecalc(ReportObject* report, HDC dc);
