// Enable, redraw and show handling of the control window.
#include "control/events/window_state.h"

#include "control/events/edit_glue.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/recalculation.h"
#include "model/records/report_object.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/page_layout/page_layout.h"

// Keeps the window's state and the report's flags in step. STATE_REDRAW_OFF and PAGEFLAG_SUSPENDED
// are set and cleared together, while PAGEFLAG_PENDING and STATE_AGGREGATES_STALE mark work that
// gfWinSetRedraw catches up on when redraw returns. Enabling keeps no flag and simply walks the
// direct children.
int32_t gfWinEnable(ReportObject* report, BOOL enable) {
  for (HWND child = GetWindow(report->window, GW_CHILD); child != 0; child = GetNextWindow(child, GW_HWNDNEXT)) {
    EnableWindow(child, enable);
  }
  return 0;
}

LRESULT gfWinSetRedraw(ReportObject* report, BOOL redraw) {
  const LRESULT result = DefWindowProc(report->window, WM_SETREDRAW, static_cast<WPARAM>(redraw), 0);
  if (redraw == FALSE) {
    report->stateFlags |= STATE_REDRAW_OFF;
    report->layout.flags |= PAGEFLAG_SUSPENDED;
    return result;
  }
  report->stateFlags &= ~STATE_REDRAW_OFF;
  // Must be cleared before the gfLayoutRecalc below, which would otherwise be held back again and
  // leave the layout pending.
  report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_SUSPENDED);
  if ((report->stateFlags & STATE_AGGREGATES_STALE) != 0) tblRefreshAndRedraw(report);
  if ((report->layout.flags & PAGEFLAG_PENDING) != 0) {
    gfLayoutRecalc(report, 0);
    // Visible rows and scroll bars depend on the layout, so they are recomputed only after it has
    // run.
    gfVisibleRows(report);
    gfUpdateScrollBars(report);
  }
  return result;
}

int32_t gfWinShowWindow(ReportObject* report, BOOL show) {
  if (show != FALSE) {
    report->stateFlags &= ~STATE_REDRAW_OFF;
    report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_SUSPENDED);
    return 0;
  }
  gfEditCloseDropDown(report);
  gfPaintFreeGdiCache(report, 0);
  return 0;
}
