// The order of key values between rows: numbers, strings and date-time
// values compared with the NULL rules that sorting, grouping and the order
// statistics of aggregates share, and the value of a key expression at a
// row in the form those comparisons take.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

struct EvalContext;
struct ExprNode;
struct PoolHeap;
struct RefString;

// A key value of one row: `kind` is EXPR_KIND_NUMBER, EXPR_KIND_BOOLEAN,
// EXPR_KIND_STRING or EXPR_KIND_DATE (which stands for every date, time and
// datetime value), and the field of that kind holds the value. A boolean is
// held as the number 0 (false) or 1 (true), so that it orders false before
// true, with NULL first like a number. A string holds one reference.
struct RowKeyValue {
  int16_t kind;
  double number;  // also a boolean; EXPR_NULL_NUMBER for null
  RefString* text;  // null for null
  DateTimeValue when;  // no date and no time for null
};

// The result of comparing two key values: the sign of x against y, and
// whether NULL (or, for date-time values, a missing date or time part)
// decided it; such decisions keep their sign in a descending key.
struct KeyOrder {
  int result;
  bool decidedByNull;
};

// Numbers: NULL equals NULL and comes before every value.
KeyOrder gfKeyCompareNumbers(double x, double y);

// Strings: NULL equals NULL and comes before every text; texts by lstrcmp.
KeyOrder gfKeyCompareStrings(const RefString* x, const RefString* y);

// Date-time values: NULL lowest, values without a date before values with
// one; then by date and time when either has a time, by date when neither
// has, and by time when neither has a date.
KeyOrder gfKeyCompareDateTimes(const DateTimeValue& x, const DateTimeValue& y);

// Two values of the same kind, by the rule of that kind.
KeyOrder gfKeyCompareValues(const RowKeyValue& x, const RowKeyValue& y);

// The value of `node` (a root or a tree node) at the context's row,
// evaluated as `kind`; the caller releases it with gfKeyValueRelease.
RowKeyValue gfKeyValueAt(const ExprNode* node, int16_t kind, const EvalContext* ctx);

// Drops the string reference `value` may hold.
void gfKeyValueRelease(PoolHeap* heap, RowKeyValue* value);

// The key kind of a root type: EXPR_KIND_BOOLEAN for 34, EXPR_KIND_NUMBER for
// 35, EXPR_KIND_STRING for 37 and 38, EXPR_KIND_DATE for 39, 40 and 41, else
// -1.
int16_t gfKeyKindOfRoot(uint16_t rootType);
