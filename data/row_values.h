// Values in rows: the loader's store (appending rows as it goes), the edit
// that keeps a row's original values and flags it, the deep copy of a row's
// values, and the release of one value.
#pragma once

#include <cstdint>

#include "data/row_records.h"

struct ReportObject;
struct TableRecord;

// Stores `value` (a pool piece of the control in the form of the column's
// type, or null) into column `column` of primary row `row`, appending a row
// when `row` equals the row count (the only index beyond the rows a caller
// may pass). The row then owns the value. A different value already in the
// slot is freed. Raises the row's change count and its row set's version.
// Returns the stored value. Rows come this way from report files, imports,
// change blobs, typed blocks, query rows, inserts and the DATA statement.
void* tblStoreValue(ReportObject* report, int32_t row, int16_t column, void* value);

// Stores `value` into column `column` of row `row` of `rows`, rows the
// report definition carries (its DATA statement), appending a row when `row`
// equals their count. Such rows have no view states (their array is null):
// no view shows them until they are copied or stored into a buffer. The row then owns the
// value, and the store counts as one change of the row; no row set, share
// list or nesting parent hears of it, as the definition's rows belong to
// none.
void tblStoreDefinitionValue(ReportObject* report, RowBuffer* rows, int32_t row, int16_t column, void* value);

// Edits column `column` of primary row `row` (below the row count): the
// first edit of a column of a loaded row keeps the old value as the row's
// original, later edits free the value they replace; flags the row modified,
// and key-changed for a key column of a loaded row. A control that only
// views rows owned by another control edits the owner's row, with the value
// moved into the owner's pool. Returns the stored value (null when the
// owning control is gone; the value is freed then).
void* tblSetValue(ReportObject* report, int32_t row, int16_t column, void* value);

// tblSetValue on buffer `buffer` (ROWBUFFER_PRIMARY, _DELETE, _FILTER). Any
// other number does nothing and returns null; the value stays the caller's.
void* tblSetBufferValue(ReportObject* report, int buffer, int32_t row, int16_t column, void* value);

// Gives row `targetRow` of `targetRows` a copy, in the control's pool, of
// every value of row `sourceRow` of `sourceRows`; NULL values and the types
// that have no copyable value (blob, OLE) store null. Values the target row
// held are freed. Raises the target's change count and row-set version.
void tblCopyRowValues(ReportObject* report, RowRecord** targetRows, int32_t targetRow, RowRecord** sourceRows,
                      int32_t sourceRow);

// Copies the rows the report definition carries (its DATA statement) into
// the primary buffer from row 0 on; the definition keeps its own rows.
void tblCopyDataRows(ReportObject* report);

// Frees a value of column `column` held by a row of the control: an OLE or
// blob item is released first. Null is ignored.
void tblFreeValue(ReportObject* report, int16_t column, void* value);
