// Choosing cell ranges with the mouse, tidying them and painting them.
#include "control/selection/cell_selection.h"

#include <algorithm>

#include "control/helpers/row_at_y.h"
#include "control/selection/sel_range.h"
#include "control/selection/selection_walk.h"
#include "control/view/row_rects.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "render/gdi_cache/paint_select.h"
#include "render/grid/grid_interaction.h"
#include "render/paint_context.h"
#include "render/units.h"
#include "runtime/containers/list.h"

namespace {

// Turns mouse presses and drags into ranges of rows and objects held in the report's
// selectedRanges list, and colours the cells those ranges cover. A press appends a range and
// extends it at once, each move rebuilds the last range's object list from its two corners, and
// the release either clears the selection or tidies it. An empty selection is stored as a null
// list, so the functions that empty it also reset the pointer. Rectangle tests and sorting read
// object attributes for report->evalRow, which is therefore set along the way.
constexpr uint32_t kSelectedText = 0xFFFFFF;

// The high bit of GetKeyState means the key is down; the low bit is only the toggle state, so it
// is masked away.
bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A splitX of 0 means no split, and then every point is in pane 0. With splitX 200, x 199 gives
// pane 0 and x 200 gives pane 1.
int16_t paneAt(const ReportObject* report, POINT point) {
  return report->splitX != 0 && point.x >= report->splitX ? 1 : 0;
}

// Client x to document x of `pane`: the inverse of the pane's mapping.
int32_t documentX(const ReportObject* report, int16_t pane, int32_t x) {
  // Mapping document x 0 yields the pane's origin in the window, scrolling included. If that
  // origin lands at -30, client x 100 becomes document x 130.
  return x - gfUnitsDocToWindowX(report, pane, 0, 0);
}

// Client y to detail strip y: the inverse of the detail band's mapping.
int32_t stripY(const ReportObject* report, int32_t y) {
  // Without a detail band there is no band origin to subtract, so only the scroll position is
  // applied.
  if (report->detail == nullptr) return y + report->scrollY;
  return y - gfUnitsDocToWindowY(report, report->detail, 0, 0);
}

int32_t rowCount(const ReportObject* report) { return report->table != nullptr ? report->table->primary.count : 0; }

// Repaints every object of the range in each of its rows.
void repaintRange(ReportObject* report, const SelRange* range) {
  ShList* objects = range->objects;
  for (void* item = shListFirst(objects); item != nullptr; item = shListNext(objects)) {
    for (int32_t row = gfSelFirstRow(range); row <= gfSelLastRow(range); ++row) {
      gfExprInvalidateObject(report, static_cast<ObjectRecord*>(item), row, 0);
    }
  }
}

// Corners may be dragged in any direction, so the rectangle is built from the smaller and larger
// of each coordinate: anchor x 145 and current x 25 give left 25, right 145. Reports with grid
// columns gather through the grid; others walk all objects with the callback. Callers must have
// dropped the old object list first, since objects are only added here.
void collectObjects(ReportObject* report, SelRange* range) {
  SelCollect collect{range,
                     RECT{std::min(range->anchorX, range->currentX), std::min(range->anchorY, range->currentY),
                          std::max(range->anchorX, range->currentX), std::max(range->anchorY, range->currentY)},
                     gfSelFirstRow(range), gfSelLastRow(range)};
  if (report->gridColumns != nullptr) {
    gfGridColumnsInRect(report, &collect.rect, &range->objects, collect.firstRow, collect.lastRow);
  } else {
    forEachObject(report, &collect, gfSelCollectObjectCb, 0);
  }
}

bool anyRangeHoldsObjects(ShList* ranges) {
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    if (shListCount(static_cast<SelRange*>(item)->objects) != 0) return true;
  }
  return false;
}

// After a removal the loop does not step on: it counts on the list cursor then standing at the
// node that followed. The range is unlinked before it is freed, so the list does not keep a
// pointer to freed memory.
void dropEmptyRanges(ReportObject* report, ShList* ranges) {
  shListFirst(ranges);
  while (auto* range = static_cast<SelRange*>(shListCurrentItem(ranges))) {
    if (shListCount(range->objects) != 0) {
      shListNext(ranges);
      continue;
    }
    shListRemoveCurrent(ranges);
    gfSelFreeRange(range, report);
  }
}

