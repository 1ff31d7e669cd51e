// Making a cell current: validation, skipping, the row and cell
// notifications and the repaint of the cells.
#include "control/cursor/current_cell.h"

#include "control/cursor/cell_checks.h"
#include "control/edit/edit_load.h"
#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/item_text.h"
#include "control/helpers/event_object_name.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/notify/row_focus.h"
#include "control/view/row_rects.h"
#include "control/window/message_wrappers.h"
#include "data/row_records.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/geometry/object_geometry.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/ui/right_to_left.h"

namespace {

constexpr uint32_t kKeyboardRightToLeft = 2;
constexpr uint32_t kKeyboardLeftToRight = 1;

struct Cell {
  int32_t row;
  int16_t tab;
};

bool showsNoCurrentCell(const ReportObject* report) {
  return (report->modeFlags & MODE_NESTED_WITHOUT_WINDOW) != 0 || report->processing == PROCESSING_RICH_TEXT ||
         report->notifyCallback != nullptr || (report->controlFlags & CTLFLAG_HEADLESS) != 0;
}

int16_t validTab(const TableRecord* table, int32_t row, int16_t tab) {
  if (table->primary.count == 0 || table->currentCellColumnCount == 0) return -1;
  if (tab != -1 && table->displayColumnCount > 0 && row >= table->primary.count) return -1;
  return tab;
}

// Moves `cell` forward to the first cell from it that can take the cursor;
// (-1, -1) when there is none before the end of the rows.
Cell skipForward(ReportObject* report, Cell cell) {
  const TableRecord* table = report->table;
  const int32_t n = report->rowsPerDetail > 0 ? report->rowsPerDetail : 1;
  const int32_t savedEvalRow = report->evalRow;
  int32_t row = cell.row;
  int32_t tab = cell.tab;
  Cell found{-1, -1};
  for (;;) {
    ObjectRecord* object = gfCursorColumnAt(table, tab);
    if (object == nullptr) break;
    const int32_t itemRow = row + gfCursorCopyIndex(object);
    if (itemRow >= table->primary.count || gfLayoutRowView(report, itemRow) == nullptr) break;
    report->evalRow = itemRow;
    if (gfCursorRowHidden(report, object, row)) {
      tab = 0;
      row += n;
      continue;
    }
    if (gfCursorTakesCell(report, object)) {
      found = Cell{row, static_cast<int16_t>(tab)};
      break;
    }
    gfCursorStepTab(table, n, +1, &row, &tab);
  }
  report->evalRow = savedEvalRow;
  return found;
}

void invalidateCell(ReportObject* report, Cell cell) {
  ObjectRecord* object = gfCursorColumnAt(report->table, cell.tab);
  RECT rect{};
  if (object == nullptr || report->window == 0) return;
  const int32_t savedEvalRow = report->evalRow;
  const int16_t shown = gfRowObjectRect(report, &rect, cell.row, object, 0);
  report->evalRow = savedEvalRow;
  if (shown == 0) return;
  const RECT grown{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  InvalidateRect(report->window, &grown, FALSE);
}

// An off-screen current row never keeps a visible edit; otherwise the
// keys follow the cell: to its edit, or to the control itself when the
// cell has none (check boxes, radio buttons), so that nothing is typed
// into an edit that no longer shows.
void focusEdit(ReportObject* report, Cell cell) {
  const TableRecord* table = report->table;
  HWND edit = report->editWindow != 0 && IsWindow(report->editWindow) ? report->editWindow : HWND{0};
  if (edit != 0 && (cell.row < table->firstRowOnPage || cell.row > table->lastRowOnPage)) {
    gfEditTakeOff(report);
    return;
  }
  if (report->hasInputFocus == 0) return;
  if (edit != 0) {
    SetFocus(edit);
  } else if (IsChild(report->window, GetFocus())) {
    SetFocus(report->window);
  }
}

// The edit slot of the new cell becomes the current one; a change of slot
// (or no column) takes the old edit off the screen. The new cell's item is
// loaded into its edit.
void chooseEdit(ReportObject* report, Cell cell) {
  ObjectRecord* object = gfCursorColumnAt(report->table, cell.tab);
  const int16_t slotIndex = gfEditSlotOf(report, object) != nullptr ? gfColumnSlotIndex(objectAs<ColumnObject>(object))
                                                                     : int16_t{-1};
  const bool queryMode = (report->stateFlags & STATE_QUERY_MODE) != 0;
  if (cell.tab == -1) {
    gfEditTakeOff(report);
    return;
  }
  if (slotIndex != report->currentEditSlot || queryMode) {
    gfEditSwitchSlot(report, slotIndex);
  } else {
    report->lastEditRect = RECT{-1, -1, -1, -1};
  }
  char* text = gfEditItemText(report);
  if (text == nullptr) return;
  gfEditSetRedraw(report, 0);
  gfEditLoadValue(report, text);
  if (object != nullptr) gfEditSetLimit(report, objectAs<ColumnObject>(object)->editLimit);
  gfEditAutoSelect(report);
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  shPoolFree(report->heap, text);
  focusEdit(report, cell);
}

void notifyCellChanging(ReportObject* report, Cell cell) {
  ObjectRecord* object = gfCursorColumnAt(report->table, cell.tab);
  char* name = gfEventObjectName(report, object, gfCursorColumnNumber(object));
  report->eventText = name;
  gfEventSetArg(report, 1, cell.row + 1);
  gfEventSetArgText(report, 2, name);
  gfNotifyParent(report, GFN_CELLCHANGING);
}

void setKeyboardLanguage(ReportObject* report) {
  const ObjectRecord* object = gfCursorColumnAt(report->table, report->table->currentColumn);
  if (object == nullptr) return;
  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  shSetKeyboardLanguage(rightToLeft ? kKeyboardRightToLeft : kKeyboardLeftToRight);
}

}  // namespace

void gfSetCurrentCell(ReportObject* report, int32_t row, int16_t tab, int16_t notify) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  if (showsNoCurrentCell(report)) {
    if ((report->controlFlags & CTLFLAG_HEADLESS) == 0) return;
    table->currentRow = row;
    table->currentColumn = validTab(table, row, tab);
    return;
  }
  const Cell old{table->currentRow, table->currentColumn};
  Cell cell{row, validTab(table, row, tab)};
  if (cell.row >= 0 && cell.tab >= 0 && cell.tab < table->currentCellColumnCount) cell = skipForward(report, cell);
  if (cell.row != old.row && (report->eventMaskB & GFMASKB_ROWFOCUSCHANGING) != 0 &&
      gfNotifyItemFocus(report, old.row, cell.row) != 0) {
    cell = old;
  }
  table->currentRow = cell.row;
  table->currentColumn = cell.tab;
  invalidateCell(report, old);
  chooseEdit(report, cell);
  // The new cell's edit starts from its stored value: what was typed for
  // the old cell must never be accepted into this one.
  if (cell.tab >= 0 && (cell.row != old.row || cell.tab != old.tab)) {
    report->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  }
  invalidateCell(report, cell);
  if (notify == 0) return;
  if (cell.row != old.row) gfRowChangeCurrent(report, cell.row, old.row);
  const bool cellChanged = cell.row != old.row || cell.tab != old.tab;
  if (cellChanged && cell.tab >= 0 && (report->eventMask & GFMASK_CELLCHANGING) != 0) {
    notifyCellChanging(report, cell);
  }
  setKeyboardLanguage(report);
}
