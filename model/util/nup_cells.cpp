// N-up cell mapping over the table's display-column array.
#include "model/util/nup_cells.h"

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// Translates between displayed n-up cells and real cells through the table's display-column array,
// whose objects carry a column id and a row within the detail. Both directions copy their input to
// the outputs first, so an early return hands the cell through. Both read entries through this
// helper, which gives null for a missing table or an index out of range.
const ColumnObject* displayedColumnObject(const TableRecord* table, int16_t index) {
  if (table == nullptr || table->displayColumns == nullptr || index < 0 || index >= table->displayColumnCount) {
    return nullptr;
  }
  return objectAs<ColumnObject>(table->displayColumns[index]);
}

}  // namespace

void gfModelNupToRealCell(const ReportObject* report, int32_t row, int16_t displayedColumn, int32_t* realRow,
                          int16_t* realColumn) {
  *realRow = row;
  *realColumn = displayedColumn;
  if (report->rowsPerDetail < 2 || displayedColumn == -1) return;
  const ColumnObject* column = displayedColumnObject(report->table, displayedColumn);
  if (column == nullptr) return;
  *realColumn = column->columnId;
  *realRow = row + column->rowInDetail;
}

int gfModelRealToNupCell(const ReportObject* report, int32_t row, int16_t column, int32_t* displayedRow,
                         int16_t* displayedColumn) {
  *displayedRow = row;
  *displayedColumn = column;
  const int32_t rowsPerDetail = report->rowsPerDetail;
  if (rowsPerDetail <= 1 || column == -1) return 1;
  // With 2 rows per detail, row 5 splits into row in detail 1 and displayed row 4.
  const int32_t rowInDetail = row % rowsPerDetail;
  *displayedRow = row - rowInDetail;
  const TableRecord* table = report->table;
  const int16_t count = table != nullptr ? table->displayColumnCount : 0;
  for (int16_t index = 0; index < count; ++index) {
    const ColumnObject* object = displayedColumnObject(table, index);
    if (object != nullptr && object->rowInDetail == rowInDetail && object->columnId == column) {
      *displayedColumn = index;
      return 1;
    }
  }
  // The displayed row is already the detail's first row here, while the displayed column still
  // holds the real column.
  return 0;
}
