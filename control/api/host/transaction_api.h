// The control's database transaction as the host hands it over through the
// window-handle API: cancelling what the control's own connection runs, and
// giving the control (and a crosstab's inner report) the host's block or
// taking it back. Each answers with the window-handle result codes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct DbiBlock;
struct ReportObject;

// Cancels what the control's own database block runs: an on-demand fetch is
// ended, otherwise the running statement is closed, and the cancel is marked
// in the table (and, for a nested member, in its nesting link, so that no
// further nested rows are retrieved). 1; -7 when the block then reports an
// error; -3 when the control runs nothing through a block of its own (an
// on-demand fetch is still ended); -5 for a window that is no control or a
// nested member that cannot be entered.
int32_t gfApiDbCancel(HWND window);

// Makes `transaction` the control's host block, and that of the report's
// inner report (a crosstab's source) when it has one. 0, or -5.
int32_t gfApiSetTransObject(HWND window, DbiBlock* transaction);

// Forgets the host block and the control's own block, and the inner
// report's host block; an on-demand fetch is cancelled first. 0, or -5.
int32_t gfApiResetTransObject(HWND window);

// The same for a control held directly, as GFM_RESETTRANSOBJECT resets a
// nested instance that may have no window. 0.
int32_t gfApiResetTransObjectOf(ReportObject* report);
