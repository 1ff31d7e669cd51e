// GFWINPROC, the window procedure of class ztgfg60: the one entry of all
// work done in a control. Each activation runs under the control's catch
// point, so that a Throw from any depth ends the message with -1.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// The exported window procedure. WM_GETMINMAXINFO is answered first (no
// minimum, 32767 maximum); a window without a record answers through
// DefWindowProc; WM_CREATE sets the control up (-1 fails the creation when
// no report could be had); a headless control passes window messages other
// than WM_CREATE, WM_DESTROY and WM_SIZE to DefWindowProc. Everything else
// is dispatched by message number.
extern "C" LRESULT GFWINPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether `report` is a creator's record whose window is still being made:
// a window destroyed then (by host code that a notification of the set-up
// ran) hands the record back to its creator, whose creation call fails,
// instead of freeing it.
bool gfWinCreatingCallersRecord(const ReportObject* report);

// The handling of the private messages from GFM_REFRESHEDIT to
// GFM_PRINTSETUP for `report`, inside an activation of its window.
LRESULT gfWinPrivateMessage(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The handler of the messages that carry data: GFM_SETSORT, GFM_SETFILTER,
// GFM_IMPORT, GFM_GETSQLSELECT, the reserved 0x53C to 0x53E,
// GFM_SETTYPEDROWS, GFM_SETFONTMETRICS and GFM_SETCALLBACK. The record is
// window long 0 of `window`; 0 for a window without one.
LRESULT gfWinDataMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The context menu at the cursor: menu 30 for processing styles 3 and 6,
// else menu 28; the chosen command arrives as WM_COMMAND.
void gfWinContextMenu(ReportObject* report, HWND window);
