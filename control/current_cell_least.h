// The current cell of a control, in its least form: the row and tab
// position are stored and nothing else happens.
#pragma once

#include <cstdint>

struct ReportObject;

// Makes (row, column) the current cell: row 0-based in the primary buffer,
// column an index into the display columns; -1, -1 means no current cell.
// `flag` is kept for the cell-move path of the row view and not used here.
void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t column, int flag);
