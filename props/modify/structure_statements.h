// The statements that change the structure of a live report rather than one
// attribute: CREATE adds an object written in the report syntax, DESTROY
// takes an object or a column away, and TABLE replaces the table definition,
// carrying the columns over by name. This header holds the routines those
// statements share with each other and with the crosstab and nested-report
// code, which takes objects apart without a Modify call.
#pragma once

#include <cstdint>

struct ExprDependency;
struct ModifyContext;
struct ObjectRecord;
struct ReportObject;
struct RowBuffer;
struct TableRecord;

// "DESTROY COLUMN name" or "DESTROY COLUMN #n", the lexer after the word
// COLUMN. The column keeps its slot, cleared and marked destroyed, so that
// every other column keeps its number; its object, code table, texts,
// values and the values every row holds for it are freed. 0 when done (and
// on a crosstab report, where nothing is read); 1 for no name or number, a
// name no column has, a number outside 1 .. column count, or a column that
// is destroyed already (nothing changes then).
int gfModDestroyColumn(ModifyContext* context);

// Takes `object` out of `report` and frees it: its expression dependencies,
// its place in its band, its area repainted, every value and text it holds,
// and what its kind keeps elsewhere (a column object's tab stop and column
// link, a nested report's child instances and numbering, an ole object's
// server instances). The caller has already removed its name from the
// object-name index. A grid column table the report has is freed, since its
// members may include the object; the caller builds it again. Returns 1
// when the report must be laid out again (a nested report went), else 0.
int gfModDestroyObject(ReportObject* report, ObjectRecord* object);

// Frees every value, text, font, expression list and edit style `object`
// holds (shared values stay) and nulls them; the object stays where it is.
void gfModFreeObjectValues(ReportObject* report, ObjectRecord* object);

// gfModDestroyObject within a Modify call: the object's name leaves the
// object-name index and the object the call's queue of columns whose edit
// controls are rebuilt; the grid column table it frees and a relayout it
// needs are asked of the call's follow-up work.
void gfModTakeObjectApart(ModifyContext* context, ObjectRecord* object);

// Frees every node of a dependency list (a column's or the row count's).
void gfModFreeDependencies(ReportObject* report, ExprDependency* list);

// The report laid out again for its client size, which places its bands.
void gfModLayOutForClientSize(ReportObject* report);

// 1 when the report's summary band holds an object.
bool gfModSummaryHasObjects(const ReportObject* report);

// After a statement that added or took objects away: when the summary band
// gained its first object or lost its last (`hadObjects` tells which it
// had before), the report is laid out for its client size and the call
// lays it out again at its end.
void gfModSummaryChanged(ModifyContext* context, bool hadObjects);

// Frees column `column`'s current and original value in row `row` of
// `buffer`, a buffer of the report's table: an original (unless none was
// saved) and the current value through the control that owns shared rows,
// a blob or OLE item released first. The slots end empty.
void gfModFreeRowColumnValue(ModifyContext* context, RowBuffer* buffer, int32_t row, int16_t column);

// Builds the table's array of column objects again, in object-walk order
// then sorted by tab sequence, with the count of column objects and of tab
// stops. A column object outside the detail band, in a label report, in a
// report with nested reports or in a nested child is no tab stop (32766),
// and neither is one of sequence 0.
void gfModRebuildTabOrder(ReportObject* report);

// Frees `table`, which the report no longer uses: its argument lists, texts,
// crosstab data, filter and sort, aggregates, and every column's texts,
// values, code table and dependency list, then the record.
void gfModFreeTable(ModifyContext* context, TableRecord* table);
