// Where a drop-down cell's list window goes: below the cell when it fits
// on the screen, else above it, as wide as the cell or a percentage of it,
// and kept within the screen's right edge.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The list window's rectangle on a screen `screen` big for a cell at
// `cell` (screen coordinates, already enlarged by a pixel on every side)
// and a list `listHeight` high, `percentWidth` percent of the cell wide (0:
// the cell's width).
RECT gfEditStyleListPlacement(const RECT& cell, int listHeight, int percentWidth, SIZE screen);

// Moves `listWindow` next to the cell of `column` at `cellRect` (client
// coordinates of the control), with the cell lowered to `minimumHeight` under
// allowedit, and repaints it. The control keeps no edit slots yet, so the
// list window is given by the caller.
void gfEditStylePlaceDropDown(ReportObject* report, ObjectRecord* column, HWND listWindow, const RECT* cellRect,
                              int listHeight, int minimumHeight);
