// Attaching secondaries to a primary's rows and detaching them.
#include "data/sharing/share_attach.h"

#include <initializer_list>

#include "composite/ddgf_children.h"
#include "control/api/api_lookup.h"
#include "data/query/query_mode_aside.h"
#include "data/row_buffers.h"
#include "data/sharing/data_sharing.h"
#include "data/sharing/share_views.h"
#include "data/table_reset.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/containers/list.h"

namespace {

// Attaches controls to the rows of a primary and detaches them, keeping three things in step: the
// primary's share list, the view numbers and the view-state array of each row. The window at list
// position p has view p + 1, and the view count is the list length plus 1. shareData appends to
// the list and then widens the rows' arrays; detachOne first narrows the arrays, then drops the
// list entry and lets renumber close the gap. gfShareStop picks the primary and hands over to
// shareDataOff.
constexpr int kBadWindow = -5;
constexpr int kColumnCountMismatch = -2;
// Primary windows followed to the owner of the rows; sharing keeps the
// chain one step long, this only guards against a corrupt one.
constexpr int kOwnerHops = 8;

ReportObject* controlWithTable(HWND window) {
  ReportObject* control = gfApiControlFromHwnd(window);
  return control != nullptr && control->table != nullptr ? control : nullptr;
}

bool sameColumnType(uint8_t first, uint8_t second) {
  auto dateless = [](uint8_t type) { return type == DATATYPE_DATE ? DATATYPE_DATETIME : type; };
  return dateless(first) == dateless(second);
}

// 0 when the two tables can share rows, else the failure code.
int compatibility(const TableRecord* primary, const TableRecord* secondary) {
  if (primary->slotCount != secondary->slotCount) return kColumnCountMismatch;
  for (int16_t column = 1; column < primary->slotCount; ++column) {
    if (!sameColumnType(primary->columns[column].type, secondary->columns[column].type)) return kBadWindow;
  }
  return 0;
}

// The 0-based position of `window` in the share list, -1 when absent.
int listPosition(ShList* list, HWND window) {
  int position = 0;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list), ++position) {
    if (gfShareListWindow(item) == window) return position;
  }
  return -1;
}

void removeFromList(ShList* list, HWND window) {
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    if (gfShareListWindow(item) == window) {
      // The walk has left the list's cursor on the matching item, which is the one this call
      // removes.
      shListRemoveCurrent(list);
      return;
    }
  }
}

void clearBuffers(TableRecord* table) {
  // The rows are dropped here, not freed, so another holder of the arrays must remain or they are
  // lost. The primary buffer keeps its nested row counter.
  table->primary = RowBuffer{0, 0, table->primary.nestedRowCounter, nullptr};
  table->filtered = RowBuffer{};
  table->deleted = RowBuffer{};
}

// View counts and indexes follow the list again; an empty list goes.
void renumber(ReportObject* primary) {
  TableRecord* table = primary->table;
  ShList* list = table->shareList;
  int16_t view = 1;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list), ++view) {
    // An entry whose control is gone still uses up a number, because the rows' arrays still hold a
    // slot for it. With A, B and C attached, removing B leaves A at 1, gives C 2 and sets the view
    // count to 3.
    if (ReportObject* secondary = controlWithTable(gfShareListWindow(item))) secondary->table->viewIndex = view;
  }
  table->viewCount = view;
  if (view == 1) {
    shListDestroy(list);
    table->shareList = nullptr;
  }
}

void detachOne(ReportObject* primary, HWND window, int freeStates) {
  TableRecord* table = primary->table;
  const int position = listPosition(table->shareList, window);
  if (position < 0) return;
  ReportObject* secondary = controlWithTable(window);
  if (secondary != nullptr) {
    // The secondary first shows no rows, while the primary's stay as they are.
    TableRecord* saved = table;
    const RowBuffer buffers[3] = {saved->primary, saved->filtered, saved->deleted};
    // gfShareRefreshView mirrors whatever the table holds, so the primary's buffers are emptied
    // just for that call and put back right after it.
    clearBuffers(saved);
    gfShareRefreshView(window, saved);
    saved->primary = buffers[0];
    saved->filtered = buffers[1];
    saved->deleted = buffers[2];
  }
  // View indexes are list positions + 1, also for a secondary already gone.
  const int view = position + 1;
  for (RowBuffer* buffer : {&table->primary, &table->filtered, &table->deleted}) {
    // The view count must still include the departing view here. With views 0 to 2, renumbering
    // first would make the count 2, and gfShareRemoveView would refuse view 2 as out of range.
    gfShareRemoveView(primary, buffer->rows, buffer->count, view, freeStates);
  }
  removeFromList(table->shareList, window);
  if (secondary != nullptr) {
    secondary->table->viewIndex = 0;
    secondary->table->owningWindow = 0;
    clearBuffers(secondary->table);
  }
  renumber(primary);
}

}  // namespace

