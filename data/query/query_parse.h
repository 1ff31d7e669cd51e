// Reading what a user types into a criteria cell: the criterion grammar
// (an optional connector, an operator, a value or an in list), storing the
// criterion of a cell, and the rules of columns that require criteria.
#pragma once

#include <cstdint>

#include "data/query/query_criteria.h"

struct TokenStream;

// Reads the criterion `text` (already opened as `ts`) typed into `column`,
// criteria row `row`, into `*criterion` (empty on entry; it may move as it
// grows). Number columns take only values that read as numbers, so typed
// text never becomes SQL of its own. Returns 1 when the text is a
// criterion; 0 when it is refused, with the entries freed.
int gfQueryParseCriterion(ReportObject* control, TokenStream* ts, const char* text, QueryCriterion** criterion,
                          int16_t column, int32_t row);

// Stores the accepted edit text of criteria cell (column, row): the sort
// row takes the text as its one value; an empty text clears the cell;
// otherwise the text is parsed into the cell's criterion. Returns 0 when
// the text is taken, 1 when it is refused (a failed parse leaves the
// criterion empty; a refused required-column test keeps the new criterion;
// an emptied cell whose column would be refused keeps its old criterion).
int gfQuerySetCriterion(ReportObject* control, const char* text, int16_t column, int32_t row);

// 1 when `column` (whose column object requires criteria) holds an
// acceptable combination of criteria: an "=" seen, and not both another
// operator and an OR. 0 without a criteria array.
int gfQueryColumnRequiredOk(ReportObject* control, int16_t column);

// Finds the first column from `firstColumn` (counted from 1) that requires
// criteria and fails them, walking its criteria from `firstRow` (counted
// without the sort row). For the failing column, `*outColumn` is its
// number, `*outRow` its row position counted from 1 (the sort row counted
// when there is one) and `name` (at least 41 bytes) receives its object's
// name when it has one. Each column is judged by its own criteria. Without
// a failing column the out arguments are left as the caller set them.
void gfQueryCheckRequired(ReportObject* control, int32_t* outRow, int16_t* outColumn, char* name,
                          int32_t firstRow, int16_t firstColumn);

// The index of the parent report's retrieval argument that `reference` (":"
// and a name) names in a nested child report, or -1; `*isNull` tells
// whether the parent's value of it is NULL.
int gfQueryParentArgument(const ReportObject* control, const char* reference, bool* isNull);

// True when `control` is a nested child report.
bool gfQueryIsNestedChild(const ReportObject* control);

// True when the column's type holds numbers (number, decimal, real, long,
// unsigned long).
bool gfQueryIsNumberColumn(const ReportObject* control, int16_t column);
