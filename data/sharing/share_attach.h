// Attaching a control to another control's rows and detaching it again. The
// attached control (a secondary) keeps its own report and table definition
// but reads and writes the rows of the primary, which owns them; views are
// numbered 1, 2, ... in the order the secondaries were attached, 0 being the
// primary's own.
#pragma once

#include "platform/win_types.h"

// Makes the control of `secondary` show the rows of the control of
// `primary` (of its primary, when `primary` is itself a secondary). The
// secondary's own rows are discarded. 0 when done or when it already shares
// that primary's rows; -5 for a window without a control, the same window
// twice, a nested child report on either side, or column types that differ
// (datetime and date count as equal); -2 when the column counts differ.
// Nothing changes on a failure.
int shareData(HWND primary, HWND secondary);

// Detaches `window` from the control of `primary` (every secondary when
// `window` is `primary` itself): the detached control is left with empty
// buffers of its own, its view is removed from every row (the view states
// freed when `freeStates` is set) and the remaining secondaries are
// renumbered. Nothing when the primary has no share list or `window` is not
// in it.
void shareDataOff(HWND primary, HWND window, int freeStates);

// Detaches `window` from its primary, or all of its secondaries from a
// primary, freeing the view states. A secondary whose primary has no
// control any more is left with empty buffers. -5 when the window has no
// control, else 0.
int gfShareStop(HWND window);
