// Working on whole grid columns with the mouse in the heading area: the hit
// test that arms a resize (on a heading's right border) or a move and
// selection (inside a heading), the XOR feedback of a drag, what ending a
// drag writes into the report, the cell lookups of the control's selection
// code and horizontal scrolling by whole columns. Only while grid lines are
// drawn.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;
struct ShList;

// The cursor for window point `point` in the heading area: the column-drag
// cursor on a border (arming a resize of that column), 0 elsewhere; inside
// a heading a move is armed when columns may move. During a drag only the
// cursor is answered.
HCURSOR gfGridHeaderHitTest(ReportObject* report, POINT point);

// At a press on an armed move, selects the clicked column (all rows; Shift
// extends from the first selected range's column, Ctrl adds a range); then
// moves the drag feedback to window x `x`, or only erases it when `ending`
// is nonzero. Nothing for a negative x or without a table.
void gfGridSelectColumns(ReportObject* report, int32_t x, int16_t ending);

// The index before which a column dropped at window x `x` goes (0 ..
// shownCount); stores the pane of x in dropPane.
int16_t gfGridDropIndex(ReportObject* report, int32_t x);

// The window x of the boundary before column `index` in dropPane: 0 for
// index < 1, else the right edge of column min(index, shownCount) - 1.
int32_t gfGridDropLineX(ReportObject* report, int16_t index);

// Ends a resize (the column's members, later columns, spanning headings and
// the report width change by the distance dragged) or a move.
void gfGridEndColumnDrag(ReportObject* report);

// Moves column dragColumn before column dropIndex and lays the columns out
// again: 1 when the order changed, 0 when it was dropped beside itself.
int16_t gfGridMoveColumn(ReportObject* report);

// The grid column whose cell in row `row` holds window point (x, y), when
// the control may select it; else null.
ObjectRecord* gfGridColumnAtPoint(ReportObject* report, int32_t row, int32_t x, int32_t y);

// Appends to *list (made when null) every shown column whose cell in a row
// from firstRow to lastRow meets `rect` (document pixels).
void gfGridColumnsInRect(ReportObject* report, const RECT* rect, ShList** list, int32_t firstRow, int32_t lastRow);

// The pixels to scroll pane `pane` by for WM_HSCROLL code `code`, so that a
// column's left edge lands at the pane's start; `delta` is what the
// ordinary handling would scroll.
int32_t gfGridHScroll(ReportObject* report, int16_t code, int16_t pane, int32_t delta);
