// The current cell of a control by window handle: reading its row and
// column, and moving it to a given row and column. In a report with several
// rows per detail a column object shows one row of its detail, so the row
// read or given is the row that column shows.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Stores the current row (from 1) in `*row` and the current column's number
// in `*column` (0 when there is no current column). 0; -3 for a member of a
// nested report, a control without rows or one without column objects; -5
// for a window that is no control or a null pointer.
int16_t gfApiGetRowColumn(HWND window, int32_t* row, int16_t* column);

// Makes row `row` (from 1) current, and in a report with editable columns
// the cell of column `column` in it, moving the in-place edit there (the
// edited text is accepted first) and repainting at once. In a report
// without editable columns only the row changes and `column` is not looked
// at. 0; -1 for a row outside the rows or an error thrown during the move;
// -2 for a column outside the table or one that takes no tab stop in that
// row; -3 for a member of a nested report or a crosstab; -5 for a window
// that is no control.
int16_t gfApiSetRowColumn(HWND window, int32_t row, int16_t column);
