// Selected cell range records and their object lists.
#include "control/selection/sel_range.h"

#include <algorithm>
#include <cstring>

#include "model/records/report_object.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

// Holds the small operations on a range record that mouse selection and text parsing share. Anchor
// and current row keep the drag direction, so callers needing an ascending span take it from the
// minimum and maximum here: anchor 7 and current 4 give rows 4 to 7. Each range owns its object
// list but only borrows the objects in it.
int32_t gfSelFirstRow(const SelRange* range) { return std::min(range->anchorRow, range->currentRow); }

int32_t gfSelLastRow(const SelRange* range) { return std::max(range->anchorRow, range->currentRow); }

bool gfSelRangeHolds(const SelRange* range, const ObjectRecord* object) {
  const ShList* objects = range->objects;
  if (objects == nullptr || objects->first == nullptr) return false;
  // Stops at the list's last node, and moves no cursor, so it can run during another walk.
  for (const ShListNode* node = objects->first;; node = node->next) {
    if (node->item == object) return true;
    if (node == objects->last) return false;
  }
}

SelRange* gfSelNewRange(ReportObject* report) {
  auto* range = static_cast<SelRange*>(shPoolAlloc(report->heap, sizeof(SelRange), report->allocTag));
  // Zeroing leaves the object list null, which is how a range without objects is recognised.
  if (range != nullptr) std::memset(range, 0, sizeof(SelRange));
  return range;
}

void gfSelFreeRange(SelRange* range, ReportObject* report) {
  if (range->objects != nullptr) shListDestroy(range->objects);
  shPoolFree(report->heap, range);
}

void gfSelFreeRangeList(ReportObject* report, ShList* list) {
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    gfSelFreeRange(static_cast<SelRange*>(item), report);
  }
  shListDestroy(list);
}

void gfSelAddObject(ReportObject* report, SelRange* range, ObjectRecord* object) {
  if (range->objects == nullptr) range->objects = shListCreate(report->heap, report->allocTag);
  shListAppend(range->objects, object);
}
