// Taking rows out and freeing them: deleting a primary row into the delete
// buffer, freeing a row's view states, originals and group values, freeing
// all rows of a table, and freeing a whole table definition.
#pragma once

#include <cstdint>

#include "data/row_records.h"

struct ReportObject;

// Takes primary row `row` out of the primary buffer. A loaded row of an
// updatable table moves to the end of the delete buffer with its values,
// except that its OLE and blob items are released, freed and nulled; any
// other row is freed. Unless `keepSlot` is set, the rows after it move down
// one slot (their items learn their new row index) and the count drops by
// one; with `keepSlot` the slot of a freed row is nulled and the count is
// the caller's.
void tblDeleteRowToBuffer(ReportObject* report, int32_t row, int keepSlot);

// Frees the view states (with the group values hung on them, through the
// control of each view) and the saved original values of row `row` of
// `rows`, a row of `report`'s table; the row itself and its values stay.
void tblFreeRowViews(ReportObject* report, RowRecord** rows, int32_t row);

// Frees the saved original values of a row of `report`'s table, leaving the
// row without originals.
void tblFreeRowOriginals(ReportObject* report, RowStatus* status);

// Frees row `row` of `rows`, a row of `report`'s table: its view states and
// originals, its values (OLE and blob items released first) and the row.
// The slot still points to the freed row; clearing it is the caller's.
void tblFreeRow(ReportObject* report, RowRecord** rows, int32_t row);

// Frees the group aggregate values hung on `state`, a view state of the
// view of `viewControl`, level by level, and its group band record, all in
// viewControl's pool, and nulls them.
void tblFreeRowGroupValues(ReportObject* viewControl, RowViewState* state);

// Frees every row of the delete, filter and primary buffers (nested child
// instances of the primary rows included) and resets the row bookkeeping:
// counts, capacities, arrays, the nested row counter and the row-id counter
// go to 0, the page table is freed and the row-set list starts afresh. Then
// the graphs and OLE objects are refreshed, and with `redraw` set the visible
// rows are recomputed, the current cell cleared and the window invalidated;
// sharing controls are refreshed.
void tblFreeAllRows(ReportObject* report, int redraw);

// Frees every primary row and the primary array, and clears the table's
// retrieval-ended flag.
void gfCrossFreeRows(ReportObject* report);

// Frees the control's table definition with its primary rows: the select
// text, the cached row-search expression, every column's names, texts,
// validation expressions and code table, and the TableRecord; the control's
// table becomes null.
void gfCrossFreeTable(ReportObject* report);

// A column descriptor table: a count, then one entry per column or argument
// with its type, a null indicator and its value.
struct ColumnDescriptor {
  uint8_t type;
  int16_t nullIndicator;
  void* value;  // a pool piece, or null
};

struct ColumnDescriptorTable {
  uint16_t count;
  ColumnDescriptor entries[];
};

// Frees every value of the table and the table, in `report`'s pool. Null is
// ignored.
void tblFreeColumnTable(ReportObject* report, ColumnDescriptorTable* table);
