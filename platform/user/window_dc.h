// The seam between USER and the GDI: every device context of a window is
// made and ended here. Until windows have surfaces to draw on, no DC can be
// made and these answer 0 (and false), which callers treat as "no DC".
#pragma once

#include "platform/win_types.h"

enum class WindowDCArea { Client, Window };

// A DC drawing into `area` of `hwnd` (0: the screen), clipped to `clip`
// (coordinates of that area; nullptr: all of it). 0 when none can be made.
HDC acquireWindowDC(HWND hwnd, WindowDCArea area, const RECT* clip);

// Ends a DC made by acquireWindowDC; false when `hdc` is not one.
bool releaseWindowDC(HWND hwnd, HDC hdc);

// Moves the pixels of `rect` (client coordinates of `hwnd`) by dx, dy within
// `clip`. False when the window has no pixels to move, and the caller must
// repaint instead.
bool moveWindowPixels(HWND hwnd, int dx, int dy, const RECT& rect, const RECT& clip);
