// The WM_CREATE handling of a control window: adopting or building its
// report, and every step that makes a new control ready.
#pragma once

#include "platform/win_types.h"

struct CREATESTRUCT;
struct ReportObject;

// Prepares the new control `window`. The report is the creation parameter
// when that is a record tagged "zgf" (and style bit 0x0080 is clear), else
// the one the window title names (see title_path.h). Returns 1 when the
// control is ready, -1 when the title names no report that could be built:
// the window then has no record, and the window procedure fails the
// creation with that result.
LRESULT gfOnCreate(HWND window, const CREATESTRUCT* createStruct);

// The record the creation parameter carries, when it is one tagged "zgf" and
// style bit 0x0080 does not ask for the title; else null. Such a record is
// the creator's until the window is made.
ReportObject* gfWinAdoptedReport(const CREATESTRUCT* createStruct);

// Moves the rows the report definition carries (its DATA statement) into
// the primary buffer: every column without a compute expression and not of
// type blob, row by row, with the table's sharing list set aside during
// each store so that sharing views are not touched; then frees the pending
// rows and forgets them.
void gfWinStorePendingRows(ReportObject* report);

// True when the top-level ancestor of `window` belongs to the module whose
// file is dlgedit.exe (compared ignoring case).
bool gfWinUnderDialogEditor(HWND window);
