// Changing a control's window style after creation.
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "control/view/scroll_bars.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

// Stores a new style in the report and brings the scroll bars in line with it. The scroll children
// are made anew only when one of these bits differs between the old and the new style.
constexpr uint32_t kScrollBits = WS_HSCROLL | WS_VSCROLL | GFCS_SCROLL_CHILDREN;

}  // namespace

int32_t gfApiSetStyle(HWND window, uint32_t style) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  const uint32_t old = report->windowStyle;
  report->windowStyle = style;
  if (((old ^ style) & kScrollBits) != 0) {
    gfWinMakeScrollChildren(report);
    if ((style & WS_VSCROLL) == 0) report->controlFlags &= ~CTLFLAG_SCROLL_STATE_V;
  }
  // The window's own vertical bar gets an empty range, which hides it, when no vertical bar is
  // wanted or a child control serves as one.
  if ((style & WS_VSCROLL) == 0 || GetDlgItem(window, GF_CHILD_VSCROLL) != 0) {
    SetScrollRange(window, SB_VERT, 0, 0, TRUE);
  }
  gfUpdateScrollBars(report);
  InvalidateRect(window, nullptr, FALSE);
  return 0;
}
