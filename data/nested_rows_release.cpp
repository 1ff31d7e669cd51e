// Freeing the nested child instances held by the rows of a report.
#include "data/nested_rows_release.h"

#include <algorithm>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "data/row_release.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Tells by pointer identity whether an object belongs to a band's chain. Bands can share one slot
// list, so a state found there may belong to an object of another band and has to be left for that
// band's own visit.
bool chainHolds(const ObjectRecord* objects, const ObjectRecord* object) {
  for (const ObjectRecord* entry = objects; entry != nullptr; entry = entry->next) {
    if (entry == object) return true;
  }
  return false;
}

// Calls visit(first object) for every band of the report that may hold
// nested report objects.
template <typename Visit>
void forEachBandChain(ReportObject* report, Visit visit) {
  // An absent band yields a null chain, which is still passed to visit; tblFreeNestedObjectRow
  // returns at once for it.
  auto chain = [](BandRecord* band) { return band != nullptr ? band->firstObject : nullptr; };
  visit(chain(report->detail));
  for (BandRecord* level = report->header; level != nullptr; level = level->next) visit(chain(level));
  visit(chain(report->footer));
  visit(chain(report->summary));
  visit(chain(report->background));
  visit(chain(report->foreground));
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    visit(chain(group->header));
    visit(chain(group->trailer));
  }
}

}  // namespace

void tblDestroyCollectedChildren(ReportObject* report, ShList* collected) {
  std::vector<HWND> windows;
  for (void* item = shListFirst(collected); item != nullptr; item = shListNext(collected)) {
    auto* state = static_cast<NestedRowState*>(item);
    // The window handles are gathered before the first window is destroyed, because destroying a
    // window frees its child instance and other states may still point to that instance.
    if (state->child != nullptr && state->child->window != 0) windows.push_back(state->child->window);
    shPoolFree(report->heap, state);
  }
  shListDestroy(collected);
  // Several rows can share one child and so list its window more than once. unique drops adjacent
  // duplicates only, hence the sort: 8, 4, 8 becomes 4, 8, 8 and then 4, 8.
  std::sort(windows.begin(), windows.end());
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  for (HWND window : windows) {
    // DestroyWindow takes a window's own child windows along, so a handle later in the list may be
    // gone by its turn.
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void tblFreeNestedObjectRow(ReportObject* report, ObjectRecord* objects, int32_t row, ShList* collected) {
  if (objects == nullptr) return;
  BandRecord* band = objects->band;
  NestedChildList* list = nullptr;
  if (!gfNestedRowSlot(report, band, row, &list, 0)) return;
  for (int32_t index = 0; index < list->count; ++index) {
    NestedRowState* state = list->states[index];
    if (state == nullptr || !chainHolds(objects, state->object)) continue;
    ReportObject* child = gfEnterNestedRow(report, static_cast<int16_t>(index), row, band, state->object);
    if (child != nullptr) {
      // With an owning window set, the child shows rows that belong to another control, and those
      // must survive.
      if (child->table->owningWindow == 0) tblFreeAllRows(child, 0);
      gfLeaveNestedRow(child);
    }
    // Ownership of the state passes to `collected` here. It is still needed to find the child's
    // window, so it is freed later by tblDestroyCollectedChildren.
    if (state->child != nullptr) {
      shListAppend(collected, state);
    } else {
      shPoolFree(report->heap, state);
    }
    // Cleared on both paths, so that the check below counts just the states of other bands and a
    // later visit to the shared list does not meet a freed or collected state.
    list->states[index] = nullptr;
  }
  // Every header level shares one slot, and so do all group headers and all
  // group trailers: the list goes only when no other band's state is left.
  if (std::any_of(list->states, list->states + list->count, [](NestedRowState* state) { return state != nullptr; })) {
    return;
  }
  shPoolFree(report->heap, list);
  gfNestSetRowSlot(report, band, row, nullptr);
}

void tblFreeNestedRows(ReportObject* report) {
  NestedLink* link = report->nestedLink;
  TableRecord* table = report->table;
  if ((report->modeFlags & MODE_HAS_NESTED) == 0 || link == nullptr || table == nullptr) return;
  shListDestroy(link->childList);
  link->childList = nullptr;
  if (link->nameTable != nullptr) shHashDestroy(link->nameTable);
  link->nameTable = nullptr;
  // One list serves all rows. The windows have to wait until the last row is done, since a child
  // met at row 0 may be entered again for row 1.
  ShList* collected = shListCreate(report->heap, report->allocTag);
  for (int32_t row = 0; row < table->primary.count; ++row) {
    forEachBandChain(report, [&](ObjectRecord* objects) { tblFreeNestedObjectRow(report, objects, row, collected); });
    RowViewState* state = table->primary.rows[row]->status->views[table->viewIndex];
    if (state == nullptr) continue;
    // Freed after the visits to the bands, which still look up and clear the slots of this row.
    shPoolFree(report->heap, state->nestedRows);
    state->nestedRows = nullptr;
  }
  tblDestroyCollectedChildren(report, collected);
}
