// What the message queue asks of the modules that make messages on demand:
// timers (WM_TIMER when due), scripted input (mouse and keyboard messages)
// and painting (WM_PAINT while an update region waits). Each answers for a
// filter (window 0: any; the range first..last, both 0: any).
#pragma once

#include "platform/user/messages/messages.h"

// True when `message` passes the range filter.
bool messageInRange(UINT message, UINT first, UINT last);

// True when messages for `target` pass the window filter `hwnd`.
bool windowPassesFilter(HWND target, HWND hwnd);

// The earliest due timer passing the filter as a WM_TIMER message; with
// `remove` it is rescheduled a period later. False when none is due.
bool takeDueTimer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);

// Milliseconds until the next timer is due (0 when one is due now); false
// when there is no timer at all.
bool timeToNextTimer(DWORD* milliseconds);

// True when `proc` belongs to a running timer.
bool isTimerProc(LPARAM proc);

// Stops every timer of a window.
void killWindowTimers(HWND hwnd);

// The next scripted mouse or keyboard message, turned into a window message
// with its target resolved (capture, the window under the point, focus).
// With `remove` the input is consumed and its side effects happen (key state,
// activation by a click, WM_SETCURSOR). False when none passes the filter.
bool takeInputMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);

// True while scripted input waits.
bool inputPending();

// A WM_PAINT for the first visible window passing the filter whose update
// region is not empty. False when none.
bool findPaintMessage(MSG* msg, HWND hwnd);
