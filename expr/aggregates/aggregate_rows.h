// The row loop every aggregate function runs: the rows of a range in
// primary order (or backwards), without the rows being removed, and in
// distinct mode without the rows whose key was seen before.
#pragma once

#include <cstdint>

#include "data/row_records.h"
#include "expr/aggregates/aggregate_distinct.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/evaluators.h"
#include "model/records/table_record.h"

// The distinct list of an aggregate or LARGE/SMALL node (null without
// DISTINCT).
inline const DistinctList* aggDistinctList(const ExprNode* aggregate) {
  if (const auto* large = exprAs<LargeSmallNode>(aggregate)) return large->distinct;
  return exprAs<AggregateNode>(aggregate)->distinct;
}

// The argument of an aggregate node (the returned expression of LARGE and
// SMALL).
inline const ExprNode* aggArgument(const ExprNode* aggregate) {
  if (const auto* large = exprAs<LargeSmallNode>(aggregate)) return large->value;
  return exprAs<AggregateNode>(aggregate)->argument;
}

// True when primary row `row` of the context is missing or on its way out of
// the buffer (flag 0x20): such a row counts in no aggregate.
inline bool aggRowBeingRemoved(const EvalContext* ctx, int32_t row) {
  const RowRecord* record = exprPrimaryRow(ctx, row);
  return record == nullptr || (record->status->flags & ROWFLAG_BEING_REMOVED) != 0;
}

// `first` and `end` held to the rows of the context's primary buffer.
inline void aggClampRange(const EvalContext* ctx, int32_t* first, int32_t* end) {
  const int32_t rows = exprRowCount(ctx);
  if (*first < 0) *first = 0;
  if (*end > rows) *end = rows;
  if (*end < *first) *end = *first;
}

// Calls visit(rowCtx) for every counted row of first .. end - 1 (from the
// end when `backwards`), rowCtx being the context at that row, until visit
// returns false.
template <typename Visit>
void aggForEachRow(const EvalContext* ctx, const ExprNode* aggregate, int32_t first, int32_t end, bool backwards,
                   Visit visit) {
  aggClampRange(ctx, &first, &end);
  const bool distinct = aggDistinctList(aggregate) != nullptr;
  DistinctSet set{};
  if (distinct) set = gfAggDistinctInit(ctx, aggregate, end - first);
  EvalContext rowCtx = *ctx;
  for (int32_t i = 0; i < end - first; ++i) {
    rowCtx.row = backwards ? end - 1 - i : first + i;
    if (aggRowBeingRemoved(ctx, rowCtx.row)) continue;
    if (distinct && gfAggDistinctIsNew(&set, &rowCtx) == 0) continue;
    if (!visit(static_cast<const EvalContext*>(&rowCtx))) break;
  }
  if (distinct) gfAggDistinctFree(&set);
}

// The number argument of an aggregate, read at the rows of its loop. A plain
// reference to a number-valued column's current value reads the stored
// value in place, with the evaluator's conversion and its NULL; any other
// argument is evaluated.
class AggNumberArgument {
 public:
  AggNumberArgument(const EvalContext* ctx, const ExprNode* argument) : node_(argument) {
    const auto* reference = argument != nullptr && argument->type == NODE_COLUMN_NUMBER
                                ? &exprRecord<ColumnRefNode>(argument)
                                : nullptr;
    if (reference == nullptr || reference->original != 0 || reference->rowOffset != 0) return;
    if (ctx->table == nullptr || reference->column < 1 || reference->column >= ctx->table->slotCount) return;
    column_ = reference->column;
    type_ = exprColumnType(ctx, column_);
  }

  // The value at the row of `row` (a row the loop counts), EXPR_NULL_NUMBER
  // for NULL.
  double at(const EvalContext* row) const {
    if (column_ == 0) return gfEvalNumberNode(node_, row);
    return gfNumberFromColumnValue(rowSlot(exprPrimaryRow(row, row->row), column_), type_);
  }

 private:
  const ExprNode* node_;
  int16_t column_ = 0;  // 0: evaluated
  uint8_t type_ = 0;
};
