// Sort keys from text: the text of a table's or group's sort (a simple list
// of column names or numbers each followed by A or D, or else a list of
// expressions) parsed into the sort-key list the row sort orders by.
#pragma once

#include <cstdint>

struct ExprSymbolTable;
struct ReportObject;
struct SortKeyList;

// Parses `text` against the report's columns and `symbols`. The simple
// syntax is tried first: keys separated by blanks or commas, each a column
// number (at most five digits) or a column name (at most 49 characters,
// found without regard to case) directly followed by A or D; the column must
// exist and be neither computed nor a blob. Otherwise the text is read as a
// list of expressions (gfExprParseSortKeys, with `compileFlag` as its
// end-allowed flag, so that with 0 only the simple syntax can succeed). On
// success the old list is freed and replaced (an empty text leaves no list),
// the report is marked as changed and 1 returned; otherwise -1 and the old
// list stays.
int gfParseSortSpec(ReportObject* report, ExprSymbolTable* symbols, const char* text, SortKeyList** list,
                    int compileFlag);
