// The DISTINCT filter of aggregates: a row counts only when the key its
// distinct expressions (or the aggregate's own argument) give at that row
// has not been seen before in the range.
#pragma once

#include <cstdint>

struct EvalContext;
struct ExprNode;
struct HashTable;

// The keys seen so far in one aggregate's range.
struct DistinctSet {
  const EvalContext* ctx;
  const ExprNode* aggregate;
  HashTable* keys;  // unique, keyed by the key texts
};

// A set for `aggregate` over `rowCount` rows, in the pool of the context's
// control. Free it with gfAggDistinctFree.
DistinctSet gfAggDistinctInit(const EvalContext* ctx, const ExprNode* aggregate, int32_t rowCount);

// 1 when the row of `rowCtx` counts, 0 when its key was seen before. The key
// is the text of every distinct expression at the row, joined without a
// separator (with an empty distinct list: the argument, for LARGE and SMALL
// the sort expression); numbers and date-time values as the control
// displays them by default. A NULL in any part, or a value of another kind,
// makes the row count without being recorded.
int gfAggDistinctIsNew(DistinctSet* set, const EvalContext* rowCtx);

// Frees every recorded key and the set.
void gfAggDistinctFree(DistinctSet* set);
