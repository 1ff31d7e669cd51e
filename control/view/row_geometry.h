// The control's virtual column of rows: where a row starts, which row lies
// at a vertical position, which rows the view shows, and in print preview
// or while printing the page that holds the view.
#pragma once

#include <cstdint>

struct PageRecord;
struct ReportObject;

// Rows standing side by side on one line of the view (n-up and label
// reports): at least 1.
int32_t gfRowsPerLine(const ReportObject* report);

// True when rows have heights of their own (an autosizing detail band or
// per-row heights) instead of all being one detail band high.
bool gfRowsVaryInHeight(const ReportObject* report);

// The height of the detail area the rows are shown in: what the client-size
// layout gave the detail band, or the whole client area before any.
int32_t gfDetailAreaHeight(const ReportObject* report);

// The height in pixels of row `row` in the view: its own height when rows
// vary in height, else the detail band's.
int32_t gfRowHeight(const ReportObject* report, int32_t row);

// The top of primary row `row` in the virtual detail area, pixels. In a
// report with groups a row that starts a group gets the top of its group
// headers, so that the headers belong to the row. 0 for a row without a
// view entry.
int32_t gfRowTop(const ReportObject* report, int32_t row);

// The row at virtual position `y` (a negative y counts as 0): the last row
// whose top is at or above y, moved back to the first row of its n-up line.
// -1 without rows.
int32_t gfRowAtVirtualY(const ReportObject* report, int32_t y);

// Recomputes the table's first and last visible rows: -1 both without rows;
// a nested child without a window of its own keeps them; in print preview
// or while printing they are the rows of the page at the view (see
// gfRowPageRecord); otherwise the first is the row at the vertical position
// and the last the last row shown whole in the detail area (never before
// the first). When either changed, the page-scope aggregates are computed
// again.
void gfVisibleRows(ReportObject* report);

// The page of the page table whose range holds the vertical scroll position
// (null without a page table, or for a composite report outside printing):
// the table's first and last visible rows become the page's, and a report
// that is no nested child scrolls to the top of the page's first row.
const PageRecord* gfRowPageRecord(ReportObject* report);

// Called after the window size, the layout or the horizontal position
// changed. The row view keeps nothing that depends on them, so it does
// nothing; callers keep calling it so that such state has one place to go.
void gfRowLayoutHook(ReportObject* report);
