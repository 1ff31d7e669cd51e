// Where the control window's handlers meet the in-place edit: closing the
// open drop-down list of the current cell, accepting the pending text on
// request, and the colours the edit and list children are drawn in.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Hides the drop-down window of the current cell when its column is a
// drop-down list without showlist or a drop-down child report without
// showlist (whose lists stay open). In query mode, on the sort row (row 0
// of a query with a sort row) that window is the sort-row list. Nothing
// while edit placement is suspended or without an in-place edit child.
// Returns 0.
int32_t gfEditCloseDropDown(ReportObject* report);

// Accepts the edit's pending text: gfAcceptText's result, or -1 when the
// text was refused (a zero result).
int32_t gfEditAcceptPending(ReportObject* report);

// WM_CTLCOLOR for child `child` drawing on `dc`, `type` a CTLCOLOR_ code.
// For the in-place edit with a current column the DC gets the column's
// text colour and background (the control's own when the column's
// background is transparent) for the edit's row, and the result is the
// current edit slot's brush (0 without one: DefWindowProc's answer then).
HBRUSH gfWinCtlColor(ReportObject* report, HWND child, HDC dc, int type);
