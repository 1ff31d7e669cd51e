// The current row: the table's 0-based current row while it is a row of the
// primary buffer.
#include "control/current_row.h"

#include "model/records/report_object.h"
#include "model/records/table_record.h"

int32_t gfApiGetRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->currentRow < 0 || table->currentRow >= table->primary.count) return 0;
  return table->currentRow + 1;
}
