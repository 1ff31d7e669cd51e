// Bringing a control's group breaks, aggregates and view up to date after
// its rows were reordered or filtered, with the view back at the first row.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// For a control whose report has groups: refreshes the computed columns and
// the aggregates, recomputes the group breaks, lays the report out again,
// works out the visible rows and the scroll bars, makes row 0's first tab
// stop current, scrolls to the top and repaints the whole window at once.
// A report without groups is left alone. 0, or -5 when `window` is no
// control.
int32_t gfApiRecalcAndRedraw(HWND window);
