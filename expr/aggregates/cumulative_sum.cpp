// Running sums into shared cumulative-sum holders.
#include "expr/aggregates/cumulative_sum.h"

#include "expr/aggregates/aggregate_distinct.h"
#include "expr/aggregates/aggregate_rows.h"
#include "expr/aggregates/aggregate_values.h"
#include "runtime/memory/pool_heap.h"

namespace {

CumulativeSumHolder* holderFor(const EvalContext* ctx, AggregateValues* values, int16_t slot, int32_t first,
                               int32_t end) {
  auto* holder = static_cast<CumulativeSumHolder*>(values->values[slot]);
  // A holder for the same range is reused, and the caller overwrites its sums in place, so whoever
  // shares it sees the new ones. For another range the slot gives up its one reference and takes a
  // new holder.
  if (holder != nullptr && holder->firstRow == first && holder->endRow == end) return holder;
  if (holder != nullptr) gfAggReleaseHolder(exprHeap(ctx), holder);
  const auto rows = static_cast<uint32_t>(end - first);
  holder = static_cast<CumulativeSumHolder*>(
      shPoolAlloc(exprHeap(ctx), static_cast<uint32_t>(sizeof(CumulativeSumHolder) + rows * sizeof(double)),
                  exprTag(ctx)));
  holder->firstRow = first;
  holder->endRow = end;
  holder->references = 1;
  holder->sums = reinterpret_cast<double*>(holder + 1);
  values->values[slot] = holder;
  return holder;
}

}  // namespace

void gfAggCumSum(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, AggregateValues* values,
                 int16_t slot) {
  // Clamping comes first because the holder is matched and sized by this range, and the loops
  // below write up to end - first sums.
  aggClampRange(ctx, &first, &end);
  CumulativeSumHolder* holder = holderFor(ctx, values, slot, first, end);
  const AggNumberArgument argument(ctx, aggArgument(node));
  const bool distinct = aggDistinctList(node) != nullptr;
  DistinctSet set{};
  if (distinct) set = gfAggDistinctInit(ctx, node, end - first);
  EvalContext rowCtx = *ctx;
  double running = 0;
  int32_t position = 0;
  for (rowCtx.row = first; rowCtx.row < end; ++rowCtx.row) {
    if (aggRowBeingRemoved(ctx, rowCtx.row)) {
      // The position does not advance, so the next counted row overwrites this sum: sums are
      // indexed by counted row, not by row offset. Rows 5, removed, 7 give 5, 12, and the loop
      // after fills the third position with 12.
      holder->sums[position] = running;
      continue;
    }
    // A repeated key or a NULL adds nothing, yet the row still takes a position, which repeats the
    // sum so far.
    if (!distinct || gfAggDistinctIsNew(&set, &rowCtx) != 0) {
      const double value = argument.at(&rowCtx);
      if (!exprIsNullNumber(value)) running += value;
    }
    holder->sums[position++] = running;
  }
  // The positions the removed rows leave at the end read the final sum.
  for (; position < end - first; ++position) holder->sums[position] = running;
  if (distinct) gfAggDistinctFree(&set);
}
