// Order-statistics lists and the aggregates read from them.
#include "expr/aggregates/order_statistics.h"

#include "expr/aggregates/aggregate_rows.h"
#include "runtime/containers/heap_sort.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Sorts the rows of a range by a key expression and reads LARGE, SMALL, MEDIAN and MODE off the
// sorted positions. Each aggregate builds its own list on the pool heap, finds the first non-NULL
// entry, works from that position up and frees the list before it returns. LARGE and SMALL pick
// only a row number from the list and evaluate the returned expression there afterwards, so one
// selection serves numbers, strings and date-times.
constexpr double kNull = EXPR_NULL_NUMBER;
constexpr int32_t kHugeSortRows = 16000;

RowKeyValue nullValue(int16_t kind) { return RowKeyValue{kind, kNull, nullptr, exprNullDateTime()}; }

// The key kind of an expression's result kind: times and dates sort by the
// date-time rule.
int16_t keyKind(int16_t resultKind) {
  if (resultKind == EXPR_KIND_STRING) return EXPR_KIND_STRING;
  if (resultKind == EXPR_KIND_DATE || resultKind == EXPR_KIND_TIME) return EXPR_KIND_DATE;
  return EXPR_KIND_NUMBER;
}

const LargeSmallNode& largeSmall(const ExprNode* node) { return *exprAs<LargeSmallNode>(node); }

// The row of the entry LARGE or SMALL picks, or -1 for a NULL result.
int32_t largeSmallRow(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int large) {
  if (exprRowCount(ctx) == 0) return -1;
  aggClampRange(ctx, &first, &end);
  const LargeSmallNode& record = largeSmall(node);
  EvalContext at = *ctx;
  // The count expression is evaluated once, at the first row of the range, through a copy of the
  // context so that the caller's row stays as it was.
  at.row = first;
  const double counted = gfEvalNumberNode(record.count, &at);
  if (exprIsNullNumber(counted)) return -1;
  const int32_t n = exprTruncate(counted);
  const int32_t size = end - first;
  // This limit counts every row of the range, NULL keys included; the position test further down
  // turns away an n that reaches into the NULLs.
  if (n < 1 || n > size) return -1;
  OrderStats* list = gfAggOrderStats(ctx, record.sortExpression, keyKind(gfExprResultKind(record.sortExpression)),
                                     node, first, end);
  if (list == nullptr) return -1;
  const int32_t nonNull = gfAggFirstNonNull(list);
  int32_t position = -1;
  // NULLs fill the lowest positions, so SMALL counts up from the first non-NULL entry and LARGE
  // down from the end. Keys 1, 3, NULL, 2, 10 sort to NULL, 1, 2, 3, 10 with nonNull 1: LARGE 2
  // takes position 3 (key 3) and SMALL 2 position 2 (key 2). LARGE 5 gives position 0, a NULL, and
  // SMALL 5 gives position 5, past the end.
  if (nonNull >= 0) position = large != 0 ? size - n : nonNull + n - 1;
  // A position before the first non-NULL entry, or past the end, has no
  // value to give.
  const bool inside = nonNull >= 0 && position >= nonNull && position < list->count;
  const int32_t row = inside ? list->order[position]->row : -1;
  gfAggFreeOrderStats(ctx, list);
  return row;
}

OrderStats* numberStats(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  if (exprRowCount(ctx) == 0) return nullptr;
  return gfAggOrderStats(ctx, aggArgument(node), EXPR_KIND_NUMBER, node, first, end);
}

double numberAt(const OrderStats* list, int32_t position) { return list->order[position]->value.number; }

}  // namespace

OrderStats* gfAggOrderStats(const EvalContext* ctx, const ExprNode* sortExpression, int16_t kind,
                            const ExprNode* node, int32_t first, int32_t end) {
  if (exprRowCount(ctx) == 0) return nullptr;
  aggClampRange(ctx, &first, &end);
  PoolHeap* heap = exprHeap(ctx);
  const uint32_t tag = exprTag(ctx);
  auto* list = static_cast<OrderStats*>(shPoolAlloc(heap, sizeof(OrderStats), tag));
  list->kind = kind;
  list->descending = 0;
  list->count = end - first;
  // An empty range still allocates room for one entry, so neither array is requested with size
  // zero.
  const auto entries = static_cast<uint32_t>(list->count > 0 ? list->count : 1);
  list->entries = static_cast<OrderEntry*>(shPoolAlloc(heap, entries * sizeof(OrderEntry), tag));
  list->order = static_cast<OrderEntry**>(shPoolAlloc(heap, entries * sizeof(OrderEntry*), tag));
  for (int32_t i = 0; i < list->count; ++i) {
    // Every entry starts as NULL because the walk below passes over some rows; those keep this
    // value and still hold their place, so an entry's index is always its row minus first.
    list->entries[i] = OrderEntry{first + i, nullValue(kind)};
    // Only these pointers are sorted. The entries themselves stay in row order.
    list->order[i] = &list->entries[i];
  }
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    list->entries[row->row - first].value = gfKeyValueAt(sortExpression, kind, row);
    return true;
  });
  auto** order = reinterpret_cast<void**>(list->order);
  // The table's row count, not the range's, chooses the sort. At 16000 rows or fewer the list's
  // count fits the uint16_t that the smaller sort takes.
  if (exprRowCount(ctx) > kHugeSortRows) {
    shHeapSortHuge(nullptr, order, static_cast<uint32_t>(list->count), gfAggOrderCompare);
  } else {
    shHeapSortEx(nullptr, order, static_cast<uint16_t>(list->count), gfAggOrderCompare);
  }
  return list;
}

