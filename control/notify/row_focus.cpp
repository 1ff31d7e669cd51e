// Row focus notifications and the current-row indicator.
#include "control/notify/row_focus.h"

#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_rects.h"
#include "control/window/control_style.h"
#include "control/window/message_wrappers.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"

namespace {

// gfRowChangeCurrent treats type 0 as no indicator; this value draws edges, and other nonzero
// types take the bitmap path.
constexpr int16_t kIndicatorFocusFrame = 1;

void invalidate(const ReportObject* report, const RECT& rect) { InvalidateRect(report->window, &rect, FALSE); }

// Repaints the objects that show values of the current row as `row` sees
// them, with the table's current row set to it while they are marked.
// The current row may be stored past the rows; such a row shows nothing.
void repaintDependents(ReportObject* report, int32_t row) {
  report->table->currentRow = row;
  if (row >= 0 && row < report->table->primary.count) {
    gfInvalidateDependents(report, report->currentRowDependents, row);
  }
}

// The guard flag is up while the host handles the notification. A row change the host makes from
// there still moves the row and repaints, but returns here without a second announcement.
void notifyRowChanged(ReportObject* report) {
  if ((report->eventMaskB & GFMASKB_ROWFOCUSCHANGED) == 0) return;
  if ((report->controlFlags & CTLFLAG_ROWFOCUS_GUARD) != 0) return;
  const TableRecord* table = report->table;
  report->controlFlags |= CTLFLAG_ROWFOCUS_GUARD;
  // Rows count from 1 for the host, so row 2 is sent as 3. Without rows the argument is 0,
  // whatever currentRow holds.
  gfEventSetArg(report, 1, table->primary.count > 0 ? table->currentRow + 1 : 0);
  gfNotifyParent(report, GFN_ROWFOCUSCHANGED);
  report->controlFlags &= ~CTLFLAG_ROWFOCUS_GUARD;
}

}  // namespace

int32_t gfNotifyItemFocus(ReportObject* report, int32_t currentRow, int32_t newRow) {
  if (gfWinIsNestedChild(report)) return 0;
  gfEventSetArg(report, 1, currentRow + 1);
  gfEventSetArg(report, 2, newRow + 1);
  return gfNotifyParent(report, GFN_ROWFOCUSCHANGING);
}

// Order matters: the old row's marks are invalidated before currentRow moves and the new row's
// after it, and the host is told last, so it finds the new row already stored.
void gfRowChangeCurrent(ReportObject* report, int32_t newRow, int32_t oldRow) {
  if (gfWinIsNestedChild(report) || report->table == nullptr) return;
  const bool withIndicator = report->indicatorType != 0;
  if (withIndicator) gfRowRepaintIndicator(report, oldRow);
  if (report->currentRowDependents != nullptr) repaintDependents(report, oldRow);
  report->table->currentRow = newRow;
  if (report->currentRowDependents != nullptr) repaintDependents(report, newRow);
  if (withIndicator) gfRowRepaintIndicator(report, newRow);
  notifyRowChanged(report);
  // With row highlighting the invalidated areas are painted at once instead of waiting for the
  // next paint message.
  if ((report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0 && report->window != 0) UpdateWindow(report->window);
}

void gfRowRepaintIndicator(ReportObject* report, int32_t row) {
  RECT rowRect{};
  if (report->window == 0 || gfRowObjectRect(report, &rowRect, row, nullptr, 0) == 0) return;
  if (report->indicatorType == kIndicatorFocusFrame) {
    // Each strip covers one pixel on either side of its edge. For a row at 10,20 to 110,40 the top
    // strip is 9,19 to 111,21.
    const RECT grown{rowRect.left - 1, rowRect.top - 1, rowRect.right + 1, rowRect.bottom + 1};
    invalidate(report, RECT{grown.left, rowRect.top - 1, grown.right, rowRect.top + 1});
    invalidate(report, RECT{grown.left, rowRect.bottom - 1, grown.right, rowRect.bottom + 1});
    invalidate(report, RECT{rowRect.left - 1, grown.top, rowRect.left + 1, grown.bottom});
    invalidate(report, RECT{rowRect.right - 1, grown.top, rowRect.right + 1, grown.bottom});
    return;
  }
  // Only the horizontal position is corrected for scrolling: left 0, indicatorX 5 and scrollX 3
  // give 2.
  const int32_t left = rowRect.left + report->indicatorX - report->scrollX;
  const int32_t top = rowRect.top + report->indicatorY;
  invalidate(report, RECT{left, top, left + report->indicatorWidth, top + report->indicatorHeight});
}
