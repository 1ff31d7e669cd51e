// Applying the crosstab source names: the list's texts become the column
// names, so only the list itself is freed; the texts of values compiled
// against the old names are renamed with them.
#include "model/util/source_names.h"

#include <vector>

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/column_word_renaming.h"
#include "model/util/model_names.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

void gfModelApplySourceNames(ReportObject* report) {
  ShList* names = gfModelCrosstabSourceNames(report);
  if (names == nullptr) return;
  TableRecord* table = report->table;
  if (table == nullptr || shListCount(names) != static_cast<uint32_t>(table->slotCount - 1)) {
    gfModelFreeNameList(report, names);
    return;
  }
  std::vector<ColumnRename> renames;
  int column = 1;
  for (void* name = shListFirst(names); name != nullptr; name = shListNext(names), ++column) {
    char*& current = table->columns[column].name;
    if (current != nullptr) {
      renames.push_back(ColumnRename{current, static_cast<const char*>(name)});
      shPoolFree(report->heap, current);
    }
    current = static_cast<char*>(name);
  }
  shListDestroy(names);
  gfModelRenameColumnsInValues(report, renames);
}
