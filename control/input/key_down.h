// The navigation keys of the control: Tab and Shift+Tab between columns,
// Enter and the arrows between rows (the arrows step through radio buttons
// on such a column), the page keys, Home and End, and Escape to reload the
// edit. Refusals at an edge tell the host, which may move the focus on.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_KEYDOWN of `virtualKey` (`keyData` the message's lParam), after the
// host did not take it as GFN_KEYDOWN; Shift, Ctrl and Alt are read from
// the keyboard state. 1 when a notification took the key (tab-out, or the
// host's non-zero reply to GFN_ENTER), else the navigation result (1 when
// a move was refused at an edge) or the radio result.
int32_t gfWinKeyDown(ReportObject* report, int virtualKey, LPARAM keyData);
