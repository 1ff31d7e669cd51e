// The double-buffered paint of the control window and its background fill.
#include "control/events/window_paint.h"

#include <algorithm>

#include "control/edit/edit_place.h"
#include "control/view/row_geometry.h"
#include "control/view/split_pane.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/icon.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

constexpr uint32_t kTransparentColor = 0x20000000;
// Far enough beyond any 16-bit window coordinate to stand for "unbounded".
constexpr int kFar = 0x7FFF;

bool emptyClient(const ReportObject* report) { return report->clientWidth <= 0 || report->clientHeight <= 0; }

// Where the paint draws to and how it ends: the window's DC (BeginPaint's,
// or the caller's) and the region waiting when the paint began.
struct PaintTarget {
  HWND window;
  HDC windowDC;
  bool ownPaint;  // BeginPaint was called, EndPaint ends the paint
  PAINTSTRUCT paint{};
  HRGN updateRgn;
};

// Fetches the update region, then starts the paint: BeginPaint without a
// caller's DC, else the window validated at once.
PaintTarget beginPaint(const ReportObject* report, HDC dc) {
  PaintTarget target{report->window, dc, dc == 0, {}, CreateRectRgn(0, 0, 0, 0)};
  GetUpdateRgn(target.window, target.updateRgn, FALSE);
  if (target.ownPaint) {
    target.windowDC = BeginPaint(target.window, &target.paint);
  } else {
    target.paint.hdc = dc;
    GetUpdateRect(target.window, &target.paint.rcPaint, FALSE);
    ValidateRgn(target.window, target.updateRgn);
  }
  return target;
}

void endPaint(PaintTarget& target) {
  if (target.ownPaint) EndPaint(target.window, &target.paint);
  DeleteObject(target.updateRgn);
}

