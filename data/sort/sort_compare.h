// The order of primary rows under a table's sort keys: which keys read the
// stored values of a column directly, and the comparator the row sort hands
// to the heapsort.
#pragma once

#include <cstdint>
#include <vector>

#include "data/key_compare.h"

struct CompiledExpr;
struct ReportObject;
struct RowRecord;
struct SortKeyList;
struct TableRecord;
class SingleRowContext;

// How a key is read while a sort runs. A key that is nothing but a reference
// to a column's current value reads the stored value in place (the numbers
// are the direct-access root types); every other key is evaluated.
enum SortKeyAccess : uint16_t {
  SORT_EVALUATED = 0,
  SORT_DIRECT_NUMBER = 219,    // number column: stored double
  SORT_DIRECT_STRING = 220,    // char column: stored text
  SORT_DIRECT_DATETIME = 221,  // date/time column under a datetime key
  SORT_DIRECT_DATE = 222,      // date/time column under a date key
  SORT_DIRECT_TIME = 223,      // date/time column under a time key
  SORT_DIRECT_DECIMAL = 224,   // stored DEC
  SORT_DIRECT_LONG = 225,      // stored signed 32-bit integer
  SORT_DIRECT_REAL = 226,      // stored float
  SORT_DIRECT_ULONG = 227,     // stored unsigned 32-bit integer
};

// One sort over the rows of a control: its keys, how each is read, and the
// one-row context evaluated keys run in (so that offset references give
// NULL instead of reading rows the sort is moving).
struct SortRun {
  ReportObject* report;
  const SortKeyList* keys;
  std::vector<SortKeyAccess> access;  // one per key
  std::vector<int16_t> columns;       // the column a direct key reads
  SingleRowContext* rows;
};

// How key `root` is read over the rows of `table`: SORT_EVALUATED, or the
// direct access of a plain reference to a column's current value, whose
// column is then stored in `column`.
SortKeyAccess gfSortKeyAccess(const TableRecord* table, const CompiledExpr* root, int16_t* column);

// Two stored values `x` and `y` (null for NULL) of a key read with `access`
// (not SORT_EVALUATED), by the comparator's rule for that access.
KeyOrder gfSortCompareStored(SortKeyAccess access, const void* x, const void* y);

// Fills the access plan of `run` from its keys and the report's columns.
void gfSortPlanKeys(SortRun* run);

// The heapsort comparator: -1, 0 or 1 as row `x` sorts before, with or after
// row `y` (both RowRecord pointers) under the keys of `data` (a SortRun).
// NULL comes first whatever the direction, except for long, real and ulong
// columns read directly, where NULL is the lowest value and a descending key
// puts it last. Keys of a kind that has no order compare equal.
int gfSortCompareRows(void* data, const void* x, const void* y);

// Sorts `count` row pointers by the keys of `run` (the comparator's order).
// A first key read directly is taken out beside each row first (its number,
// or the sort prefix of its text), so that the sort reads the rows only on
// ties; equal rows keep their order.
void gfSortRowsByKeys(SortRun* run, RowRecord** rows, int32_t count);

// Heapsorts `count` row pointers with `compare` (handed `data`), through the
// huge-array sort when the array is too big for the small one.
void tblHeapSortRows(void* data, RowRecord** rows, int32_t count, int (*compare)(void*, const void*, const void*));
