// Shared drawing of the controls and the frame: faces, arrows, fills and
// text measurement in a control's font.
#include "platform/user/controls/control_paint.h"

#include <algorithm>
#include <cstring>

#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"

namespace {

// FillRect leaves out the right and bottom edges, so a line one pixel thick spans from its
// coordinate to that coordinate plus one.
void fillLine(HDC hdc, int left, int top, int right, int bottom, int index) {
  RECT line{left, top, right, bottom};
  fillWithSystemColor(hdc, line, index);
}

}  // namespace

void fillWithSystemColor(HDC hdc, const RECT& rect, int index) { FillRect(hdc, &rect, systemColorBrush(index)); }

// The face is filled first and the edges are drawn over it, so the order of the fills decides who
// owns a shared corner.
void drawButtonFace(HDC hdc, const RECT& rect, bool pushed, int shadow) {
  fillWithSystemColor(hdc, rect, COLOR_BTNFACE);
  if (pushed) {
    fillLine(hdc, rect.left, rect.top, rect.right, rect.top + 1, COLOR_BTNSHADOW);
    fillLine(hdc, rect.left, rect.top, rect.left + 1, rect.bottom, COLOR_BTNSHADOW);
    return;
  }
  // Both highlights stop one pixel short of the far end, which leaves the top right and bottom
  // left corners to the shadow.
  fillLine(hdc, rect.left, rect.top, rect.right - 1, rect.top + 1, COLOR_BTNHIGHLIGHT);
  fillLine(hdc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, COLOR_BTNHIGHLIGHT);
  // Step i moves the shadow i pixels inward. In a 10 by 10 rectangle at the origin with `shadow`
  // 2, row 9 is filled from 0 to 10, then row 8 from 1 to 9.
  for (int i = 0; i < shadow; ++i) {
    fillLine(hdc, rect.left + i, rect.bottom - 1 - i, rect.right - i, rect.bottom - i, COLOR_BTNSHADOW);
    fillLine(hdc, rect.right - 1 - i, rect.top + i, rect.right - i, rect.bottom - i, COLOR_BTNSHADOW);
  }
}

void drawRaisedBox(HDC hdc, const RECT& rect, bool pushed) {
  FrameRect(hdc, &rect, systemColorBrush(COLOR_WINDOWFRAME));
  RECT face = rect;
  // The face is inset by one pixel so that its fill does not cover the outline just drawn.
  InflateRect(&face, -1, -1);
  drawButtonFace(hdc, face, pushed, 1);
}

void drawArrow(HDC hdc, const RECT& rect, ArrowDirection direction, int colorIndex, bool pushed) {
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  // A quarter of the shorter side, but at least one row: a 16 by 16 box gives 4 rows, 1, 3, 5 and
  // 7 pixels wide.
  int rows = std::max(1, std::min(width, height) / 4);
  bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
  int centerX = rect.left + (width - 1) / 2 + (pushed ? 1 : 0);
  int centerY = rect.top + (height - 1) / 2 + (pushed ? 1 : 0);
  // The tip sits half the arrow's depth before the centre.
  for (int i = 0; i < rows; ++i) {
    int reach = i;  // row i, counted from the tip, spans the tip ± i
    int along = i - rows / 2;
    if (vertical) {
      int y = direction == ArrowDirection::Up ? centerY + along : centerY - along;
      fillLine(hdc, centerX - reach, y, centerX + reach + 1, y + 1, colorIndex);
    } else {
      int x = direction == ArrowDirection::Left ? centerX + along : centerX - along;
      fillLine(hdc, x, centerY - reach, x + 1, centerY + reach + 1, colorIndex);
    }
  }
}

HFONT controlFont(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// The initializers rely on dc_ being declared before previous_, because SelectObject needs the DC
// to exist.
FontMeasure::FontMeasure(HFONT font) : dc_(CreateCompatibleDC(0)), previous_(SelectObject(dc_, controlFont(font))) {
  GetTextMetrics(dc_, &metrics_);
}

FontMeasure::~FontMeasure() {
  // The earlier font goes back first, so the control's font is not still selected in a DC that is
  // being deleted.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
}

int textWidth(HDC hdc, const char* text, int count) {
  // Besides answering 0 for an empty span, this keeps a negative count from becoming a huge size
  // in memchr.
  if (count <= 0) return 0;
  if (std::memchr(text, '\t', static_cast<std::size_t>(count)))
    return LOWORD(GetTabbedTextExtent(hdc, text, count, 0, nullptr));
  SIZE size{0, 0};
  GetTextExtentPoint(hdc, text, count, &size);
  return size.cx;
}
