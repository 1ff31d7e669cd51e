// Input focus of the report control: passing it on to the in-place edit,
// repainting the focus marks, and telling the host when the focus enters or
// leaves the control's family of windows (the control, its edit child and
// the lists they drop down).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_SETFOCUS: sets the has-focus flag, passes the focus on to the in-place
// edit child when there is one (not while edit placement is suspended nor
// in print preview), repaints the focus marks unless the focus came from
// the control or its edit child, and sends GFN_GETFOCUS when the flag was
// not already set. Returns 0.
int32_t gfWinSetFocus(ReportObject* report, HWND windowLosingFocus);

// WM_KILLFOCUS: nothing while the focus stays in the control's family
// (outside print preview); otherwise closes the drop-down list, clears the
// flag, repaints the focus marks and sends GFN_LOSEFOCUS when the flag was
// set. Returns 0.
int32_t gfWinKillFocus(ReportObject* report, HWND windowGettingFocus);

// Invalidates what shows the focus (the whole window, erased, for
// processing style 3; else the four edges of the current row's focus
// rectangle when the row indicator is one) and updates the window.
void gfWinShowFocus(ReportObject* report);
