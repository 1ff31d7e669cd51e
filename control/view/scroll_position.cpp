// Bar positions, bar addressing and the vertical mode.
#include "control/view/scroll_position.h"

#include <algorithm>
#include <cmath>

#include "control/view/row_geometry.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "model/records/band_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/windows/window.h"
#include "render/units.h"

// Translates between pixel positions and the fixed bar range, finds which window carries a bar,
// and derives the preview's page stacking and the vertical scroll mode. Bars hold scaled values
// from 0 to GF_SCROLL_RANGE, so long reports fit whatever their pixel height. Setters go through a
// ScrollBarRef, which hides whether a child control or the window's own bar is meant. The mode is
// read from state flags, so it is current only after the scroll bars have been updated.
int gfScrollBarPosition(int32_t position, int32_t maximum) {
  if (maximum == 0) return 0;
  // Scaling in floating point avoids overflow in the product: position 500 of 2000 gives 2500.
  const double scaled = std::trunc(static_cast<double>(position) * GF_SCROLL_RANGE / maximum);
  return static_cast<int>(std::clamp(scaled, 0.0, double{GF_SCROLL_RANGE}));
}

int32_t gfScrollThumbTarget(int32_t maximum, int thumb, bool preview) {
  double target = static_cast<double>(maximum) * thumb / GF_SCROLL_RANGE;
  // Nearly rounds up, to offset the truncation in the bar position. With a maximum of 2999, thumb
  // 3333 gives 999.57, which becomes 1000 in preview and 999 elsewhere.
  if (preview) target += 0.99999;
  return static_cast<int32_t>(std::trunc(target));
}

HWND gfScrollChild(const ReportObject* report, int id) {
  if (report->window == 0 || (report->windowStyle & GFCS_SCROLL_CHILDREN) == 0) return 0;
  return GetDlgItem(report->window, id);
}

ScrollBarRef gfScrollBarRef(const ReportObject* report, int childId, int standardBar) {
  // A child bar takes precedence. Without one the reference names the window's own bar, and its
  // handle is null when there is no window, which the setters ignore.
  if (HWND child = gfScrollChild(report, childId)) return {child, SB_CTL};
  return {report->window, standardBar};
}

void gfScrollSetRange(ScrollBarRef bar, int maximum, BOOL redraw) {
  if (bar.window != 0) SetScrollRange(bar.window, bar.bar, 0, maximum, redraw);
}

void gfScrollSetBarPos(ScrollBarRef bar, int32_t position, int32_t maximum, bool rangeSet) {
  if (bar.window == 0) return;
  const int barPosition = gfScrollBarPosition(position, maximum);
  // An unchanged position is not written again, which saves a redraw. After a new range it is
  // written regardless, because the range was set without redrawing.
  if (rangeSet || GetScrollPos(bar.window, bar.bar) != barPosition) SetScrollPos(bar.window, bar.bar, barPosition, TRUE);
}

int32_t gfScrollPreviewStrips(const ReportObject* report) {
  if (report->printColumns > 1 || report->processing == PROCESSING_LABEL) return 1;
  const int32_t printable = report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
  // Margins that use up the page would make the division below fail, so one strip is assumed.
  if (printable <= 0) return 1;
  const int32_t width = gfUnitsToPixelsX(report, report->reportWidth);
  // Rounds up: a report 1000 wide on 450 printable pixels needs 3 strips.
  return std::max<int32_t>((width + printable - 1) / printable, 1);
}

int32_t gfScrollPreviewPagesDown(const ReportObject* report) {
  const int32_t last = report->layout.pageTableLast;
  // The last index counts from 0, so adding the column count rounds up: index 6 with 3 columns is
  // 7 pages in 3 rows.
  if (report->printColumns > 1) return (last + report->printColumns) / report->printColumns;
  return last + 1;
}

VerticalMode gfScrollVerticalMode(const ReportObject* report) {
  // The order matters: preview wins over a tall-row flag that may still be set, and tall rows win
  // over row snapping.
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) return VerticalMode::Preview;
  if ((report->stateFlags & STATE_VSCROLL_BY_ROWS) != 0) return VerticalMode::TallRow;
  const bool autosizes = report->detail != nullptr && report->detail->heightAutosize != 0;
  // Groups rule out snapping to row tops, so a grouped report scrolls by pixels even when its
  // detail band autosizes.
  if ((autosizes || gfRowsPerLine(report) > 1) && report->groups == nullptr) return VerticalMode::RowSnapping;
  return VerticalMode::Pixel;
}
