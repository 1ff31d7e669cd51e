// The current cell in its least form.
#include "control/current_cell_least.h"

#include "model/records/report_object.h"
#include "model/records/table_record.h"

void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t column, int /*flag*/) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  table->currentRow = row;
  table->currentColumn = column;
}
