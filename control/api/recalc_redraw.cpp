// The refresh after a reorder: groups, aggregates, layout, view.
#include "control/api/recalc_redraw.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/cursor/current_cell.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "render/page_layout/page_layout.h"

// Runs the refresh as one fixed sequence, from values through layout to the view, so that the
// layout is worked out from the new group breaks. A report without groups returns 0 before
// anything is touched.
int32_t gfApiRecalcAndRedraw(HWND window) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  if (report->groups == nullptr) return 0;
  gfRefreshComputed(report);
  tblComputeAggregatesNow(report);
  gfRecomputeGroups(report);
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  gfSetCurrentCell(report, 0, 0, 0);
  // The scroll goes through the control's own message handling, and comes before the repaint so
  // that UpdateWindow paints the view at the top.
  SendMessage(window, WM_VSCROLL, SB_TOP, 0);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  return 0;
}
