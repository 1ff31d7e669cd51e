// The size and move handlers of the control window.
#include "control/events/window_size.h"

#include <algorithm>

#include "control/events/band_regions.h"
#include "control/events/edit_glue.h"
#include "control/events/window_paint.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/retrieval.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/page_layout/page_layout.h"

namespace {

// Carries a size change through the report record in an order that matters, since later steps read
// what earlier ones wrote. gfWinSize either switches to the icon or calls layOutForSize, which
// keeps the old client size, lets gfLayoutForClientSize set the new one and compares the two to
// decide what to fill and whether to lay out again. The host is notified last, through eventArgs.
constexpr char kFitPreviewZoom[] = "gridform.print.preview.zoom= -1";

bool previewing(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

// Fills what growing from `oldWidth` x `oldHeight` uncovered, from the last
// old pixel line on, before the whole repaint comes.
void fillUncoveredStrips(ReportObject* report, int32_t oldWidth, int32_t oldHeight) {
  const int32_t width = report->clientWidth;
  const int32_t height = report->clientHeight;
  if (report->window == 0 || (width <= oldWidth && height <= oldHeight)) return;
  HDC dc = GetDC(report->window);
  if (dc == 0) return;
  if (width > oldWidth) {
    // Growing from width 200 to 300 fills x 199 up to 300. The max keeps the strip from starting
    // at -1 when the old width was 0.
    const RECT right{std::max(oldWidth - 1, 0), 0, width, height};
    gfWinFillBackground(report, dc, &right);
  }
  if (height > oldHeight) {
    const RECT bottom{0, std::max(oldHeight - 1, 0), width, height};
    gfWinFillBackground(report, dc, &bottom);
  }
  ReleaseDC(report->window, dc);
}

bool rowsDifferInHeight(const ReportObject* report) {
  return report->groups != nullptr || (report->layout.flags & PAGEFLAG_OWN_HEIGHTS) != 0;
}

void layOutForSize(ReportObject* report, int32_t clientSize) {
  const int32_t oldWidth = report->clientWidth;
  const int32_t oldHeight = report->clientHeight;
  gfLayoutForClientSize(report, clientSize);
  fillUncoveredStrips(report, oldWidth, oldHeight);
  // Compares with the height saved before gfLayoutForClientSize ran. scrollY is reset before the
  // scroll bars and visible rows are worked out, so both start from the top of the new layout.
  if (rowsDifferInHeight(report) && report->clientHeight != oldHeight && !previewing(report)) {
    gfLayoutRecalc(report, 0);
    report->scrollY = 0;
  }
  gfUpdateScrollBars(report);
  gfVisibleRows(report);
  if (report->table != nullptr && (report->table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0) {
    tblFetchMoreRows(report, 0);
  }
}

}  // namespace

int32_t gfWinSize(ReportObject* report, int32_t clientSize, int32_t sizeType) {
  // Without an icon a minimised control takes the other branch and is laid out like any other
  // size.
  if (sizeType == static_cast<int32_t>(SIZE_MINIMIZED) && report->icon != 0) {
    report->showAsIcon = 1;
  } else {
    report->showAsIcon = 0;
    layOutForSize(report, clientSize);
  }
  if (previewing(report) && (report->preview.fitToWindow != 0 || report->previewZoom < 0) && report->window != 0) {
    // gfModify hands back a result that has to be released, even though it is not looked at here.
    gfModFreeResult(report->window, gfModify(report->window, kFitPreviewZoom));
  }
  report->eventArgs[0] = sizeType;
  // The low word is read as signed, so 0xFFFF becomes -1 and is reported as 0; 0x006400C8 gives
  // width 200 and height 100.
  report->eventArgs[1] = std::max<int16_t>(static_cast<int16_t>(clientSize & 0xFFFF), 0);
  report->eventArgs[2] = static_cast<int16_t>((clientSize >> 16) & 0xFFFF);
  gfNotifyParent(report, GFN_RESIZE);
  return 0;
}

int32_t gfWinMove(ReportObject* report) {
  gfEditCloseDropDown(report);
  return gfNotifyParent(report, GFN_MOVED);
}