int shareData(HWND primaryWindow, HWND secondaryWindow) {
  ReportObject* primary = controlWithTable(primaryWindow);
  // Sharing with a secondary leads to its primary. primaryWindow moves along, so that the owner's
  // window is what gets recorded below; a chain that has not ended after the last hop is refused.
  for (int hop = 0; primary != nullptr && primary->table->owningWindow != 0 && hop < kOwnerHops; ++hop) {
    primaryWindow = primary->table->owningWindow;
    primary = controlWithTable(primaryWindow);
  }
  if (primary == nullptr || primary->table->owningWindow != 0 || primaryWindow == secondaryWindow ||
      gfNestIsChild(primary)) {
    return kBadWindow;
  }
  ReportObject* secondary = controlWithTable(secondaryWindow);
  if (secondary == nullptr || gfNestIsChild(secondary)) return kBadWindow;
  TableRecord* table = primary->table;
  TableRecord* own = secondary->table;
  // The checks that can fail stand before the first change, so a refused call leaves both controls
  // as they were.
  if (const int code = compatibility(table, own); code != 0) return code;
  if (own->owningWindow == primaryWindow) return 0;
  if (own->owningWindow != 0) gfShareStop(secondaryWindow);
  // A control that becomes a secondary gives up its own secondaries, which keeps the chain one
  // step long.
  if (own->shareList != nullptr) shareDataOff(secondaryWindow, secondaryWindow, 1);
  // The control's own rows have to go now: the refresh below overwrites its buffer fields, and the
  // rows could no longer be reached.
  if (own->primary.count > 0) tblReset(secondary);
  if ((secondary->stateFlags & STATE_QUERY_MODE) != 0) gfQueryModeSwap(secondary, 0);
  if (own->queryCriteria != nullptr) {
    gfQueryFreeCriteria(secondary, own->queryCriteria, own->slotCount);
    own->queryCriteria = nullptr;
  }

  own->valueHook = table->valueHook;
  own->owningWindow = primaryWindow;
  if (table->shareList == nullptr) table->shareList = shListCreate(primary->heap, primary->allocTag);
  shListAppend(table->shareList, gfShareListItem(secondaryWindow));
  // The new view takes the old count as its index: a primary without secondaries has count 1, so
  // the first gets view 1 and the count becomes 2. The count is raised before gfShareAddView,
  // which sizes the arrays by it.
  own->viewIndex = static_cast<int16_t>(tblViewCount(table));
  table->viewCount = static_cast<int16_t>(own->viewIndex + 1);

  const QueryModeAside aside(primary);
  for (RowBuffer* buffer : {&table->primary, &table->filtered, &table->deleted}) {
    gfShareAddView(primary, secondary, buffer->rows, 0, buffer->count);
  }
  // Runs after each row has a state for the new view, since the refresh lays the rows out in that
  // view.
  gfShareRefreshView(secondaryWindow, table);
  gfDdgfRetrieveChildren(secondary, nullptr);
  return 0;
}

void shareDataOff(HWND primaryWindow, HWND window, int freeStates) {
  ReportObject* primary = controlWithTable(primaryWindow);
  if (primary == nullptr || primary->table->shareList == nullptr) return;
  const QueryModeAside aside(primary);
  if (window != primaryWindow) return detachOne(primary, window, freeStates);
  // Each pass detaches the first entry, and the list is read again each time because removing the
  // last one destroys it and ends the loop.
  while (primary->table->shareList != nullptr) {
    void* first = shListFirst(primary->table->shareList);
    if (first == nullptr) {
      renumber(primary);
      break;
    }
    detachOne(primary, gfShareListWindow(first), freeStates);
  }
}

int gfShareStop(HWND window) {
  ReportObject* control = controlWithTable(window);
  if (control == nullptr) return kBadWindow;
  TableRecord* table = control->table;
  // A control that is no secondary passes its own window twice, which shareDataOff takes as
  // detaching all of its secondaries.
  const HWND primaryWindow = table->owningWindow != 0 ? table->owningWindow : window;
  if (table->owningWindow != 0 && controlWithTable(primaryWindow) == nullptr) {
    // The rows went with their owner: nothing is left to read.
    table->owningWindow = 0;
    table->viewIndex = 0;
    clearBuffers(table);
    return 0;
  }
  shareDataOff(primaryWindow, window, 1);
  return 0;
}