// Only the key values are compared, not the rows, so the order among equal keys is whatever the
// heapsort leaves.
int gfAggOrderCompare(void*, const void* a, const void* b) {
  return gfKeyCompareValues(static_cast<const OrderEntry*>(a)->value, static_cast<const OrderEntry*>(b)->value)
      .result;
}

int32_t gfAggFirstNonNull(const OrderStats* list) {
  const RowKeyValue none = nullValue(list->kind);
  for (int32_t i = 0; i < list->count; ++i) {
    // A value is NULL when it compares equal to the NULL of the list's kind. The scan may stop at
    // the first difference because NULLs sort first.
    if (gfKeyCompareValues(list->order[i]->value, none).result != 0) return i;
  }
  return -1;
}

void gfAggFreeOrderStats(const EvalContext* ctx, OrderStats* list) {
  if (list == nullptr) return;
  PoolHeap* heap = exprHeap(ctx);
  // The values give up their references while the entries array still exists; freeing the array
  // first would lose them.
  for (int32_t i = 0; i < list->count; ++i) gfKeyValueRelease(heap, &list->entries[i].value);
  shPoolFree(heap, list->order);
  shPoolFree(heap, list->entries);
  shPoolFree(heap, list);
}

double gfAggLargeSmallNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int large) {
  const int32_t row = largeSmallRow(ctx, node, first, end, large);
  if (row < 0) return kNull;
  EvalContext at = *ctx;
  at.row = row;
  return gfEvalNumberNode(largeSmall(node).value, &at);
}

RefString* gfAggLargeSmallString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end,
                                 int large) {
  const int32_t row = largeSmallRow(ctx, node, first, end, large);
  if (row < 0) return nullptr;
  EvalContext at = *ctx;
  at.row = row;
  return gfEvalStringNode(largeSmall(node).value, &at);
}

DateTimeValue gfAggLargeSmallDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end,
                                      int large) {
  const int32_t row = largeSmallRow(ctx, node, first, end, large);
  if (row < 0) return exprNullDateTime();
  EvalContext at = *ctx;
  at.row = row;
  // The expression can itself be NULL at the picked row, as when the row with the highest key has
  // no date.
  return gfEvalDateTimeNode(largeSmall(node).value, &at);
}

double gfAggMedian(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  OrderStats* list = numberStats(ctx, node, first, end);
  if (list == nullptr) return kNull;
  const int32_t d = gfAggFirstNonNull(list);
  double result = kNull;
  if (d >= 0) {
    // The m non-NULL values begin at position d. For NULL, 1, 2, 3, 10, d is 1, m is 4 and middle
    // is 3, so positions 2 and 3 average to 2.5. With three values after two NULLs, middle is 2 +
    // 1 = 3, the second of them.
    const int32_t m = list->count - d;
    const int32_t middle = d + m / 2;
    result = m % 2 == 1 ? numberAt(list, middle) : (numberAt(list, middle - 1) + numberAt(list, middle)) / 2;
  }
  gfAggFreeOrderStats(ctx, list);
  return result;
}

double gfAggMode(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  OrderStats* list = numberStats(ctx, node, first, end);
  if (list == nullptr) return kNull;
  const int32_t d = gfAggFirstNonNull(list);
  int32_t bestLength = 0;
  double best = kNull;
  // Equal values are neighbours after the sort, so each pass measures one run and jumps to the
  // next. When every value is NULL the loop starts at the end and does nothing.
  for (int32_t start = d < 0 ? list->count : d; start < list->count;) {
    int32_t next = start + 1;
    while (next < list->count && numberAt(list, next) == numberAt(list, start)) ++next;
    // The strict comparison keeps the earlier run on a tie, and that is the smaller value: 1, 2,
    // 2, 3, 3 gives 2.
    if (next - start > bestLength) {
      bestLength = next - start;
      best = numberAt(list, start);
    }
    start = next;
  }
  gfAggFreeOrderStats(ctx, list);
  return bestLength >= 2 ? best : kNull;
}
