// The subclass procedure of every in-place edit window and of the static
// child of a drop-down that may not be typed in: which keys the edit keeps
// and which go to the control, the locale's decimal separator for the
// keypad decimal key, the cell's background, and the double click that a
// quick second click after activating a cell makes.
#pragma once

#include "platform/win_types.h"

extern "C" LRESULT GFWINPROCEDIT(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
