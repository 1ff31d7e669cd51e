// The three row buffers of a table (primary, delete, filter): finding one by
// number, growing their row arrays, and making new rows with their view
// states and row ids. Every piece lives in the pool of the control that owns
// the rows, under its allocation tag.
#pragma once

#include <cstdint>

#include "data/row_records.h"

struct ReportObject;
struct RowBuffer;
struct TableRecord;

// The buffer of `table` with number `buffer` (ROWBUFFER_PRIMARY, _DELETE,
// _FILTER), or null for any other number.
RowBuffer* tblBufferByNumber(TableRecord* table, int buffer);

// Makes slot `index` of a primary or filter buffer exist: while the index is
// at or beyond the capacity, the capacity grows by a tenth, at least 100
// slots, and the new slots are zeroed. The count is the caller's.
void tblGrowRowArray(ReportObject* report, RowBuffer* buffer, int32_t index);

// Resizes the row array of `buffer` to `capacity` slots (at least its
// capacity) and zeroes the slots beyond the old capacity.
void tblResizeRowArray(ReportObject* report, RowBuffer* buffer, int32_t capacity);

// Appends `row` to the delete buffer, which grows by 10 zeroed slots each
// time it is full.
void tblAppendToDeleteBuffer(ReportObject* report, RowRecord* row);

// Puts a new zero-filled row into slot `slot` of any row array (the buffer's
// count is the caller's), with a view state for every view of the table
// (made for the control of that view, top 0) and the next row id.
void tblNewRowRecord(ReportObject* report, RowRecord** rows, int32_t slot);

// A new zero-filled row with its status trailer, an array of one null view
// state per view, and the next row id. Used for every row the table makes.
RowRecord* tblAllocRow(ReportObject* report);

// The same row without the array of view states (a null one), for rows no
// view shows: those the report definition carries.
RowRecord* tblAllocUnviewedRow(ReportObject* report);

// A new zero-filled view state for the view of `viewControl`, allocated in
// the pool of `owner` (the control that owns the rows): height the detail
// band height of viewControl in pixels, owning window viewControl's window.
RowViewState* tblNewViewState(ReportObject* owner, ReportObject* viewControl);

// The top of row `row` in view `view` when it follows row - 1: 0 for row 0;
// else the previous row's top, plus `height` when the row index is a
// multiple of the rows-across count of `viewControl`.
int32_t tblRowTopAfterPrevious(const ReportObject* viewControl, RowRecord* const* rows, int32_t row, int view,
                               int32_t height);

// The control that holds view `view` of the rows of `report`'s table: the
// report itself for its own view, else the sharing control whose view index
// it is; null when no live control holds it. Views are matched to controls
// by view index, never by a window handle that may have died with its
// control.
ReportObject* tblViewControl(ReportObject* report, int view);

// The control that owns `state`, the view state of view `view`, when that
// control still holds the view; null when it is gone (its group values went
// with its pool) or when the view now belongs to another control.
ReportObject* tblViewStateOwner(ReportObject* report, int view, const RowViewState* state);

// The table's view count, at least 1.
int tblViewCount(const TableRecord* table);

// The view state of `row` in the table's own view (the control that owns
// the table), or null when the row or the state is missing.
RowViewState* tblOwnViewState(const TableRecord* table, RowRecord* row);
