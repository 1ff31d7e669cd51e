// The one-row evaluation context of the row comparators.
#include "data/single_row_context.h"

#include "data/recalculation.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

SingleRowContext::SingleRowContext(ReportObject* control) : ctx_{control, 0, control->table} {
  if ((control->stateFlags & STATE_AGGREGATES_STALE) != 0) tblComputeAggregatesNow(control);
  // The rows and their count are saved together because the destructor puts both back.
  savedRows_ = ctx_.table->primary.rows;
  savedCount_ = ctx_.table->primary.count;
  ctx_.table->primary.rows = row_;
  ctx_.table->primary.count = 1;
}

SingleRowContext::~SingleRowContext() {
  ctx_.table->primary.rows = savedRows_;
  ctx_.table->primary.count = savedCount_;
}

// The single slot is overwritten on each call, so a caller takes the value it needs from one row
// before asking for the next.
const EvalContext* SingleRowContext::at(RowRecord* row) {
  row_[0] = row;
  return &ctx_;
}
