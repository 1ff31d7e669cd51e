// The owner side of the drop-down windows: the liveness test, notification
// ids, the simplest honest background painting, and showing and hiding the
// list with the host's consent.
#include "control/child_windows/drop_down_owner.h"

#include <strings.h>

#include <algorithm>

#include "control/api/api_lookup.h"
#include "control/child_windows/child_window_classes.h"
#include "control/helpers/message_readers.h"
#include "control/notify/notify_parent.h"
#include "control/view/scroll_content.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

constexpr char kOpenProperty[] = "gfddopen";
constexpr WPARAM kQuerySortId = 7;
constexpr WPARAM kIdOffset = 10;
constexpr UINT kStaticShowsList = WM_USER + 2;

// Tells a static edit whether its list is down; other edits need no word.
void tellStatic(HWND editWindow, bool shown) {
  if (editWindow == 0) return;
  char name[16] = "";
  GetClassName(editWindow, name, sizeof name);
  if (strcasecmp(name, kStaticShortClass) == 0 || strcasecmp(name, kStaticClass) == 0) {
    SendMessage(editWindow, kStaticShowsList, shown ? 1 : 0, 0);
  }
}

// The current cell's column object, or null.
ObjectRecord* currentColumnObject(const ReportObject* owner) {
  if (gfCtlCurrentColumn(owner->table) == nullptr) return nullptr;
  return owner->table->displayColumns[owner->table->currentColumn];
}

void recordOpen(ReportObject* owner, bool open) {
  if (owner->window != 0) SetProp(owner->window, kOpenProperty, static_cast<HANDLE>(open ? 1 : 0));
}

// Moves the list, keeping its size, under the edit or above it at the
// screen's bottom, right-aligned for a right-to-left column and kept off the
// screen's right edge.
void placeUnderEdit(ReportObject* owner, HWND listWindow, HWND editWindow) {
  if (editWindow == 0) return;
  RECT edit{};
  RECT list{};
  GetWindowRect(editWindow, &edit);
  GetWindowRect(listWindow, &list);
  const int width = list.right - list.left;
  const int height = list.bottom - list.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int top = edit.bottom;
  if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = std::max(0, static_cast<int>(edit.top) - height - 2);
  const ObjectRecord* column = currentColumnObject(owner);
  const bool rightToLeft = column != nullptr && (column->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  int left = rightToLeft ? edit.right - width + 4 : edit.left;
  if (left + width > screenWidth) left = screenWidth - width;
  SetWindowPos(listWindow, 0, left - 2, top + 1, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
}

void showList(ReportObject* owner, HWND listWindow, HWND editWindow) {
  if (owner->hasInputFocus == 0) return;
  if ((owner->eventMask & GFMASK_DROPDOWN) != 0 && gfNotifyParent(owner, GFN_DROPDOWN) != 0) return;
  placeUnderEdit(owner, listWindow, editWindow);
  ShowWindow(listWindow, SW_SHOWNA);
  recordOpen(owner, true);
  tellStatic(editWindow, true);
}

// The part of the control a shown list covers, in client coordinates; it
// is painted again when the list closes, since the list stood over it.
void invalidateUnderList(ReportObject* owner, HWND listWindow) {
  if (owner->window == 0 || !IsWindowVisible(listWindow)) return;
  RECT covered{};
  GetWindowRect(listWindow, &covered);
  POINT corners[2] = {{covered.left, covered.top}, {covered.right, covered.bottom}};
  ScreenToClient(owner->window, &corners[0]);
  ScreenToClient(owner->window, &corners[1]);
  const RECT client{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  InvalidateRect(owner->window, &client, TRUE);
}

void hideList(ReportObject* owner, HWND listWindow, HWND editWindow) {
  ObjectRecord* column = currentColumnObject(owner);
  if (column != nullptr && owner->window != 0) gfScrollInvalidateObject(owner, column, 1);
  invalidateUnderList(owner, listWindow);
  ShowWindow(listWindow, SW_HIDE);
  recordOpen(owner, false);
  tellStatic(editWindow, false);
}

}  // namespace

bool gfDropDownOwnerAlive(HWND window) { return gfApiControlFromHwnd(GetParent(window)) != nullptr; }

WPARAM gfDropDownNotifyId(ReportObject* owner, HWND dropDown) {
  const bool querySort = (owner->stateFlags & STATE_QUERY_MODE) != 0 && (owner->modeFlags & MODE_QUERY_SORT) != 0;
  if (querySort && owner->table != nullptr && owner->table->currentRow == 0) return kQuerySortId;
  return static_cast<WPARAM>(GetProp(dropDown, kSlotProperty)) + kIdOffset;
}

void gfPaintOwnerBackground(ReportObject*, HDC hdc, const RECT* rect) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(hdc, rect, brush);
  DeleteObject(brush);
}

void gfEditStyleShowDropDown(ReportObject* owner, HWND listWindow, HWND editWindow, int command) {
  if (listWindow == 0) return;
  if (command == DROPDOWN_SHOW) showList(owner, listWindow, editWindow);
  if (command == DROPDOWN_HIDE) hideList(owner, listWindow, editWindow);
}

bool gfDropDownIsOpen(ReportObject* owner) { return GetProp(owner->window, kOpenProperty) != 0; }

void gfDropDownClearOpen(ReportObject* owner) { recordOpen(owner, false); }
