// Sorting the tab-walk list and resetting the tab order.
#include "control/view/tab_order.h"

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/grid/grid_column_table.h"
#include "runtime/containers/heap_sort.h"

namespace {

// An entry that is no column counts as one without a tab stop, so it sorts behind the tabbable
// columns.
int tabSequenceOf(const void* entry) {
  const auto* column = objectAs<ColumnObject>(static_cast<const ObjectRecord*>(entry));
  return column != nullptr ? column->tabSequence : GF_NO_TAB_STOP;
}

}  // namespace

void gfRowSortTabOrder(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || table->displayColumns == nullptr) return;
  // One entry more than the column count is sorted, so the array must really have it: 3 columns
  // mean 4 entries, the empty one ending up last.
  shHeapSort(reinterpret_cast<void**>(table->displayColumns), static_cast<uint16_t>(table->displayColumnCount + 1),
             gfTabSequenceCompare);
}

void gfCtlResetTabOrder(ReportObject* report) {
  if (report->gridColumns != nullptr) {
    gfGridRenumberTabOrder(report);
    return;
  }
  gfRowSortTabOrder(report);
}

int gfTabSequenceCompare(const void* a, const void* b) {
  // Null against an object gives 1, an object against null -1, two nulls 0, and no null entry is
  // ever read.
  if (a == nullptr || b == nullptr) return (a == nullptr) - (b == nullptr);
  return tabSequenceOf(a) - tabSequenceOf(b);
}
