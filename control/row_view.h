// The control's view of its rows: which rows are visible, the current cell,
// and the scroll bars that follow the rows.
#pragma once

#include <cstdint>

struct PageRecord;
struct ReportObject;

// Recomputes the first and last primary rows visible in the control from the
// row tops and heights of its view, the vertical scroll position and the
// height of the detail area, and keeps them in the table (-1 for both when
// no row is visible). While printing or previewing a report with a page
// table they are the rows of the page at the scroll position.
void gfVisibleRows(ReportObject* report);

// The page of the page table that holds the report's vertical scroll
// position (null without a page table): the table's first and last visible
// rows become the page's, and a report that is no nested child scrolls to
// the top of the page's first row.
const PageRecord* gfRowPageRecord(ReportObject* report);

// Makes (row, column) the current cell: row 0-based in the primary buffer,
// column an index into the display columns; -1, -1 means no current cell.
// `flag` is kept for the cell-move path of the row view and not used here.
void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t column, int flag);

// Recomputes the range (0 .. 10000) and position of the vertical scroll bar
// from the height of the rows, the detail area and the scroll position, and
// sets or clears the report's tall-row mark (a row taller than the detail
// area).
void gfUpdateScrollBars(ReportObject* report);
