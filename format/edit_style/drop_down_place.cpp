// Drop-down list placement against the screen's edges.
#include "format/edit_style/drop_down_place.h"

#include <algorithm>

#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

// Works out where a drop-down's list window goes and moves it there. The placement function is
// pure arithmetic on screen coordinates. The second function turns a client cell into that form,
// enlarged by a pixel, and passes the result to MoveWindow. Below the cell, the list starts on the
// cell's last pixel row; above it, the top stops at 0.
RECT gfEditStyleListPlacement(const RECT& cell, int listHeight, int percentWidth, SIZE screen) {
  RECT list{};
  const bool fitsBelow = cell.bottom + listHeight <= screen.cy;
  list.top = fitsBelow ? cell.bottom - 1 : std::max(0, static_cast<int>(cell.top) - listHeight);
  list.bottom = list.top + listHeight + 1;
  const int cellWidth = cell.right - cell.left;
  int width = cellWidth;
  int left = cell.left;
  if (percentWidth > 0) {
    width = cellWidth * percentWidth / 100;
    if (left + width > screen.cx) left = screen.cx - width;
    // This check must follow the shift above, which makes `left` negative for a list wider than
    // the screen.
    if (width > screen.cx) {
      left = 0;
      width = screen.cx;
    }
  }
  list.left = left;
  list.right = left + width;
  return list;
}

void gfEditStylePlaceDropDown(ReportObject* report, ObjectRecord* object, HWND listWindow, const RECT* cellRect,
                              int listHeight, int minimumHeight) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || listWindow == 0 || cellRect == nullptr) return;
  const uint32_t style = column->editStyle & EDITSTYLE_CODE_MASK;
  if (style != EDITSTYLE_DDLB && style != EDITSTYLE_DDGF) return;
  RECT cell = *cellRect;
  InflateRect(&cell, 1, 1);
  // Only the corner is converted; moving the rectangle by the difference keeps its size, and
  // without a window the difference is zero.
  POINT corner{cell.left, cell.top};
  if (report->window != 0) ClientToScreen(report->window, &corner);
  OffsetRect(&cell, corner.x - cell.left, corner.y - cell.top);
  if (gfEditStyleDropDownLook(column->editStyle).allowEdit && minimumHeight > cell.bottom - cell.top) {
    cell.bottom = cell.top + minimumHeight;
  }
  // Only a child report has a width percentage: 150 on an 82-pixel cell gives 123, while 0 keeps
  // the cell's width.
  const bool childReport = style == EDITSTYLE_DDGF && column->dropDownReport != nullptr;
  const int percent = childReport ? column->dropDownReport->percentWidth : 0;
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const RECT list = gfEditStyleListPlacement(cell, listHeight, percent, screen);
  MoveWindow(listWindow, list.left, list.top, list.right - list.left, list.bottom - list.top, TRUE);
}
