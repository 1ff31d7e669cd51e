// The services under a crosstab calculation: typed values of source rows,
// the row comparison of its sorts, the value slots of its column records,
// storing result rows into the shown table, the crosstab data statements,
// the look-ups of the crosstab functions of expressions and the saving of
// the source rows.
#pragma once

#include <cstdint>
#include <vector>

#include "composite/crosstab/crosstab_types.h"
#include "model/records/table_record.h"

struct CompiledExpr;
struct RowRecord;

// The value of `root` for the report's evaluation row (clamped to the last
// row) as a typed piece of the report's pool under `tag`: boolean 2 bytes,
// number and integer a double, string and bitmap the text (an absent string
// the empty one), date, time and datetime the 12-byte value, anything else
// one NUL. Its byte length goes to `length` when given.
void* gfCrossEvalValue(ReportObject* report, CompiledExpr* root, uint32_t tag, uint32_t* length);

// True when a typed value of column kind `kind` is null: a number equal to
// the null marker, a date or datetime without its date, a time without its
// hour.
bool gfCrossValueIsNull(const void* value, uint8_t kind);

// What a row sort compares by: one root evaluated for two row pointers, or,
// once gfCrossSetFastCompare switched it on, the stored values of the column
// a plain column reference names.
struct CrosstabSortContext {
  ReportObject* report;
  CompiledExpr* root;
  int16_t fastColumn;  // 0: evaluate
  uint8_t fastType;
  // A copy of the report's table whose only row is the row evaluated; made
  // at the first comparison that evaluates.
  std::vector<unsigned char> scratch;
  RowRecord* scratchRow;
};

// -1, 0 or 1 comparing rows `a` and `b` (RowRecord pointers of the report's
// table) by the context: strings by lstrcmp, numbers numerically, dates and
// times as date-time values; a null before every value, two nulls equal.
int gfCrossCompareRows(void* context, const void* a, const void* b);

// Switches a plain column reference (not the original-value form) of the
// context's root to direct comparison of stored values, or back with `on`
// false.
void gfCrossSetFastCompare(ReportObject* report, CrosstabSortContext* context, bool on);

// Appends an empty slot to record `index` of the work, growing it by 25.
void gfCrossAddSlot(ReportObject* report, CrosstabWork* work, int16_t index);

// Slot `row` (0-based result row) of record `index` set to `value`, the
// record first padded with empty slots up to that row. A value it replaces
// is freed.
void gfCrossSetSlot(ReportObject* report, CrosstabWork* work, int16_t index, int32_t row, void* value);

// One empty slot in each generated column of the first `groupCount` column
// groups (`valueCount` columns each).
void gfCrossPadSlots(ReportObject* report, CrosstabWork* work, int16_t groupCount, int16_t valueCount);

// Stores every result row, in result row order, into the report's table,
// which the build made for the work's columns.
void gfCrossPopulate(ReportObject* report, CrosstabWork* work);

// The same into the shown table of a static crosstab: a generated column
// takes the values of the column group its parsed headings name, or none.
void gfCrossPopulateStatic(ReportObject* report, CrosstabWork* work);

// Appends to the work's text the Modify statements that set the crosstab
// data texts of the report's table: text 0 the value texts of the
// generated columns, text u the runs of headings of column level
// (column expressions - 1 - u). Every row-data text is escaped so that it
// reaches the table unchanged, whatever characters it holds.
void gfCrossWriteCrosstabData(ReportObject* report, CrosstabWork* work);

// Append a "gridform.sparse" statement naming the first (row expressions -
// 1) columns, and a "gridform.table.sort" statement sorting by the row
// columns ascending.
void gfCrossWriteSparse(CrosstabWork* work, const TableRecord* table);
void gfCrossWriteSort(CrosstabWork* work, const TableRecord* table);

// A copy of `text` in `heap` under `tag` with "~" before every double quote
// and every tilde.
char* gfCrossEscapeText(PoolHeap* heap, const char* text, uint32_t tag);

// Where a heading or value text stands inside a crosstab data text: a copy
// with "~~" for a tilde and "~t" for a tab, so that the tabs between texts
// stay the only ones; and the reverse, in place.
char* gfCrossStoredText(PoolHeap* heap, const char* text, uint32_t tag);
void gfCrossUnstoreText(char* text);

// The column key of a column group: its header texts joined, each ended by
// a separator no text of a row can hold; a piece of `heap` under `tag`.
char* gfCrossJoinKey(PoolHeap* heap, uint32_t tag, char* const* texts, int16_t count);

// Non-zero when `column` and `value` are non-zero and generated column
// `column` of the report's table belongs to value expression `value`.
int gfCrossColumnIsValue(ReportObject* report, int16_t column, int16_t value);

// Non-zero when `column` belongs to value expression `value` and has
// headings whose texts from the outermost level down to (heading count -
// `level`) match `text`: joined without separator when there are more than
// two levels, else the one text at that level.
int gfCrossColumnMatchesHeader(ReportObject* report, int16_t column, int16_t value, int16_t level, const char* text);

// A copy (in the report's pool) of the heading text of `column` at `level`,
// joined with the outer levels when there are more than two; null when the
// column has no headings or fewer than `level`.
char* gfCrossColumnHeaderText(ReportObject* report, int16_t column, int16_t level);

// The stream of the temporary storage file the source rows are kept in:
// "data", or for a nested child its "crossnest_" name with the object and
// row paths of its nesting, written to `out` (kElementNameSize bytes).
// False when the name does not fit.
bool gfCrossSourceStreamName(ReportObject* report, char* out);

// Keeps the report's current (source) rows for a later calculation, in the
// stream "data" (for a nested child its "crossnest_" name) of a temporary
// storage file, frees them and installs `displayTable`. False when the rows
// could not be kept: no file could be made or written.
bool gfCrossSaveSource(ReportObject* report, TableRecord* displayTable);
