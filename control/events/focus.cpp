// Focus handling of the control window.
#include "control/events/focus.h"

#include "control/events/edit_glue.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_rects.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

constexpr int16_t kIndicatorFocusRectangle = 1;

bool previewing(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

// True when `window` is the control, its edit child or a list either drops
// down.
bool inFamily(const ReportObject* report, HWND window) {
  if (window == 0) return false;
  return window == report->window || window == report->editWindow || window == report->listWindow;
}

// Invalidates the four edges of `rect` grown by one pixel, each as a band
// from one pixel before to one pixel after its line.
void invalidateEdges(const ReportObject* report, const RECT& rect) {
  const RECT grown{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  const RECT edges[] = {
      {grown.left, rect.top - 1, grown.right, rect.top + 1},
      {grown.left, rect.bottom - 1, grown.right, rect.bottom + 1},
      {rect.left - 1, grown.top, rect.left + 1, grown.bottom},
      {rect.right - 1, grown.top, rect.right + 1, grown.bottom},
  };
  for (const RECT& edge : edges) gfModelInvalidate(report, &edge);
}

void invalidateCurrentCell(ReportObject* report) {
  const TableRecord* table = report->table;
  RECT cell{};
  if (table == nullptr || gfRowCellRect(report, &cell, table->currentRow, table->currentColumn) == 0) return;
  InvalidateRect(report->window, &cell, FALSE);
}

}  // namespace

int32_t gfWinSetFocus(ReportObject* report, HWND windowLosingFocus) {
  const bool hadFocus = report->hasInputFocus != 0;
  report->hasInputFocus = 1;
  // A hidden edit does not take the keys: it would hold what is typed out
  // of sight. The current cell is painted again instead, and placing the
  // edit there gives it the focus once it shows.
  if (report->editPlacementSuspended == 0 && !previewing(report) && report->editWindow != 0 &&
      IsWindow(report->editWindow)) {
    if (IsWindowVisible(report->editWindow)) {
      SetFocus(report->editWindow);
    } else {
      invalidateCurrentCell(report);
    }
  }
  if (windowLosingFocus == 0 || (windowLosingFocus != report->window && windowLosingFocus != report->editWindow)) {
    gfWinShowFocus(report);
  }
  if (!hadFocus) gfNotifyParent(report, GFN_GETFOCUS);
  return 0;
}

int32_t gfWinKillFocus(ReportObject* report, HWND windowGettingFocus) {
  if (inFamily(report, windowGettingFocus) && !previewing(report)) return 0;
  gfEditCloseDropDown(report);
  const bool hadFocus = report->hasInputFocus != 0;
  report->hasInputFocus = 0;
  gfWinShowFocus(report);
  if (hadFocus) gfNotifyParent(report, GFN_LOSEFOCUS);
  return 0;
}

void gfWinShowFocus(ReportObject* report) {
  if (report->window == 0) return;
  if (report->processing == PROCESSING_AVAILABLE_WIDTH) {
    InvalidateRect(report->window, nullptr, TRUE);
  } else if (report->indicatorType == kIndicatorFocusRectangle && report->table != nullptr) {
    RECT rect{};
    if (gfRowObjectRect(report, &rect, report->table->currentRow, nullptr, 0) != 0) invalidateEdges(report, rect);
  }
  UpdateWindow(report->window);
}
