// The preview page: its geometry from the printer, the fit-to-window zoom,
// and the margin markers under the pointer and their drag.
#include "render/print/print_preview.h"

#include <algorithm>
#include <cstdio>

#include "control/window/control_style.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/profile.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/band_lookup.h"
#include "render/print/page_metrics.h"
#include "render/print/printer_dc.h"
#include "render/property_calls.h"
#include "render/units.h"
#include "render/view_calls.h"

namespace {

// Works out the geometry of the preview page and lets the pointer drag its margins.
// gfPrintPreviewSetup reads the printer's sizes, converts them to screen pixels, fits the zoom and
// stores page, paper and margins in the report. gfPrintPreviewHitTest compares the pointer with
// those margins and records the marker it meets in resizeMode. Beginning, tracking and applying a
// drag all read that mode, so a hit has to come before them. Applying turns the end point back
// into report units and sends it as a Modify request.
int16_t rulerFor(const ReportObject* report, int16_t dpi) {
  const bool shown = (report->stateFlags & STATE_PREVIEW_RULERS) != 0 &&
                     (report->windowStyle & GFCS_NO_PRINT_MARGINS) == 0;
  // Three quarters of a quarter inch: 96 dpi gives 24 * 12 / 16 = 18 pixels. A hidden ruler is 0
  // thick, so sums that add it need no special case.
  return shown ? static_cast<int16_t>(((dpi / 4) * 12) / 16) : 0;
}

// The product is formed in 64 bits so that it cannot overflow before the division. A divisor of 0
// returns the value unscaled.
int32_t scale(int32_t value, int32_t multiplier, int32_t divisor) {
  return divisor != 0 ? static_cast<int32_t>(int64_t{value} * multiplier / divisor) : value;
}

int32_t zoomed(const ReportObject* report, int32_t value) {
  return report->previewZoom > 0 ? scale(value, report->previewZoom, 100) : value;
}

// The fields filled from this are 16 bits wide; a plain cast would turn 40000 into -25536, where
// this gives 32767.
int16_t clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

// Keeps the report's printing and preview flags and puts them back however
// the scope ends.
class FlagsKeeper {
 public:
  explicit FlagsKeeper(ReportObject* report) : report_(report), saved_(report->stateFlags) {}
  FlagsKeeper(const FlagsKeeper&) = delete;
  FlagsKeeper& operator=(const FlagsKeeper&) = delete;
  ~FlagsKeeper() {
    constexpr uint32_t kept = STATE_PRINTING | STATE_PRINT_PREVIEW;
    // Only the two kept bits go back to their old values; changes to other flags inside the scope
    // survive.
    report_->stateFlags = (report_->stateFlags & ~kept) | (saved_ & kept);
  }

 private:
  ReportObject* report_;
  uint32_t saved_;
};

// The printer DC of the report, or the window's DC (its owner says which).
struct PreviewDC {
  // The destructor depends on fromWindow: a window's DC has to be released, a printer's DC
  // deleted.
  explicit PreviewDC(ReportObject* report) : report(report), dc(gfPrinterDC(report, 0)) {
    if (dc == 0) {
      dc = GetDC(report->window);
      fromWindow = true;
    }
  }
  PreviewDC(const PreviewDC&) = delete;
  PreviewDC& operator=(const PreviewDC&) = delete;
  ~PreviewDC() {
    if (fromWindow) {
      ReleaseDC(report->window, dc);
    } else {
      DeleteDC(dc);
    }
  }
  ReportObject* report;
  HDC dc;
  bool fromWindow = false;
};

// Right of the split the second pane's scroll applies; splitX 0 means there is no split.
int32_t paneScroll(const ReportObject* report, POINT point) {
  return report->splitX != 0 && point.x > report->splitX ? report->scrollX2 : report->scrollX;
}

bool within(int32_t value, int32_t start, int32_t end) { return value >= start && value < end; }

}  // namespace

int16_t gfPrintPreviewRulerX(const ReportObject* report) { return rulerFor(report, report->screenDpiX); }
int16_t gfPrintPreviewRulerY(const ReportObject* report) { return rulerFor(report, report->screenDpiY); }

bool gfPrintPreviewMetric(const ReportObject* report) {
  if (report->units == UNITS_THOUSANDTHS_CM) return true;
  if (report->units == UNITS_THOUSANDTHS_INCH) return false;
  // Units that are neither metric nor inch follow the user's regional setting, where 0 is metric
  // and 1 is inches. A missing entry counts as inches.
  return GetProfileInt("intl", "iMeasure", 1) != 1;
}

