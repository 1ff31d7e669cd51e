// The owner side of the drop-down windows: the liveness test, notification
// ids, and the simplest honest background painting and drop-down showing.
#include "control/child_windows/drop_down_owner.h"

#include "control/window/control_lookup.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

constexpr char kOpenProperty[] = "gfddopen";
constexpr WPARAM kQuerySortId = 7;
constexpr WPARAM kIdOffset = 10;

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

void gfEditStyleShowDropDown(ReportObject* owner, HWND, HWND dropDown, int command) {
  const bool show = command == DROPDOWN_SHOW;
  ShowWindow(dropDown, show ? SW_SHOWNA : SW_HIDE);
  SetProp(owner->window, kOpenProperty, static_cast<HANDLE>(show ? 1 : 0));
}

bool gfDropDownIsOpen(ReportObject* owner) { return GetProp(owner->window, kOpenProperty) != 0; }
