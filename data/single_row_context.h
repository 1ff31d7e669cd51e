// An evaluation context that sees one row alone, for comparators that hold
// row pointers while the primary array is being reordered: the table's
// primary buffer is a one-row array for as long as the context lives, so an
// offset reference (x[1], x[-1]) reads past that row and gives NULL instead
// of a neighbour the sort has moved.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"

struct RowRecord;

class SingleRowContext {
 public:
  // Brings stale report-wide aggregates up to date first, so that no read
  // during the comparisons recomputes them over the one-row buffer; then
  // points the table of `control` at the one-row array. `control` must have
  // a table.
  explicit SingleRowContext(ReportObject* control);
  SingleRowContext(const SingleRowContext&) = delete;
  SingleRowContext& operator=(const SingleRowContext&) = delete;
  // Gives the table its primary rows back.
  ~SingleRowContext();

  // The context that evaluates at `row` alone; valid until the next call.
  const EvalContext* at(RowRecord* row);

 private:
  EvalContext ctx_;
  RowRecord* row_[1] = {nullptr};
  RowRecord** savedRows_;
  int32_t savedCount_;
};