void gfPrintPreviewSetup(ReportObject* report) {
  if ((report->stateFlags & STATE_PRINT_PREVIEW) == 0) return;
  // A negative zoom from the report's source asks for the fit as Modify's
  // does.
  if (report->previewZoom < 0) report->preview.fitToWindow = 1;
  report->marginLeftPx = report->marginTopPx = report->marginRightPx = report->marginBottomPx = 0;
  report->splitX = 0;
  PreviewDC device(report);
  HDC dc = device.dc;
  report->printerDpiX = static_cast<int16_t>(GetDeviceCaps(dc, LOGPIXELSX));
  report->printerDpiY = static_cast<int16_t>(GetDeviceCaps(dc, LOGPIXELSY));
  const int32_t sx = report->screenDpiX;
  const int32_t sy = report->screenDpiY;
  const int32_t px = report->printerDpiX;
  const int32_t py = report->printerDpiY;

  POINT offset{0, 0};
  // The offset is the unprintable border at the left and top of the sheet; a device that does not
  // answer the escape gets none.
  if (Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = POINT{0, 0};
  const int32_t ox = scale(offset.x, sx, px);
  const int32_t oy = scale(offset.y, sy, py);

  const int32_t horzRes = GetDeviceCaps(dc, HORZRES);
  const int32_t vertRes = GetDeviceCaps(dc, VERTRES);
  const int32_t printableWidth = scale(horzRes, sx, px);
  int32_t printableHeight = device.fromWindow ? vertRes * 2 : vertRes;
  // Taken before margins and bands are subtracted from printableHeight below, as the paper size
  // needs the full height.
  const int32_t pageHeight = scale(printableHeight, sy, py);
  {
    FlagsKeeper keep(report);
    // Margins and bands are measured as for a real print job, with the preview flag off; keep
    // restores both flags at the end of this block.
    report->stateFlags = (report->stateFlags | STATE_PRINTING) & ~STATE_PRINT_PREVIEW;
    // This call takes the height before the width.
    gfPrintPageMetrics(report, dc, vertRes, horzRes);
    const int32_t footer = report->footer != nullptr ? gfUnitsToPixelsY(report, report->footer->height) : 0;
    // What remains is the height left for the rows, in printer pixels.
    printableHeight -= report->marginTopPx + report->marginBottomPx + gfLayoutBandListHeight(report, report->header) +
                       footer;
  }
  report->layout.printableHeight = clamp16(printableHeight);

  POINT physical{0, 0};
  int32_t right = 0;
  int32_t bottom = 0;
  if (Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &physical) > 0) {
    // The right border is what the sheet has beyond offset and printable width. At 600 dpi against
    // 96 on screen, a sheet of 5100, printable 4800 and offset 150 become 816, 768 and 24, leaving
    // 24. Rounding or odd driver values cannot push it below 0.
    right = std::max(scale(physical.x, sx, px) - printableWidth - ox, 0);
    bottom = std::max(scale(physical.y, sy, py) - pageHeight - oy, 0);
  }
  report->preview.paperWidthPx = clamp16(ox + printableWidth + right);
  report->preview.paperHeightPx = clamp16(oy + pageHeight + bottom);

  // Needs the paper size just stored, and must come before the zoomed() calls below, which use the
  // zoom it sets.
  gfPrintPreviewZoomToFit(report);

  const int32_t rx = gfPrintPreviewRulerX(report);
  const int32_t ry = gfPrintPreviewRulerY(report);
  report->pageWidthPx = zoomed(report, right + printableWidth + ox) + 2 * rx;
  report->pageHeightPx = zoomed(report, bottom + pageHeight + oy) + 2 * ry;
  // Replaces the margin in printer pixels by its distance from the outer edge of the page, ruler
  // included. A margin of 450 at 600 dpi is 72 screen pixels; with a border of 24 that is 96, at
  // zoom 50 it is 48, and a ruler of 18 makes 66.
  report->marginLeftPx = clamp16(zoomed(report, ox + scale(report->marginLeftPx, sx, px)) + rx);
  report->marginTopPx = clamp16(zoomed(report, oy + scale(report->marginTopPx, sy, py)) + ry);
  report->marginRightPx = clamp16(zoomed(report, right + scale(report->marginRightPx, sx, px)) + rx);
  report->marginBottomPx = clamp16(zoomed(report, bottom + scale(report->marginBottomPx, sy, py)) + ry);
}

void gfPrintPreviewZoomToFit(ReportObject* report) {
  if (report->preview.fitToWindow == 0) return;
  // The rulers are added at full thickness: paper of 816 with two rulers of 18 needs 852 pixels,
  // so a client width of 426 gives 50 %.
  const int32_t width = report->preview.paperWidthPx + 2 * gfPrintPreviewRulerX(report);
  const int32_t height = report->preview.paperHeightPx + 2 * gfPrintPreviewRulerY(report);
  const int32_t fw = report->clientWidth < width ? scale(report->clientWidth, 100, width) : 0;
  const int32_t fh = report->clientHeight < height ? scale(report->clientHeight, 100, height) : 0;
  // A sheet that fits one way only takes the percentage that fits the
  // other way, not 100 %.
  int32_t zoom = 0;
  if (fw != 0 && fh != 0) {
    zoom = std::min(fw, fh);
  } else {
    zoom = std::max(fw, fh);
  }
  // 0 stays 0 when the sheet fits both ways, and zoomed() takes that as unscaled.
  report->previewZoom = static_cast<int16_t>(std::max(zoom, zoom != 0 ? 1 : 0));
}

