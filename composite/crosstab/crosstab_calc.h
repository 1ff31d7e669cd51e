// The crosstab calculation: from the source rows of a crosstab report, the
// distinct values of its column and row expressions, and then either a
// rebuilt table (dynamic mode) or the rows of the shown table (static mode).
#pragma once

#include <cstdint>

#include "composite/crosstab/crosstab_types.h"

struct CompiledExpr;

// Results of gfCrosstabCalcData, as bits.
constexpr int CROSSTAB_FAILED = 1;       // the definition does not fit: message 14100
constexpr int CROSSTAB_SOURCE_LOST = 2;  // the source rows could not be kept for a later calculation

// Computes the crosstab of the report's current table, which holds the
// source rows, and leaves the report showing a crosstab table:
// `displayTable`, the table shown before the rows were loaded, filled again
// or replaced by a rebuilt one. Without a definition, source rows or lists,
// `displayTable` is shown again and nothing is said. Failures and an
// overflow of the 300 columns are shown in a message box unless the report
// shows none. Returns 0 or CROSSTAB_ bits.
int gfCrosstabCalcData(ReportObject* report, TableRecord* displayTable);

// The dynamic build: a new table for the collected columns, filled with the
// result rows, its crosstab data applied and read back as headings, and the
// objects generated from the template. The columns of the first group keep
// the template's names, later groups get "name_k" for group k; a name that
// would pass 40 characters becomes "col_" and the table column number (the
// next free number when that is taken). 0, or 1 when the template's table
// lacks the designed row and value columns.
int gfCrosstabBuild(ReportObject* report, CrosstabWork* work);

// The collection steps over the source rows (rows `first` .. first + count
// - 1 of the report's primary buffer, which is the calculation's sorted
// copy): distinct column values into generated columns, then result rows
// per column run; gfCrossCollectRows answers the result rows it added.
void gfCrossCollectValues(ReportObject* report, CrosstabWork* work, int32_t rowCount);
void gfCrossCollectColumns(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count, int16_t level);
int32_t gfCrossCollectRows(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count, int16_t level);
// One generated column per value expression for the column group ending
// at row `row`, titled with the text of `lastColumnExpression` there.
void gfCrossAddValueColumns(ReportObject* report, CrosstabWork* work, int32_t row, CompiledExpr* lastColumnExpression);

// A new column record at the end of the work's records; its index.
int16_t gfCrossNewColumn(CrosstabWork* work, const char* text, uint8_t kind, int16_t templateColumn);

// The redefinition entry of the crosstab export table: it answers 0, so a
// change of a dynamic crosstab's lists is never applied.
extern "C" int GFCROSSTABDEFDYNAMIC(ReportObject* report, void* redefinition);
