// Drop-down clicks and repositioning over the windows that serve the
// current cell.
#include "format/edit_style/drop_down_click.h"

#include "control/child_windows/drop_down_owner.h"
#include "control/edit/edit_current.h"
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

// The current cell of a drop-down column: its object, the list and edit
// windows that serve it (the slot's, or in query mode the sort row's list
// and the query field), the options it has as the control sees it and its
// rectangle in the control, when it is on the screen.
struct DropDownCell {
  ObjectRecord* column = nullptr;
  HWND list = 0;
  HWND edit = 0;
  DropDownLook look{};
  RECT rect{};
  bool onScreen = false;
};

bool findCurrent(ReportObject* report, DropDownCell* cell) {
  TableRecord* table = report->table;
  if (table == nullptr || table->currentRow < 0 || table->currentRow >= table->primary.count) return false;
  const CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr || current.dropDown == 0) return false;
  const uint32_t style = gfEditStyleCode(current.flags);
  if (style != EDITSTYLE_DDLB && style != EDITSTYLE_DDGF) return false;
  cell->column = &current.column->head;
  cell->list = current.dropDown;
  cell->edit = current.edit;
  cell->look = gfEditStyleDropDownLook(current.flags);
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
  if (!findCurrent(report, &cell) || cell.look.showList) return;
  const bool visible = IsWindowVisible(cell.list) != FALSE;
  if (!cell.onScreen || PtInRect(&cell.rect, point) == FALSE) {
    if (visible) gfEditStyleShowDropDown(report, cell.list, cell.edit, DROPDOWN_HIDE);
    return;
  }
  if (cell.look.allowEdit && !onArrowEnd(cell, point)) return;
  if (visible) {
    gfEditStyleShowDropDown(report, cell.list, cell.edit, DROPDOWN_HIDE);
    return;
  }
  if (report->window != 0) UpdateWindow(report->window);
  gfEditStyleShowDropDown(report, cell.list, cell.edit, DROPDOWN_SHOW);
}

void gfEditStyleRepositionDropDown(ReportObject* report, int minimumHeight) {
  DropDownCell cell;
  if (!findCurrent(report, &cell) || !cell.onScreen) return;
  RECT list{};
  GetWindowRect(cell.list, &list);
  const int listHeight = list.bottom - list.top - 1;
  gfEditStylePlaceDropDown(report, cell.column, cell.list, &cell.rect, listHeight, minimumHeight);
}