HCURSOR gfPrintPreviewHitTest(ReportObject* report, POINT point) {
  const int32_t s = paneScroll(report, point);
  const int32_t t = report->previewScrollY;
  const int32_t l = report->marginLeftPx - s;
  const int32_t u = report->marginTopPx - t;
  const int32_t r = report->pageWidthPx - report->marginRightPx - s;
  const int32_t v = report->pageHeightPx - report->marginBottomPx - t;
  // The markers lie in the rulers, outside the margin frame, so a point within the frame needs no
  // further test.
  if (point.x >= l && point.x < r && point.y >= u && point.y < v) return 0;
  const int32_t rx = gfPrintPreviewRulerX(report);
  const int32_t ry = gfPrintPreviewRulerY(report);
  // The rulers at both ends of the page count. With hidden rulers these ranges are empty and no
  // marker is found.
  const bool inHorizontalRuler =
      within(point.y, -t, ry - t) || within(point.y, report->pageHeightPx - ry - t, report->pageHeightPx - t);
  const bool inVerticalRuler =
      within(point.x, -s, rx - s) || within(point.x, report->pageWidthPx - rx - s, report->pageWidthPx - s);
  int16_t marker = 0;
  // Five pixels react, two on each side of the margin: for l = 66, x from 64 to 68. Where two
  // markers overlap, the one tested first wins.
  if (within(point.x, l - 2, l + 3) && inHorizontalRuler) {
    marker = PREVIEW_MARKER_LEFT;
  } else if (within(point.x, r - 2, r + 3) && inHorizontalRuler) {
    marker = PREVIEW_MARKER_RIGHT;
  } else if (within(point.y, u - 2, u + 3) && inVerticalRuler) {
    marker = PREVIEW_MARKER_TOP;
  } else if (within(point.y, v - 2, v + 3) && inVerticalRuler) {
    marker = PREVIEW_MARKER_BOTTOM;
  }
  if (marker == 0) return 0;
  report->resizeMode = marker;
  // The library's own cursors, or the system's sizing ones while the
  // library's resources are not loaded.
  if (report->preview.cursorH == 0) report->preview.cursorH = renderViewCalls().libraryCursor(RenderCursor::ColumnResize);
  if (report->preview.cursorH == 0) report->preview.cursorH = LoadCursor(0, IDC_SIZEWE);
  if (report->preview.cursorV == 0) report->preview.cursorV = renderViewCalls().libraryCursor(RenderCursor::RowResize);
  if (report->preview.cursorV == 0) report->preview.cursorV = LoadCursor(0, IDC_SIZENS);
  // Relies on the left and right markers being numbered below the top and bottom ones.
  return marker <= PREVIEW_MARKER_RIGHT ? report->preview.cursorH : report->preview.cursorV;
}

void gfPrintPreviewBeginMarginDrag(ReportObject* report, POINT point) {
  const bool across = report->resizeMode == PREVIEW_MARKER_LEFT || report->resizeMode == PREVIEW_MARKER_RIGHT;
  const int16_t p = static_cast<int16_t>(across ? point.x : point.y);
  report->preview.dragPos = report->preview.dragStart = p;
  report->preview.dragging = 1;
  // Tells the first gfPrintPreviewTrackMargin call that there is no old line to erase.
  report->preview.lineNotDrawn = 1;
}

void gfPrintPreviewTrackMargin(ReportObject* report, int x, int y) {
  HDC dc = GetDC(report->window);
  // With this drawing mode a line drawn twice in the same place restores the pixels under it, so
  // the old line is removed by drawing it again.
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  const bool across = report->resizeMode == PREVIEW_MARKER_LEFT || report->resizeMode == PREVIEW_MARKER_RIGHT;
  auto line = [&](int at) {
    if (across) {
      MoveToEx(dc, at, 0, nullptr);
      LineTo(dc, at, report->clientHeight);
    } else {
      MoveToEx(dc, 0, at, nullptr);
      LineTo(dc, report->clientWidth, at);
    }
  };
  if (report->preview.lineNotDrawn != 0) {
    report->preview.lineNotDrawn = 0;
  } else {
    line(report->preview.dragPos);
  }
  const int at = across ? x : y;
  line(at);
  // The next call erases the line at this position, so it has to be exactly where the line was
  // drawn.
  report->preview.dragPos = static_cast<int16_t>(at);
  SetROP2(dc, oldRop);
  ReleaseDC(report->window, dc);
}

