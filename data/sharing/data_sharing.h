// Rows shared between controls: a primary control owns the rows and keeps
// the windows of its secondaries in its table's share list; every row has one
// view state per sharing control. These pass a change made through one
// control on to the others: new rows, replaced buffers, changed values and
// pending edits.
#pragma once

#include <cstdint>

#include "data/sharing/share_access.h"
#include "platform/win_types.h"

struct ReportObject;
struct TableRecord;

// After primary row `row` was appended to `primary`: every secondary of the
// share list takes the primary buffer's count, capacity and array, and the
// row gets a view state for the secondary's view (in the primary's pool),
// placed after the previous row in that view.
void gfShareAddRow(ReportObject* primary, int32_t row);

// The control of `window` takes the primary, filter and delete buffers of
// `primary` and is brought up to date with them: aggregates, groups,
// layout, visible rows and scroll bars, current cell on row 0, graphs and
// OLE objects, scrolled to the top and repainted whole. Nothing for a window
// without a control.
void gfShareRefreshView(HWND window, TableRecord* primary);

// After the rows of `control` changed as a whole: gfShareRefreshView for
// every secondary of its share list.
void gfShareRefreshViews(ReportObject* control);

// Copies the nine buffer fields of the primary's table into every secondary;
// the first form then recomputes each secondary's visible rows and scroll
// bars, the quiet form does no more.
void gfSharePushBuffers(ReportObject* primary);
void gfSharePushBuffersQuiet(ReportObject* primary);

// After the value of column `column` on row `row` changed through the
// control of `window`: every control that shows the rows (the data owner and
// each of its secondaries), except the one whose window is `skip`, reloads
// its in-place edit when that cell is its current item, repaints the
// column's object on that row (and, with repeat-suppressed columns, the row
// and the next one whole), refreshes its aggregates and groups and repaints
// what depends on the column; a drop-down child also repaints its parent's
// column that shows it.
void gfShareNotifyChange(HWND window, HWND skip, int32_t row, int16_t column);

// Before an update: every secondary of the primary accepts the text pending
// in its in-place edit (gfAcceptText) and has its window updated. 0 as soon
// as one refuses its text (the others are not asked), else 1.
int gfShareAcceptAll(ReportObject* primary);
