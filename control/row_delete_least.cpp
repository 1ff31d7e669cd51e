// Row deletion through the row store.
#include "control/row_delete_least.h"

#include "control/cursor/current_cell.h"
#include "control/view/row_geometry.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// Removes one row from the primary buffer, then repairs the groups, the current cell and the
// visible rows in that order. A current row of -1 passes the first range test and is refused only
// once it has become the index.
int32_t gfDeleteRow(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  if (table == nullptr) return -1;
  ++report->dataGeneration;
  const int32_t count = table->primary.count;
  if (count == 0 || row < 0 || row > count) return -1;
  const int32_t index = row == 0 ? table->currentRow : row - 1;
  if (index < 0 || index >= count) return -1;
  tblRefreshAfterDelete(report, index);
  tblDeleteRowToBuffer(report, index, 0);
  gfRecomputeGroups(report);
  // With three rows and row index 2 current, deleting index 0 moves the current row to 1, the same
  // data. Deleting the only row gives -1, so the column becomes -1 too.
  if (table->currentRow >= table->primary.count || (table->currentRow > index)) {
    const int32_t current = table->currentRow - 1;
    gfSetCurrentCell(report, current, current < 0 ? int16_t{-1} : table->currentColumn, 0);
  }
  gfVisibleRows(report);
  return 1;
}