void gfPrintPreviewMarginText(ReportObject* report, int16_t marker, POINT point, int32_t pageWidth,
                              int32_t pageHeight, char* text, int size) {
  // Stays empty when no marker matches, which gfPrintPreviewApplyMargin takes as nothing to
  // change.
  text[0] = '\0';
  const int32_t s = paneScroll(report, point);
  const int32_t t = report->previewScrollY;
  const int32_t rx = gfPrintPreviewRulerX(report);
  const int32_t ry = gfPrintPreviewRulerY(report);
  const int16_t savedZoom = report->zoom;
  const int16_t savedPreviewZoom = report->previewZoom;
  // The unit conversions below are to work on unzoomed pixels, so both zooms are 0 until the end;
  // returning early would leave them so.
  report->zoom = 0;
  report->previewZoom = 0;
  auto unzoom = [&](int32_t v) { return savedPreviewZoom > 0 ? scale(v, 100, savedPreviewZoom) : v; };
  // A right or bottom margin given as a negative value (the printable
  // extent from the other side) is no distance from the edge: the edge of
  // the page is the limit then.
  auto limitX = [&](int32_t p, int32_t opposite) {
    const int32_t other = opposite > 0 ? gfUnitsToPixelsX(report, opposite) : 0;
    // Keeps the two opposite margins from meeting: with a page width of 768 and 96 on the other
    // side, 700 is cut to 671.
    return p + other > pageWidth ? pageWidth - other - 1 : p;
  };
  auto limitY = [&](int32_t p, int32_t opposite) {
    const int32_t other = opposite > 0 ? gfUnitsToPixelsY(report, opposite) : 0;
    return p + other > pageHeight ? pageHeight - other - 1 : p;
  };
  int32_t p = 0;
  switch (marker) {
    case PREVIEW_MARKER_LEFT:
      // Scroll and ruler are taken off first, then the zoom: x = 66 with a ruler of 18 and no
      // scroll is 49, at zoom 50 then 98 pixels.
      p = limitX(unzoom(std::max(point.x + s - rx + 1, 0)), report->printMarginRight);
      std::snprintf(text, size, "gridform.print.margin.left=%ld", static_cast<long>(gfUnitsFromPixelsX(report, p)));
      break;
    case PREVIEW_MARKER_RIGHT:
      // Measured back from the right edge: a page of 444 with a ruler of 18 and x = 378 gives 48,
      // at zoom 50 then 96.
      p = limitX(std::max(unzoom(report->pageWidthPx - (point.x + s) - rx), 0), report->printMarginLeft);
      std::snprintf(text, size, "gridform.print.margin.right=%ld", static_cast<long>(gfUnitsFromPixelsX(report, p)));
      break;
    case PREVIEW_MARKER_TOP:
      p = limitY(unzoom(std::max(point.y + t - ry + 1, 0)), report->printMarginBottom);
      std::snprintf(text, size, "gridform.print.margin.top=%ld", static_cast<long>(gfUnitsFromPixelsY(report, p)));
      break;
    case PREVIEW_MARKER_BOTTOM:
      p = limitY(std::max(unzoom(report->pageHeightPx - (point.y + t) - ry), 0), report->printMarginTop);
      std::snprintf(text, size, "gridform.print.margin.bottom=%ld",
                    static_cast<long>(gfUnitsFromPixelsY(report, p)));
      break;
    default: break;
  }
  report->zoom = savedZoom;
  report->previewZoom = savedPreviewZoom;
}

void gfPrintPreviewApplyMargin(ReportObject* report, POINT point) {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  {
    // The block gives the DC back before the Modify request is sent.
    PreviewDC device(report);
    pageWidth = scale(GetDeviceCaps(device.dc, HORZRES), report->screenDpiX, report->printerDpiX);
    pageHeight = scale(GetDeviceCaps(device.dc, VERTRES), report->screenDpiY, report->printerDpiY);
  }
  report->preview.dragging = 0;
  char text[64];
  gfPrintPreviewMarginText(report, report->resizeMode, point, pageWidth, pageHeight, text, sizeof text);
  // Nothing to change, but the tracking line may still be on screen, so the window is repainted at
  // once.
  if (text[0] == '\0') {
    InvalidateRect(report->window, nullptr, FALSE);
    UpdateWindow(report->window);
    return;
  }
  renderPropertyCalls().modify(report->window, text);
  // Sent after the request, so that a parent reading the margin in its handler finds the request
  // already made.
  renderViewCalls().notifyParent(report, RenderNotice::PrintMarginChanged);
}
