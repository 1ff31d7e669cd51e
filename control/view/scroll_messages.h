// The control's answers to WM_HSCROLL and WM_VSCROLL, and the engine's own
// scrolling to an absolute pixel position (code GF_SCROLL_TO_POSITION).
#pragma once

#include <cstdint>

#include "control/window/control_messages.h"
#include "platform/win_types.h"

struct ReportObject;

// WM_HSCROLL: moves the pane of `barWindow` (the right pane for the right
// pane bar, else the left or only pane) by the scroll code `code`;
// `position` is the thumb position 0..10000 for codes 4 and 5 (code 5 only
// with live scrolling) and a pixel position for GF_SCROLL_TO_POSITION. The
// move stays within 0..the pane's maximum; grid and crosstab reports move by
// whole columns. A move of 0 does nothing. Returns 0.
int32_t gfScrollHorizontal(ReportObject* report, HWND barWindow, int32_t position, int code);

// WM_VSCROLL with the same conventions (`barWindow` is not looked at), by
// the control's vertical mode: pixels, row tops, offsets inside a tall row,
// or the stacked pages of print preview, where a dragged thumb shows the
// page indicator "Page: %ld" and its release shows the page under it.
// Nothing in print preview without a page table. Returns 0.
int32_t gfScrollMessage(ReportObject* report, HWND barWindow, int32_t position, int code);
