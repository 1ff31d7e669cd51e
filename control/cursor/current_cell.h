// The control's current cell: a row of the primary buffer and a position in
// the table's tab-walk list, made current without scrolling.
#pragma once

#include <cstdint>

struct ReportObject;

// Makes (row, tab) current: row 0-based in the primary buffer, tab a
// position in the tab-walk list (-1 clears the column). The tab becomes -1
// when the buffer is empty, when the row is at or past the last row, or
// when the report has no tab stops; the row is stored as given even then,
// so the current row may lie outside the rows and every reader tests it.
// A cell that cannot take the cursor (width 0, protected, invisible, or on
// a hidden row) is passed over forward, wrapping to the next row. When the
// row changes and the host asked for it, GFN_ROWFOCUSCHANGING may refuse
// the move (the old cell stays). The old and new cells are repainted. With
// `notify` 1 the host then hears GFN_ROWFOCUSCHANGED for a new row and
// GFN_CELLCHANGING (argument 1 the row from 1, 2 the column's event name)
// for a new cell, after the cell is stored. A control that shows no
// current cell (a windowless nested child, rich text, a host routine or a
// headless control) only records the cell, and only when headless.
void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t tab, int16_t notify);
