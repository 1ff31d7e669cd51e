// The running sum (CUMSUM): one pass over a range that writes the sum up to
// each row into a holder shared by every row of the range.
#pragma once

#include <cstdint>

struct AggregateValues;
struct EvalContext;
struct ExprNode;

// Computes the running sum of `node` over rows first .. end - 1 into the
// cumulative-sum holder of slot `slot` of `values`: a holder for the same
// rows is reused, any other loses one reference and a new one (reference
// count 1) takes its place. A row being removed adds nothing and gives its
// position to the rows after it, which take the positions they will have
// once it is gone.
void gfAggCumSum(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, AggregateValues* values,
                 int16_t slot);
