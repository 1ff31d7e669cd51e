// The order statistics among the aggregates: LARGE, SMALL, MEDIAN and MODE,
// over a list of one entry per row of the range sorted by a key expression.
#pragma once

#include <cstdint>

#include "data/key_compare.h"
#include "runtime/values/date_time_value.h"

struct EvalContext;
struct ExprNode;
struct RefString;

struct OrderEntry {
  int32_t row;
  RowKeyValue value;  // NULL for a row being removed or a repeated distinct key
};

// The rows of a range with their key values; `order` is sorted ascending,
// NULLs first.
struct OrderStats {
  int16_t kind;  // EXPR_KIND_STRING, EXPR_KIND_NUMBER or EXPR_KIND_DATE
  int16_t descending;  // always 0
  int32_t count;
  OrderEntry** order;
  OrderEntry* entries;
};

// The sorted list of `sortExpression` over rows first .. end - 1 for the
// aggregate `node` (whose distinct list applies), evaluated as `kind`; null
// when the table has no rows. Free it with gfAggFreeOrderStats.
OrderStats* gfAggOrderStats(const EvalContext* ctx, const ExprNode* sortExpression, int16_t kind,
                            const ExprNode* node, int32_t first, int32_t end);

// The heapsort comparator of the entries (`data` is unused).
int gfAggOrderCompare(void* data, const void* a, const void* b);

// The position in sorted order of the first entry whose value is not NULL,
// or -1 when every value is NULL.
int32_t gfAggFirstNonNull(const OrderStats* list);

// Frees the list with its string references; null is ignored.
void gfAggFreeOrderStats(const EvalContext* ctx, OrderStats* list);

// LARGE (`large` 1) or SMALL (0): the returned expression at the row whose
// sort value is the n-th from the top or bottom, n being the count
// expression at the range's first row; NULL when n is NULL, below 1, above
// the range's row count, or lands on a NULL sort value. LARGE and SMALL of
// time values use the date-time form.
double gfAggLargeSmallNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int large);
RefString* gfAggLargeSmallString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int large);
DateTimeValue gfAggLargeSmallDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end,
                                      int large);

// The median of the non-NULL values (the mean of the middle two for an even
// count); NULL when there are none.
double gfAggMedian(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);

// The value that repeats most often (on equal counts the smaller); NULL when
// no value repeats.
double gfAggMode(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
