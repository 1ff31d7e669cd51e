// Names in a report model: the default name of a column described by a
// database result, and the crosstab definition's checked source names.
#pragma once

#include <cstdint>

struct DescribedColumn;
struct PoolHeap;
struct ReportObject;
struct ShList;

// The default column name of `column` (number `columnNumber`) among the
// columns of a result, as a lower-cased text in `heap` under `tag`:
// "compute_%4.4d" for a computed column, "column_%4.4d" for one without a
// database name; else the database name after its first "." (prefixed with
// the table name and "_" when the result has several tables and
// `singleTable` is 0), with "_t" when `suffix` is set and "_%d" of index + 1
// when `count` is not 1 and `index` is 0 or more; cut to 40 characters,
// made to start with a letter and to hold only letters, digits, "_" and "$".
// Null when the result is still no valid name.
char* gfModelDefaultColumnName(PoolHeap* heap, uint32_t tag, int suffix, int index, int count,
                               const DescribedColumn* column, int tableCount, int singleTable,
                               int columnNumber);

// The source names of the report's crosstab definition (the first kind 10
// object of the foreground band), split at commas, checked and lower-cased,
// as a list of texts in the report's pool. Null when there is no definition,
// no names, an empty list, or any name that is empty, reserved ("column",
// "gridform", "data"), not a letter followed by at most 39 letters, digits,
// "_" and "$", or a repeat. The caller frees it with gfModelFreeNameList.
ShList* gfModelCrosstabSourceNames(ReportObject* report);

// Frees every text of a name list and the list. Null is ignored.
void gfModelFreeNameList(ReportObject* report, ShList* list);
