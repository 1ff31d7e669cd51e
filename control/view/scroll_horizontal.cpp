// Horizontal scrolling of the left or right pane.
#include "control/view/scroll_messages.h"

#include <algorithm>

#include "control/view/scroll_content.h"
#include "control/view/scroll_position.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/grid/grid_interaction.h"

// Turns a scroll code into a pixel distance for one pane, limits it to the pane's range, stores
// the new position and has the window contents moved. The bar's handle selects the pane, and with
// it the position, maximum and page width used throughout. Grids and crosstabs may adjust the
// distance before it is limited. The bar is updated before gfScrollContent paints and notifies the
// host.
int32_t gfScrollHorizontal(ReportObject* report, HWND barWindow, int32_t position, int code) {
  const HWND rightBar = gfScrollChild(report, GF_CHILD_HSCROLL_RIGHT);
  const int pane = barWindow != 0 && barWindow == rightBar ? 1 : 0;
  // A reference, so the assignment further down writes straight to the chosen pane's position on
  // the report.
  int32_t& current = pane == 1 ? report->scrollX2 : report->scrollX;
  const int32_t maximum = pane == 1 ? report->scrollMaxX2 : report->scrollMaxX;
  const int32_t paneWidth = pane == 1 ? report->hPaneWidth2 : report->hPaneWidth;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  const bool live = (report->windowStyle & GFCS_LIVE_SCROLL) != 0;
  int32_t delta = 0;
  switch (code) {
    case GF_SCROLL_LINE_UP: delta = -report->hLineStep; break;
    case GF_SCROLL_LINE_DOWN: delta = report->hLineStep; break;
    case GF_SCROLL_PAGE_UP: delta = -paneWidth; break;
    case GF_SCROLL_PAGE_DOWN: delta = paneWidth; break;
    case GF_SCROLL_THUMB_TRACK:
      // Without live scrolling a dragged thumb leaves the distance at 0, and the pane moves on
      // release.
      if (!live) break;
      [[fallthrough]];
    // With a maximum of 2000, thumb 2500 means pixel 500; from position 300 that is a move of 200.
    case GF_SCROLL_THUMB_POSITION: delta = gfScrollThumbTarget(maximum, position, preview) - current; break;
    case GF_SCROLL_TO_POSITION: delta = position - current; break;
    default: break;
  }
  if (!preview && (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB)) {
    delta = gfGridHScroll(report, static_cast<int16_t>(code), static_cast<int16_t>(pane), delta);
  }
  // The sum is formed in 64 bits so that a far target cannot overflow. From 180 with a step of 50
  // and a maximum of 200 the target is 200, and the distance becomes 20.
  const int32_t target = static_cast<int32_t>(std::clamp<int64_t>(int64_t{current} + delta, 0, std::max(maximum, 0)));
  delta = target - current;
  if (delta == 0) return 0;
  // Pending repaints must be drawn at the old position first; otherwise stale pixels would be
  // copied along with the rest.
  if (report->window != 0) UpdateWindow(report->window);
  current = target;
  if (maximum != 0) {
    const ScrollBarRef bar = pane == 1 ? ScrollBarRef{rightBar, SB_CTL} : gfScrollBarRef(report, GF_CHILD_HSCROLL_LEFT, SB_HORZ);
    gfScrollSetBarPos(bar, current, maximum, false);
  }
  // A larger position shows content further right, so the pixels move the opposite way.
  gfScrollContent(report, current, 0, -delta, 0, pane, 0, 0);
  return 0;
}
