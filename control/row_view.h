// The control's view of its rows: which rows are visible, the current cell,
// and the scroll bars that follow the rows.
#pragma once

#include <cstdint>

struct ReportObject;

// Recomputes the first and last primary rows visible in the control from the
// row tops and heights of its view and the vertical scroll position, and
// keeps them in the table (-1 for both when no row is visible).
void gfVisibleRows(ReportObject* report);

// Makes (row, column) the current cell: row 0-based in the primary buffer,
// column an index into the display columns; -1, -1 means no current cell.
// `flag` is kept for the cell-move path of the row view and not used here.
void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t column, int flag);

// Recomputes the range (0 .. 10000) and position of the vertical scroll bar
// from the height of the rows and the scroll position.
void gfUpdateScrollBars(ReportObject* report);
