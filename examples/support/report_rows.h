// What the examples that lay reports out share: the report's DATA rows
// made its primary rows.
#pragma once

#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_values.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// The DATA rows become the primary rows, grouped and with their report-wide
// aggregates, as rows retrieved into the report would be.
inline void loadDataRows(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  for (int32_t row = 0; row < table->dataRowCount; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    tblCopyRowValues(report, table->primary.rows, row, table->dataRows, row);
    table->primary.count = row + 1;
  }
  tblComputeGroupBreaks(report, 1);
  gfRefreshComputed(report);
}
