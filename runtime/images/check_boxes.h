// Check-box and radio-button pictures cut from a check-box sheet of 4
// columns and 3 rows of equal cells: the system's sheet or the library's own.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

// Cell (column, row) of the system's sheet (or, with `ownSheet`, of the
// library's) on a new bitmap first filled with `background`; 0 when the
// sheet cannot be loaded. The caller deletes the bitmap.
HBITMAP shCheckBitmapCell(int column, int row, COLORREF background, BOOL ownSheet);

// The size of one cell of the system's sheet, measured on the first call.
void shCheckBitmapSize(int* width, int* height);
