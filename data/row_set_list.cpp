// Making a fresh row-set list, generating row-set ids and counting changes
// against the list's entries.
#include "data/row_set_list.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>

#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

uint32_t gfRowSetNewId() {
  static const uint32_t base = [] {
    std::random_device device;
    return static_cast<uint32_t>(device());
  }();
  static std::atomic<uint32_t> counter{0};
  uint32_t id;
  do {
    // An odd multiplier spreads consecutive ids over the whole range while
    // keeping them distinct for 2^32 draws.
    id = base + counter.fetch_add(1) * 2654435761u;
  } while (id == 0);
  return id;
}

RowSetList* gfRowSetListReplace(ReportObject* report, int32_t count) {
  shPoolFree(report->heap, report->rowSetList);
  auto* list = static_cast<RowSetList*>(shPoolAlloc(
      report->heap,
      static_cast<uint32_t>(offsetof(RowSetList, entries) + sizeof(RowSetEntry) * static_cast<std::size_t>(count)),
      report->allocTag));
  list->count = count;
  report->rowSetList = list;
  return list;
}

RowSetList* gfRowSetListFresh(ReportObject* report) {
  const RowSetList* old = report->rowSetList;
  uint32_t id = old != nullptr && old->count > 0 && old->entries[0].id != 0 ? old->entries[0].id : gfRowSetNewId();
  RowSetList* list = gfRowSetListReplace(report, 1);
  list->entries[0].id = id;
  list->entries[0].currentVersion = 0;
  list->entries[0].savedVersion = 0;
  return list;
}

void gfRowSetNoteChange(ReportObject* report, int32_t index) {
  RowSetList* list = report->rowSetList;
  if (list == nullptr || index < 0 || index >= list->count) return;
  ++list->entries[index].currentVersion;
}
