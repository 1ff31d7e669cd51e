// Applying the crosstab source names: the list's texts become the column
// names, so only the list itself is freed.
#include "model/source_names.h"

#include "model/model_names.h"
#include "model/report_object.h"
#include "model/table_record.h"
#include "runtime/list.h"
#include "runtime/pool_heap.h"

void gfModelApplySourceNames(ReportObject* report) {
  ShList* names = gfModelCrosstabSourceNames(report);
  if (names == nullptr) return;
  TableRecord* table = report->table;
  if (table == nullptr || shListCount(names) != static_cast<uint32_t>(table->slotCount - 1)) {
    gfModelFreeNameList(report, names);
    return;
  }
  int column = 1;
  for (void* name = shListFirst(names); name != nullptr; name = shListNext(names), ++column) {
    if (table->columns[column].name != nullptr) shPoolFree(report->heap, table->columns[column].name);
    table->columns[column].name = static_cast<char*>(name);
  }
  shListDestroy(names);
}