// Every later range over the same rows gives its objects to `first`.
void mergeInto(ReportObject* report, ShList* ranges, ShListNode* firstNode) {
  auto* first = static_cast<SelRange*>(firstNode->item);
  shListSetCursor(ranges, firstNode);
  shListNext(ranges);
  while (auto* later = static_cast<SelRange*>(shListCurrentItem(ranges))) {
    // Rows are compared in ascending order, not as dragged, so a range dragged from row 2 to 1
    // merges with one dragged from 1 to 2. The first range keeps its own anchor and direction.
    if (gfSelFirstRow(later) != gfSelFirstRow(first) || gfSelLastRow(later) != gfSelLastRow(first)) {
      shListNext(ranges);
      continue;
    }
    for (void* item = shListFirst(later->objects); item != nullptr; item = shListNext(later->objects)) {
      gfSelAddObject(report, first, static_cast<ObjectRecord*>(item));
    }
    shListRemoveCurrent(ranges);
    gfSelFreeRange(later, report);
  }
}

// Keeps the first occurrence of each object and compares pointers, not names: a, a, b becomes a,
// b. Each node is checked against all nodes before it, which is quadratic in the length of the
// list.
void dropRepeatedObjects(ShList* objects) {
  if (objects == nullptr) return;
  shListFirst(objects);
  while (ShListNode* node = shListGetCursor(objects)) {
    bool seen = false;
    for (const ShListNode* earlier = objects->first; earlier != node && !seen; earlier = earlier->next) {
      seen = earlier->item == node->item;
    }
    if (seen) {
      shListRemoveCurrent(objects);
    } else {
      shListNext(objects);
    }
  }
}

}  // namespace

int gfSelMouseDown(ReportObject* report, POINT point) {
  const bool control = keyDown(VK_CONTROL);
  // With Ctrl and Shift both down this branch is skipped, and the press adds a range as Ctrl alone
  // does.
  if (report->selectedRanges != nullptr && keyDown(VK_SHIFT) && !control) {
    gfSelExtendRange(report, point);
    return 1;
  }
  // Clearing also nulls the list pointer, so the next line makes a fresh list after a plain press,
  // while Ctrl keeps the existing one.
  if (!control) gfSelClearRanges(report);
  if (report->selectedRanges == nullptr) report->selectedRanges = shListCreate(report->heap, report->allocTag);
  SelRange* range = gfSelNewRange(report);
  if (report->selectedRanges == nullptr || range == nullptr) return 1;
  const int16_t pane = paneAt(report, point);
  range->pane = pane;
  // Both corners start at the press point, so the first gathering tests a rectangle of no width or
  // height.
  range->anchorX = range->currentX = documentX(report, pane, point.x);
  range->anchorY = range->currentY = stripY(report, point.y);
  int32_t row = gfRowAtY(report, point.y);
  // A press outside the rows still needs a valid anchor, because the row span is derived from it;
  // without a table the row is -1.
  if (row < 0 || row >= rowCount(report)) row = report->table != nullptr ? report->table->firstRowOnPage : -1;
  range->anchorRow = range->currentRow = row;
  shListAppend(report->selectedRanges, range);
  ShList* ranges = report->selectedRanges;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    // The pane of the newest press is written to the earlier ranges as well, so the whole list
    // agrees on one pane.
    static_cast<SelRange*>(item)->pane = pane;
  }
  // The new range must already be last in the list, because extending works on the last one. This
  // call gathers the cell under a click that never moves.
  gfSelExtendRange(report, point);
  return 1;
}

void gfSelExtendRange(ReportObject* report, POINT point) {
  auto* range = static_cast<SelRange*>(shListLast(report->selectedRanges));
  if (range == nullptr) return;
  if (range->objects != nullptr) {
    // The old cells are invalidated while their list still exists; once it is destroyed, cells
    // that leave the range could not be found for repainting.
    repaintRange(report, range);
    shListDestroy(range->objects);
    range->objects = nullptr;
  }
  range->currentX = documentX(report, range->pane, point.x);
  range->currentY = stripY(report, point.y);
  const int32_t row = gfRowAtY(report, point.y);
  // When the pointer is over no row, the last row reached stays, so the range does not collapse
  // while the mouse is outside.
  if (row >= 0) range->currentRow = row;
  report->evalRow = range->anchorRow;
  collectObjects(report, range);
  repaintRange(report, range);
  // Paints at once, so the highlight follows the drag instead of waiting for the message queue to
  // run dry.
  if (report->window != 0) UpdateWindow(report->window);
}

