// Drawing an OLE object's resize handles, its selection frame and its
// hatched border.
#include "ole/utility/object_handles.h"

#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"

namespace {

// The raster operation that keeps a destination pixel only where the
// pattern is white: destination AND pattern.
constexpr DWORD kDestinationAndPattern = 0x00A000C9;

// The hatch's 8 rows, each a 16-bit word of a monochrome bitmap.
constexpr uint8_t kHatchRows[16] = {0x11, 0, 0x22, 0, 0x44, 0, 0x88, 0, 0x11, 0, 0x22, 0, 0x44, 0, 0x88, 0};

}  // namespace

// Inverting needs no colour and undoes itself: a second call with the same square restores the
// pixels.
void DrawHandle(HDC hdc, int x, int y, int size, bool invert, bool black) {
  if (invert) {
    const RECT square{x, y, x + size, y + size};
    InvertRect(hdc, &square);
    return;
  }
  const HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(black ? BLACK_PEN : WHITE_PEN));
  const HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH));
  // Right and bottom edges are exclusive, so the square covers `size` pixels each way, as the
  // inverted one does.
  Rectangle(hdc, x, y, x + size, y + size);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
}

void DrawHandles(const RECT* rect, HDC hdc, uint32_t flags, int size, bool black) {
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  RECT frame = *rect;
  // With size 5 the frame 0 to 100 becomes -4 to 104, so a corner handle covers -4 to 0 and
  // overlaps the rectangle by one pixel.
  if ((flags & OLE_HANDLES_OUTSIDE) != 0) InflateRect(&frame, size - 1, size - 1);
  const bool invert = (flags & OLE_HANDLES_INVERT) != 0;
  // Centres the handle: for -4 to 104 and size 5 this is -4 + 103 / 2 = 47.
  const int middleX = frame.left + (frame.right - frame.left - size) / 2;
  const int middleY = frame.top + (frame.bottom - frame.top - size) / 2;
  const int right = frame.right - size;
  const int bottom = frame.bottom - size;
  const POINT handles[8] = {{frame.left, frame.top}, {middleX, frame.top}, {right, frame.top},
                            {frame.left, middleY},   {right, middleY},     {frame.left, bottom},
                            {middleX, bottom},       {right, bottom}};
  for (const POINT& at : handles) DrawHandle(hdc, at.x, at.y, size, invert, black);
  if ((flags & OLE_HANDLES_NOBORDER) == 0) {
    // The border follows `black` even when the handles are inverted, so drawing again does not
    // remove it.
    FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
  }
  SetBkMode(hdc, oldMode);
}

void DrawHatchedBorder(const RECT* rect, HDC hdc, int kind, int width) {
  const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kHatchRows);
  const HBRUSH brush = CreatePatternBrush(pattern);
  const HGDIOBJ oldBrush = SelectObject(hdc, brush);
  // A monochrome pattern paints its 0 bits in the text colour and its 1 bits in the background
  // colour. White therefore leaves pixels alone in the AND, and black darkens them.
  const COLORREF oldText = SetTextColor(hdc, RGB(255, 255, 255));
  const COLORREF oldBack = SetBkColor(hdc, RGB(0, 0, 0));
  RECT area = *rect;
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  if (kind == OLE_HATCH_FILL) {
    PatBlt(hdc, area.left, area.top, areaWidth, areaHeight, kDestinationAndPattern);
  } else {
    // With width 4 the rectangle grows by 3, so the bands overlap the original by one pixel.
    if (kind == OLE_HATCH_OUTSIDE) InflateRect(&area, width - 1, width - 1);
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    // The bands overlap at the corners, which does no harm: the same pattern ANDed twice gives the
    // same pixels.
    PatBlt(hdc, area.left, area.top, w, width, kDestinationAndPattern);
    PatBlt(hdc, area.left, area.top, width, h, kDestinationAndPattern);
    PatBlt(hdc, area.right - width, area.top, width, h, kDestinationAndPattern);
    PatBlt(hdc, area.left, area.bottom - width, w, width, kDestinationAndPattern);
  }
  SetBkColor(hdc, oldBack);
  SetTextColor(hdc, oldText);
  // The brush must be out of the device context before it is deleted.
  SelectObject(hdc, oldBrush);
  DeleteObject(brush);
  DeleteObject(pattern);
}
