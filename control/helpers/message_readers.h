// The readers behind the control's private messages that ask about its rows
// and its current cell: the current row and column, the deleted and modified
// row counts, the next selected row and the edit window of the current cell.
// A nested child answers 0 to the row, column, selection and edit questions:
// its messages normally reach it through its parent row.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;
struct TableRecord;

// The column object of the table's current column, or null when there is
// none (or the current column is a computed field).
const ColumnObject* gfCtlCurrentColumn(const TableRecord* table);

// The current row counted from 1; in a report with several rows per detail
// the row the current column shows (current row + the column's row in the
// detail). 0 without rows or current row.
int32_t gfApiGetRow(const ReportObject* report);

// The column number of the current column object; with `wantName` nonzero a
// pointer to its name instead (the object's name, else the table column's),
// owned by the report. 0 without rows or current column.
LRESULT gfApiGetColumn(const ReportObject* report, int wantName);

// Rows in the delete buffer.
int32_t gfApiDeletedCount(const ReportObject* report);

// Rows marked modified in the primary and filter buffers.
int32_t gfApiModifiedCount(const ReportObject* report);

// The first row after `row` (from 1; 0 starts at the first row) that is
// selected in this control's view, from 1; 0 when none is, or when `row` is
// not below the row count.
int32_t gfSelNextSelected(const ReportObject* report, int32_t row);

// The window the user types into: in query mode the query edit; otherwise
// the in-place edit of the current column when its edit style edits text (an
// edit, an edit mask, or a drop-down list or drop-down child report that
// allows editing); else 0.
HWND gfApiGetEditHwnd(const ReportObject* report);
