// The window-handle function that gives rows a height of their own without
// dragging.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Gives rows `first` to `last` (from 1; a last row beyond the table counts
// as its last row) of the control of `window` the height `height` in report
// units (a height below 0 pixels counts as 0), lays the rows out again and
// places the current cell anew. Unlike a drag it changes no object's
// height. 0, or -5 for a window without a control, a detail band whose
// height follows its contents, a first row outside the table, or a last row
// below 1 or below the first; -1 when the control was destroyed while the
// host heard of the current cell.
int32_t gfApiSetRowHeight(HWND window, int32_t first, int32_t last, int32_t height);
