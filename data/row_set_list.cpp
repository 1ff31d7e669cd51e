// Making a fresh row-set list and counting changes against its entries.
#include "data/row_set_list.h"

#include <cstddef>
#include <cstdint>

#include "model/records/report_object.h"
#include "runtime/pool_heap.h"

RowSetList* gfRowSetListFresh(ReportObject* report) {
  shPoolFree(report->heap, report->rowSetList);
  auto* list = static_cast<RowSetList*>(
      shPoolAlloc(report->heap, offsetof(RowSetList, entries) + sizeof(RowSetEntry), report->allocTag));
  list->count = 1;
  list->entries[0] = RowSetEntry{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(report)), 0, 0};
  report->rowSetList = list;
  return list;
}

void gfRowSetNoteChange(ReportObject* report, int32_t index) {
  RowSetList* list = report->rowSetList;
  if (list == nullptr || index < 0 || index >= list->count) return;
  ++list->entries[index].currentVersion;
}