void gfSelMouseUp(ReportObject* report) {
  if (!anyRangeHoldsObjects(report->selectedRanges)) {
    gfSelClearRanges(report);
  } else {
    gfSelNormalizeRanges(report);
  }
}

void gfSelClearRanges(ReportObject* report) {
  ShList* ranges = report->selectedRanges;
  if (ranges == nullptr) return;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    auto* range = static_cast<SelRange*>(item);
    for (void* object = shListFirst(range->objects); object != nullptr; object = shListNext(range->objects)) {
      gfExprInvalidateObject(report, static_cast<ObjectRecord*>(object), -1, 0);
    }
  }
  gfSelFreeRangeList(report, ranges);
  // The pointer is nulled before UpdateWindow below, since painting reads selectedRanges to colour
  // cells and must not meet the freed list.
  report->selectedRanges = nullptr;
  if (report->window == 0) return;
  const TableRecord* table = report->table;
  RECT cell{};
  if (table != nullptr && table->currentColumn >= 0 &&
      gfRowCellRect(report, &cell, table->currentRow, table->currentColumn) != 0) {
    // One pixel more on each side takes in a frame drawn just around the cell.
    InflateRect(&cell, 1, 1);
    InvalidateRect(report->window, &cell, TRUE);
  }
  UpdateWindow(report->window);
}

void gfSelNormalizeRanges(ReportObject* report) {
  ShList* ranges = report->selectedRanges;
  if (ranges == nullptr) return;
  dropEmptyRanges(report, ranges);
  if (shListCount(ranges) == 0) {
    gfSelFreeRangeList(report, ranges);
    report->selectedRanges = nullptr;
    return;
  }
  // Merging removes only nodes after the current one, so node stays valid, and the last node is
  // read afresh because it may have been merged away.
  for (ShListNode* node = ranges->first;; node = node->next) {
    mergeInto(report, ranges, node);
    if (node == ranges->last) break;
  }
  // Sorting evaluates each object's x for evalRow, so the row is switched to each range's anchor
  // and put back afterwards.
  const int32_t savedRow = report->evalRow;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    auto* range = static_cast<SelRange*>(item);
    range->pane = 0;
    dropRepeatedObjects(range->objects);
    // A list of one object needs no ordering.
    if (shListCount(range->objects) < 2) continue;
    report->evalRow = range->anchorRow;
    shListSortEx(range->objects, report, gfSelCompareObjectX, SH_LIST_SORT_REBUILD | SH_LIST_SORT_FREE_ARRAY);
  }
  report->evalRow = savedRow;
}

void gfSelForgetObject(ReportObject* report, ObjectRecord* object) {
  ShList* ranges = report->selectedRanges;
  if (ranges == nullptr) return;
  for (void* item = shListFirst(ranges); item != nullptr; item = shListNext(ranges)) {
    ShList* objects = static_cast<SelRange*>(item)->objects;
    shListFirst(objects);
    while (void* held = shListCurrentItem(objects)) {
      if (held == object) {
        shListRemoveCurrent(objects);
      } else {
        shListNext(objects);
      }
    }
  }
  // An object can be the sole member of several ranges, so empty ranges are dropped only after all
  // lists have been searched.
  dropEmptyRanges(report, ranges);
  if (shListCount(ranges) != 0) return;
  gfSelFreeRangeList(report, ranges);
  report->selectedRanges = nullptr;
}

void gfSelCellColors(ReportObject* report, PaintContext* paintContext, ObjectRecord* object) {
  ShList* ranges = report->selectedRanges;
  if (ranges == nullptr || ranges->first == nullptr) return;
  const int32_t row = report->evalRow;
  // Follows the node links instead of shListFirst and shListNext, so painting does not move the
  // list's shared cursor.
  for (const ShListNode* node = ranges->first;; node = node->next) {
    const auto* range = static_cast<const SelRange*>(node->item);
    if (row >= gfSelFirstRow(range) && row <= gfSelLastRow(range) && gfSelRangeHolds(range, object)) {
      gfPaintSetTextColor(report, kSelectedText, paintContext);
      paintContext->bkColor = 0;
      paintContext->bkMode = 0;
      // The colours go both into the paint context and straight to the device context, so the two
      // agree when the text is drawn.
      SetBkMode(paintContext->hdc, OPAQUE);
      SetBkColor(paintContext->hdc, 0);
      return;
    }
    if (node == ranges->last) return;
  }
}
