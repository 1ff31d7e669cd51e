// Drawing the preview page: the white sheet, the blue margin frame, and the
// rulers with millimetre or sixteenth-inch ticks, their numbers and the
// grey double-arrow margin markers.
#include <algorithm>
#include <cstdio>

#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "render/paint_context.h"
#include "render/print/print_preview.h"
#include "runtime/fonts/font_substitutes.h"

namespace {

// Paints one preview page into the paint context's DC, back to front: the white sheet, the margin
// frame, ticks and numbers along all four sides, then the arrow markers. gfPrintPreviewRulers
// reads the page and margin pixels, already zoomed, and the unzoomed paper size from the report,
// and shifts every position by the pane's scroll. tickLength, label and marker each work out one
// tick, one number and one arrow. The ruler font is made once and kept in the report; the pen and
// the brush created while painting are deleted again.
constexpr COLORREF kMarginFrameColor = 0xFF0000;
// A COLORREF is laid out as 0xBBGGRR, so 0xFF0000 above is pure blue, not red.
constexpr COLORREF kMarkerColor = 0x808080;

int32_t zoomed(const ReportObject* report, int32_t value) {
  return report->previewZoom > 0 ? static_cast<int32_t>(int64_t{value} * report->previewZoom / 100) : value;
}

// Tick length for tick i of a ruler `a` pixels thick.
int tickLength(int a, int i, bool metric) {
  // A ruler 18 pixels thick has d = 13, so its metric ticks are 15, 9 or 4 pixels long.
  const int d = (3 * a) / 4;
  if (metric) {
    if (i % 10 == 0) return a * 7 / 8;
    if (i % 5 == 0) return d * 12 / 16;
    return d * 6 / 16;
  }
  // The largest divisor must be tested first, as a multiple of 16 is also one of 8, 4 and 2. For a
  // = 18 the lengths are 15, 12, 9, 7 and 4.
  if (i % 16 == 0) return a * 7 / 8;
  if (i % 8 == 0) return d * 15 / 16;
  if (i % 4 == 0) return d * 12 / 16;
  if (i % 2 == 0) return d * 9 / 16;
  return d * 6 / 16;
}

// The font stays owned by report->preview, so a caller selects it but must not delete it.
HFONT rulerFont(ReportObject* report) {
  if (report->preview.rulerFont == 0) {
    LOGFONT font{};
    // A negative height asks for the character height without internal leading: 7 points at 96 dpi
    // is 672 / -72 = -9.
    font.lfHeight = static_cast<int16_t>((report->screenDpiY * 7) / -72);
    font.lfWeight = 400;
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    report->preview.rulerFont = shCreateFont(&font);
  }
  return report->preview.rulerFont;
}

void label(HDC dc, int value, RECT rect, UINT format) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DrawText(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

// The double arrow across a horizontal ruler at x = a from y = b (or, with
// `vertical`, along a vertical ruler with x and y exchanged).
void marker(HDC dc, int a, int b, int thickness, int k, bool vertical) {
  // The tips lie at b and e, which keeps the arrow inside the ruler: b = 1 and thickness 18 give e
  // = 17. k is both the depth of a head and half its width.
  const int e = b + thickness - 2;
  const POINT shape[15] = {{a, b},          {a - k, b + k},         {a - k, b + k + 1}, {a - 1, b + k + 1},
                           {a - 1, e - k - 1}, {a - k, e - k - 1}, {a - k, e - k},     {a, e},
                           {a + k, e - k},  {a + k, e - k - 1},     {a + 1, e - k - 1}, {a + 1, b + k + 1},
                           {a + k, b + k + 1}, {a + k, b + k},     {a, b}};
  POINT points[15];
  for (int i = 0; i < 15; ++i) points[i] = vertical ? POINT{shape[i].y, shape[i].x} : shape[i];
  Polygon(dc, points, 15);
}

}  // namespace

void gfPrintPreviewRulers(ReportObject* report, PaintContext* paintContext) {
  HDC dc = paintContext->hdc;
  const int s = paintContext->rightPane == 1 ? report->scrollX2 : report->scrollX;
  const int t = report->previewScrollY;
  const int rx = gfPrintPreviewRulerX(report);
  const int ry = gfPrintPreviewRulerY(report);
  const int pageW = report->pageWidthPx;
  const int pageH = report->pageHeightPx;
  const bool metric = gfPrintPreviewMetric(report);
  const int32_t paperW = report->preview.paperWidthPx;
  const int32_t paperH = report->preview.paperHeightPx;
  const int32_t w = zoomed(report, paperW);
  const int32_t h = zoomed(report, paperH);
  const int32_t dpiX = std::max<int32_t>(report->screenDpiX, 1);
  const int32_t dpiY = std::max<int32_t>(report->screenDpiY, 1);
  // Tenths of an inch times 2.54 give millimetres: 816 pixels at 96 dpi are 85 tenths, so 215
  // ticks. In inches the same paper has 816 * 16 / 96 = 136 ticks.
  const int nx = metric ? (paperW * 10 / dpiX) * 254 / 100 : paperW * 16 / dpiX;
  const int ny = metric ? (paperH * 10 / dpiY) * 254 / 100 : paperH * 16 / dpiY;
  const int labelEvery = metric ? 10 : 16;
  const bool margins = (report->windowStyle & GFCS_NO_PRINT_MARGINS) == 0;

  HGDIOBJ oldFont = SelectObject(dc, rulerFont(report));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Rectangle leaves out its right and bottom edges, hence the + 1 on both.
  Rectangle(dc, rx - s, ry - t, pageW - rx - s + 1, pageH - ry - t + 1);

  if (margins) {
    HPEN framePen = CreatePen(PS_SOLID, 1, kMarginFrameColor);
    SelectObject(dc, framePen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, report->marginLeftPx - s, report->marginTopPx - t, pageW - report->marginRightPx - s + 1,
              pageH - report->marginBottomPx - t + 1);
    // The frame pen has to leave the DC before it is deleted, and the ticks below need the black
    // one.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(framePen);
  }

  // Hidden rulers have thickness 0 and skip all of this; the tests on nx and ny also guard the
  // divisions below.
  if (rx != 0 && ry != 0 && nx > 0 && ny > 0) {
    // Below 50 % every second tick is drawn. Numbers still appear, as 10 and 16 are both even.
    const int step = report->previewZoom > 0 && report->previewZoom < 50 ? 2 : 1;
    for (int i = 0; i <= nx; i += step) {
      // Multiplying before dividing keeps rounding errors from adding up along the ruler: with w =
      // 408 and nx = 136, tick 16 lies 48 pixels in.
      const int x = static_cast<int>(rx + int64_t{i} * w / nx - s);
      const int length = tickLength(ry, i, metric);
      const int top = ry - t;
      const int bottom = pageH - ry - t;
      MoveToEx(dc, x, top, nullptr);
      LineTo(dc, x, top - length);
      MoveToEx(dc, x, bottom, nullptr);
      LineTo(dc, x, bottom + length);
      if (i != 0 && i % labelEvery == 0) {
        label(dc, i / labelEvery, RECT{x - rx, top - length, x - 1, top}, DT_RIGHT);
        label(dc, i / labelEvery, RECT{x - rx, pageH - ry / 2 - t, x - 1, bottom + length}, DT_RIGHT | DT_BOTTOM);
      }
    }
    for (int j = 0; j <= ny; j += step) {
      const int y = static_cast<int>(int64_t{j} * h / ny + ry - t);
      const int length = tickLength(rx, j, metric);
      const int left = rx - s;
      const int right = pageW - rx - s;
      MoveToEx(dc, left, y, nullptr);
      LineTo(dc, left - length, y);
      MoveToEx(dc, right, y, nullptr);
      LineTo(dc, right + length, y);
      if (j != 0 && j % labelEvery == 0) {
        label(dc, j / labelEvery, RECT{left - length, y - ry, -s, y}, DT_BOTTOM);
        label(dc, j / labelEvery, RECT{right, y - ry, right + length, y}, DT_RIGHT | DT_BOTTOM);
      }
    }
    if (margins) {
      SIZE extent{};
      // Measured in the ruler font, which is still selected. Half the width is rounded up to an
      // even number of at least 4: a width of 7 gives 3, then 4.
      GetTextExtentPoint(dc, "w", 1, &extent);
      int k = extent.cx / 2;
      if (k % 2 != 0) ++k;
      k = std::max(k, 4);
      HBRUSH grey = CreateSolidBrush(kMarkerColor);
      SelectObject(dc, grey);
      SelectObject(dc, GetStockObject(WHITE_PEN));
      for (int x : {report->marginLeftPx - s, pageW - report->marginRightPx - s}) {
        marker(dc, x, 1 - t, ry, k, false);
        marker(dc, x, pageH - ry - t + 1, ry, k, false);
      }
      for (int y : {report->marginTopPx - t, pageH - report->marginBottomPx - t}) {
        marker(dc, y, 1 - s, rx, k, true);
        marker(dc, y, pageW - rx - s + 1, rx, k, true);
      }
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      DeleteObject(grey);
    }
  }
  // The DC belongs to the caller, so its own objects and background mode go back in.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
}
