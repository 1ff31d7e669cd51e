// Searching a control's rows by window handle: the first row for which a
// boolean expression holds, in either direction, and the first row that
// begins a new group of a given level.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// The first row (from 1) from `start` toward `end` (both from 1, each held
// to the rows there are; the search runs upward when `end` is below
// `start`) for which `expression` is true; 0 when none is, or when there
// are no rows. The compiled expression is kept on the table and compiled
// again only when the text changes; a text that does not compile leaves
// the kept one alone. -5 for a window that is no control, a null text or
// a text that does not compile.
int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end);

// The first row (from 1) at or after `start` (below 1 counts as 1) that
// begins a group of level `level` (from 1; below 1 counts as 1) or of an
// outer level; 0 when none does or `start` lies past the last row. -5 for
// a window that is no control.
int32_t gfApiFindGroupChange(HWND window, int32_t start, int16_t level);
