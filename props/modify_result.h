// Freeing the texts the property interface hands back: Modify's error text
// and Describe's answer, both in the heap of the window's report.
#pragma once

#include "platform/win_types.h"

// Frees `text`, returned by gfModify or gfDescribe for `window`, in the heap
// of the window's report. Does nothing when the window has no report, the
// text is null or it is the error text of a window without a report.
void gfModFreeResult(HWND window, char* text);
