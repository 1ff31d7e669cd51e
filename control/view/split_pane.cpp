// The split bar: set, hit, tracked and painted.
#include "control/view/split_pane.h"

#include <algorithm>

#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_position.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "render/paint_context.h"

namespace {

// Draws a split bar at x with the grey brush and no pen in the DC's
// current drawing mode.
void drawBar(HDC dc, int32_t x, int32_t bottom) {
  HGDIOBJ brush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  // With the null pen GDI draws a rectangle one pixel narrower and lower, which is why callers
  // pass the client height plus 1 as the bottom.
  Rectangle(dc, x, 0, x + gfSplitBarWidth(), bottom);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
}

}  // namespace

void gfScrollSetSplit(ReportObject* report, int32_t x) {
  if (x <= 0 || x >= report->clientWidth) {
    report->scrollX2 = 0;
    report->viewFlags &= static_cast<uint8_t>(~VIEW_RIGHT_PANE);
    // Becomes a splitX of 0 below, the value that stands for no split.
    x = 1;
  }
  // Only the first split places the right pane; moving an existing bar keeps its position. With a
  // bar 4 wide and x 100, splitX becomes 99 and the right pane starts at 103.
  if (x > 1 && report->splitX == 0) report->scrollX2 = x + gfSplitBarWidth() - 1;
  report->splitX = static_cast<int16_t>(x - 1);
  gfUpdateScrollBars(report);
  gfLayoutForClientSize(report, MAKELONG(report->clientWidth, report->clientHeight));
  gfVisibleRows(report);
  if (report->window != 0) InvalidateRect(report->window, nullptr, TRUE);
}

// The split box is a child window whose rectangle comes in screen coordinates, so both corners are
// converted to client coordinates before the comparison.
int16_t gfSplitHitTest(ReportObject* report, POINT point) {
  if ((report->windowStyle & GFCS_SCROLL_CHILDREN) == 0 || (report->stateFlags & STATE_PRINT_PREVIEW) != 0) return 0;
  HWND box = gfScrollChild(report, GF_CHILD_SPLIT_BOX);
  if (box == 0) return 0;
  RECT rect{};
  GetWindowRect(box, &rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ScreenToClient(report->window, &topLeft);
  ScreenToClient(report->window, &bottomRight);
  const RECT inner{topLeft.x + 1, topLeft.y, bottomRight.x - 1, bottomRight.y};
  // PtInRect leaves out the right and bottom edges: a box from 10 to 18 is hit at x 11 to 16.
  return PtInRect(&inner, point) ? 1 : 0;
}

void gfSplitTrackBar(ReportObject* report, int32_t x, int eraseOnly) {
  if (report->window == 0) return;
  HDC dc = GetDC(report->window);
  // In this mode drawing the same bar twice restores the pixels, so the old bar must be redrawn at
  // exactly its former place and height.
  const int old = SetROP2(dc, R2_NOTXORPEN);
  const int32_t bottom = report->clientHeight + 1;
  // One pixel left of the tracked x, just as gfScrollSetSplit stores x - 1, so the bar is dropped
  // where it was shown. A negative splitTrackX means that none is drawn.
  if (report->splitTrackX >= 0) drawBar(dc, report->splitTrackX - 1, bottom);
  report->splitTrackX = -1;
  if (eraseOnly == 0) {
    const int32_t at = std::clamp<int32_t>(x, 0, report->clientWidth);
    drawBar(dc, at - 1, bottom);
    report->splitTrackX = static_cast<int16_t>(at);
  }
  SetROP2(dc, old);
  ReleaseDC(report->window, dc);
}

void gfSplitPaintBar(ReportObject* report, PaintContext* paintContext) {
  if (report->splitX == 0) return;
  drawBar(paintContext->hdc, report->splitX, report->clientHeight + 1);
}
