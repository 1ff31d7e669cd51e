// For tests that show a compiled report's DATA rows as its primary rows
// without copying them: the rows move to the primary buffer and each gets
// the view state a row appended to the buffer has.
#pragma once

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

// Moves the report definition's rows into the (empty) primary buffer, each
// with an array of one view state, for the report, placed below the row
// before.
inline void adoptDataRows(ReportObject* report) {
  TableRecord* table = report->table;
  table->primary.rows = table->dataRows;
  table->primary.count = table->primary.capacity = table->dataRowCount;
  table->dataRows = nullptr;
  table->dataRowCount = 0;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    RowViewState* state = tblNewViewState(report, report);
    state->top = tblRowTopAfterPrevious(report, table->primary.rows, row, 0, state->height);
    RowStatus* status = table->primary.rows[row]->status;
    status->views = static_cast<RowViewState**>(shPoolAlloc(report->heap, sizeof(RowViewState*), report->allocTag));
    status->views[0] = state;
  }
}
