// Dotted and grid lines and the focus rectangle.
#include "render/paint_helpers/line_helpers.h"

#include "model/records/report_object.h"
#include "platform/user/paint/system_metrics.h"
#include "render/paint_context.h"

namespace {

// Draws thin lines and the focus rectangle straight into the caller's DC and puts back the pens,
// brushes, colours and modes it replaced, so that what a paint context remembers about that DC
// stays true. Dotted lines are pattern fills on the screen and solid pen lines in print. Grid
// lines go through a pen of their own or through a printer escape.
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// 8 × 8 monochrome dot patterns, rows padded to 16 bits: 0 bits take the
// text colour (the dots), 1 bits the background. Every other pixel of a row
// for horizontal lines, every other row for vertical ones.
constexpr uint8_t kHorizontalDots[16] = {0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0};
constexpr uint8_t kVerticalDots[16] = {0x00, 0, 0xFF, 0, 0x00, 0, 0xFF, 0, 0x00, 0, 0xFF, 0, 0x00, 0, 0xFF, 0};

}  // namespace

void gfDrawDottedLine(ReportObject* report, HDC hdc, int x1, int y1, int x2, int y2) {
  const COLORREF window = GetSysColor(COLOR_WINDOW) & 0x00FFFFFF;
  const bool blackWindow = window == BLACK;
  const bool horizontal = y1 == y2;
  if (report->stateFlags & STATE_PRINTING) {
    // Stock pens belong to the system, so this path only selects the old pen back and deletes
    // nothing.
    HGDIOBJ previous = SelectObject(hdc, GetStockObject(blackWindow ? WHITE_PEN : BLACK_PEN));
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    SelectObject(hdc, previous);
    return;
  }
  const COLORREF oldText = SetTextColor(hdc, blackWindow ? WHITE : BLACK);
  const COLORREF oldBack = SetBkColor(hdc, window);
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, horizontal ? kHorizontalDots : kVerticalDots);
  // The tile repeats from the DC's brush origin, not from x1 and y1, so adjoining segments keep
  // one dot rhythm. Whole rows alternate in the vertical pattern, so a line one pixel wide shows
  // dots at any x.
  HBRUSH brush = CreatePatternBrush(pattern);
  // FillRect leaves out the right and bottom edges: adding 1 gives a thickness of one pixel, and
  // the end point is not drawn, just as with LineTo.
  const RECT line = horizontal ? RECT{x1, y1, x2, y1 + 1} : RECT{x1, y1, x1 + 1, y2};
  FillRect(hdc, &line, brush);
  DeleteObject(brush);
  DeleteObject(pattern);
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBack);
}

DRAWPATRECT gfGridLinePatternRect(int x1, int y1, int x2, int y2) {
  DRAWPATRECT rule{};
  rule.ptPosition = POINT{x1, y1};
  rule.ptSize = POINT{x2 - x1, y2 - y1};
  // A line from (10, 5) to (10, 25) has the size 0 x 20, which covers no pixels, and becomes 1 x
  // 20. When both points are the same the size stays 0 x 0.
  if (x1 == x2 && y1 != y2) rule.ptSize.x = 1;
  if (y1 == y2 && rule.ptSize.x != 0) rule.ptSize.y = 1;
  rule.wStyle = 0;
  rule.wPattern = 0;
  return rule;
}

void gfDrawGridLine(ReportObject*, HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour, int usePattern) {
  if (usePattern == 1) {
    // The colour argument plays no part on this path.
    const DRAWPATRECT rule = gfGridLinePatternRect(x1, y1, x2, y2);
    Escape(hdc, DRAWPATTERNRECT, sizeof(rule), &rule, nullptr);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ previous = SelectObject(hdc, pen);
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
  // The pen has to leave the DC before it can be deleted.
  SelectObject(hdc, previous);
  DeleteObject(pen);
}

void gfDrawFocusRect(ReportObject* report, HDC hdc, const RECT* rect) {
  const uint32_t skip = STATE_PRINT_PREVIEW | STATE_READONLY | STATE_PRINTING;
  if ((report->stateFlags & skip) || gfPaintIsMetafile(hdc)) return;
  const int oldMode = SetBkMode(hdc, OPAQUE);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  const COLORREF oldBack = SetBkColor(hdc, WHITE);
  const COLORREF oldText = SetTextColor(hdc, BLACK);
  // DrawFocusRect works by XOR, so a second call with the same rectangle takes the frame off
  // again.
  DrawFocusRect(hdc, rect);
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  SetBkColor(hdc, oldBack);
  SetTextColor(hdc, oldText);
}
