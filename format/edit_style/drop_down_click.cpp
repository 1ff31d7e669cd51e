// Drop-down clicks and repositioning over the current cell's edit slot.
#include "format/edit_style/drop_down_click.h"

#include "control/child_windows/drop_down_owner.h"
#include "control/edit/edit_slot.h"
#include "control/view/row_rects.h"
#include "format/edit_style/drop_down_draw.h"
#include "format/edit_style/drop_down_place.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

namespace {

// The current cell of a drop-down column: its object, its slot (with a
// list window) and its rectangle in the control, when it is on the screen.
struct DropDownCell {
  ObjectRecord* column = nullptr;
  EditSlot* slot = nullptr;
  RECT rect{};
  bool onScreen = false;
};

bool findCurrent(ReportObject* report, DropDownCell* cell) {
  TableRecord* table = report->table;
  if (table == nullptr || table->displayColumns == nullptr) return false;
  if (table->currentRow < 0 || table->currentRow >= table->primary.count) return false;
  if (table->currentColumn < 0 || table->currentColumn >= table->displayColumnCount) return false;
  ObjectRecord* object = table->displayColumns[table->currentColumn];
  const auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return false;
  const uint32_t style = column->editStyle & EDITSTYLE_CODE_MASK;
  if (style != EDITSTYLE_DDLB && style != EDITSTYLE_DDGF) return false;
  EditSlot* slot = gfEditSlotOf(report, object);
  if (slot == nullptr || slot->dropDown == 0) return false;
  cell->column = object;
  cell->slot = slot;
  cell->onScreen = gfRowCellRect(report, &cell->rect, table->currentRow, table->currentColumn) != 0;
  return true;
}

// Whether a click at `point` in `cell` falls on the arrow end, the part an
// editable drop-down leaves to the list.
bool onArrowEnd(const DropDownCell& cell, POINT point) {
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  if ((cell.column->flags & OBJFLAG_RIGHTTOLEFT) != 0) return point.x < cell.rect.left + arrow;
  return point.x >= cell.rect.right - arrow;
}

}  // namespace

void gfEditStyleDropDownClick(ReportObject* report, POINT point) {
  if ((report->stateFlags & (STATE_READONLY | STATE_PRINT_PREVIEW)) != 0) return;
  DropDownCell cell;
  if (!findCurrent(report, &cell)) return;
  const DropDownLook look = gfEditStyleDropDownLook(cell.slot->styleFlags);
  if (look.showList) return;
  HWND list = cell.slot->dropDown;
  const bool visible = IsWindowVisible(list) != FALSE;
  if (!cell.onScreen || PtInRect(&cell.rect, point) == FALSE) {
    if (visible) gfEditStyleShowDropDown(report, list, cell.slot->edit, DROPDOWN_HIDE);
    return;
  }
  if (look.allowEdit && !onArrowEnd(cell, point)) return;
  if (visible) {
    gfEditStyleShowDropDown(report, list, cell.slot->edit, DROPDOWN_HIDE);
    return;
  }
  if (report->window != 0) UpdateWindow(report->window);
  gfEditStyleShowDropDown(report, list, cell.slot->edit, DROPDOWN_SHOW);
}

void gfEditStyleRepositionDropDown(ReportObject* report, int minimumHeight) {
  DropDownCell cell;
  if (!findCurrent(report, &cell) || !cell.onScreen) return;
  RECT list{};
  GetWindowRect(cell.slot->dropDown, &list);
  const int listHeight = list.bottom - list.top - 1;
  gfEditStylePlaceDropDown(report, cell.column, cell.slot->dropDown, &cell.rect, listHeight, minimumHeight);
}