// Copies the snapshot a print job took of the window to its top-left
// corner, no larger than the client area and the screen.
void showSnapshot(const ReportObject* report, HDC windowDC) {
  BITMAP bitmap{};
  if (GetObject(report->windowSnapshot, sizeof bitmap, &bitmap) == 0) return;
  const int width = std::min<int>({bitmap.bmWidth, report->clientWidth, GetSystemMetrics(SM_CXSCREEN)});
  const int height = std::min<int>({bitmap.bmHeight, report->clientHeight, GetSystemMetrics(SM_CYSCREEN)});
  HDC source = CreateCompatibleDC(windowDC);
  HGDIOBJ old = SelectObject(source, report->windowSnapshot);
  BitBlt(windowDC, 0, 0, width, height, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

// Narrows the context's clip to one pane (x below `split`, or from it on)
// and paints the report there.
void paintPane(ReportObject* report, PaintContext* paintContext, HRGN clip, int split, bool right) {
  HRGN pane = right ? CreateRectRgn(split, -kFar, kFar, kFar) : CreateRectRgn(-kFar, -kFar, split, kFar);
  HRGN narrowed = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(narrowed, clip, pane, RGN_AND);
  SelectClipRgn(paintContext->hdc, narrowed);
  paintContext->updateRgn = narrowed;
  paintContext->rightPane = right ? 1 : 0;
  gfPaintReport(report, paintContext);
  paintContext->updateRgn = clip;
  paintContext->rightPane = 0;
  SelectClipRgn(paintContext->hdc, clip);
  DeleteObject(narrowed);
  DeleteObject(pane);
}

// The view state the preview's page loop changes, put back afterwards.
struct PreviewPageState {
  int32_t scrollX, scrollY, firstRow, lastRow;
};

// Paints up to previewPagesPerScreen pages side by side from the page that
// holds the scroll position, each moved right by one page width, stopping
// after the page that holds the last row. A page moves through the
// horizontal scroll position, which the previewed bands, their clip regions
// and their objects all follow.
void paintPreviewPages(ReportObject* report, PaintContext* paintContext) {
  TableRecord* table = report->table;
  const PageRecord* first = gfRowPageRecord(report);
  if (first == nullptr || table == nullptr) {
    gfPaintReport(report, paintContext);
    return;
  }
  const PreviewPageState saved{report->scrollX, report->scrollY, table->firstRowOnPage, table->lastRowOnPage};
  const int32_t firstIndex = static_cast<int32_t>(first - report->pageTable);
  for (int32_t i = 0; i < report->previewPagesPerScreen && firstIndex + i <= report->layout.pageTableLast; ++i) {
    const PageRecord& page = report->pageTable[firstIndex + i];
    report->scrollX = saved.scrollX - i * report->pageWidthPx;
    report->scrollY = gfUnitsPrinterToPreviewY(report, page.topY);
    table->firstRowOnPage = page.firstRow;
    table->lastRowOnPage = page.lastRow;
    gfPaintReport(report, paintContext);
    if (page.lastRow >= table->primary.count - 1) break;
  }
  report->scrollX = saved.scrollX;
  report->scrollY = saved.scrollY;
  table->firstRowOnPage = saved.firstRow;
  table->lastRowOnPage = saved.lastRow;
}

bool multiPagePreview(const ReportObject* report) {
  return (report->stateFlags & STATE_PRINT_PREVIEW) != 0 && report->previewPagesPerScreen > 1 &&
         report->pageTable != nullptr;
}

// The report painted into `target` (the memory DC, or the window DC when no
// memory bitmap could be made) over the update region and paint rectangle.
void paintReport(ReportObject* report, HDC target, PaintTarget& window) {
  gfPaintSetMapMode(report, target);
  PaintContext paintContext = gfPaintNewContext(target);
  paintContext.dcSupplied = window.ownPaint ? 0 : 1;
  gfEditPlace(report, &paintContext);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(clip, window.updateRgn, 0, RGN_COPY);
  RECT paintRect = window.paint.rcPaint;
  // Placing the in-place edit may invalidate more of the window; that part
  // is painted in the same pass.
  HRGN again = CreateRectRgn(0, 0, 0, 0);
  if (GetUpdateRgn(window.window, again, FALSE) > NULLREGION) {
    CombineRgn(clip, clip, again, RGN_OR);
    RECT box{};
    GetRgnBox(again, &box);
    UnionRect(&paintRect, &paintRect, &box);
    paintRect.left = std::max<int>(paintRect.left, 0);
    paintRect.top = std::max<int>(paintRect.top, 0);
    ValidateRgn(window.window, again);
  }
  DeleteObject(again);

  PAINTSTRUCT info = window.paint;
  info.hdc = target;
  info.rcPaint = paintRect;
  paintContext.paintInfo = &info;
  paintContext.paintRect = paintRect;
  paintContext.updateRgn = clip;
  SelectClipRgn(target, clip);
  gfWinFillBackground(report, target, &paintRect);

  if (report->splitX != 0) {
    paintPane(report, &paintContext, clip, report->splitX, false);
    paintPane(report, &paintContext, clip, report->splitX, true);
    gfSplitPaintBar(report, &paintContext);
  } else if (multiPagePreview(report)) {
    paintPreviewPages(report, &paintContext);
  } else {
    gfPaintReport(report, &paintContext);
  }
  SelectClipRgn(target, 0);
  DeleteObject(clip);
}

}  // namespace

int32_t gfWinFillBackground(ReportObject* report, HDC dc, const RECT* rect) {
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  if ((report->color & kTransparentColor) != 0) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    PatBlt(dc, rect->left, rect->top, width, height, PATCOPY);
    SelectObject(dc, old);
    return 1;
  }
  const COLORREF color = (report->stateFlags & STATE_PRINT_PREVIEW) != 0 ? GetSysColor(COLOR_BTNFACE)
                                                                         : gfModelColorToRGB(report->color);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, rect->left, rect->top, width, height, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(brush);
  return 1;
}

int32_t gfWinPaint(ReportObject* report, HDC dc) {
  PaintTarget window = beginPaint(report, dc);
  if ((report->stateFlags & STATE_PRINTING) != 0 || emptyClient(report)) {
    gfWinFillBackground(report, window.windowDC, &window.paint.rcPaint);
    if (report->windowSnapshot != 0) showSnapshot(report, window.windowDC);
    endPaint(window);
    return 0;
  }
  if (report->showAsIcon != 0) {
    DrawIcon(window.windowDC, 0, 0, report->icon);
    endPaint(window);
    return 0;
  }

  HDC memoryDC = CreateCompatibleDC(window.windowDC);
  HBITMAP bitmap = memoryDC != 0 ? CreateCompatibleBitmap(window.windowDC, report->clientWidth, report->clientHeight) : 0;
  if (bitmap == 0) {
    if (memoryDC != 0) DeleteDC(memoryDC);
    paintReport(report, window.windowDC, window);
    endPaint(window);
    return 0;
  }
  HGDIOBJ oldBitmap = SelectObject(memoryDC, bitmap);
  paintReport(report, memoryDC, window);
  BitBlt(window.windowDC, 0, 0, report->clientWidth, report->clientHeight, memoryDC, 0, 0, SRCCOPY);
  SelectObject(memoryDC, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memoryDC);
  endPaint(window);
  return 0;
}
