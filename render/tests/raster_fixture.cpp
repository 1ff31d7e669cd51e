// The raster DC of the drawing tests.
#include "render/tests/raster_fixture.h"

#include "platform/user/paint/paint.h"

// Sets up a memory DC with a white bitmap and a font, which tests draw on and then scan pixel by
// pixel for anything not white. The bitmap is made compatible with the screen DC because a new
// memory DC holds a monochrome one.
RasterDC::RasterDC(int width, int height, int fontHeight) : width_(width), height_(height) {
  HDC screen = GetDC(0);
  dc_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(0, screen);
  oldBitmap_ = SelectObject(dc_, bitmap_);
  const RECT all{0, 0, width, height};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  font_ = CreateFont(-fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  oldFont_ = SelectObject(dc_, font_);
  // Opaque text fills each character cell, so ink spans are exact cells.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(128, 128, 128));
}

RasterDC::~RasterDC() {
  // The original objects go back first, as GDI objects must not be deleted while selected.
  SelectObject(dc_, oldFont_);
  SelectObject(dc_, oldBitmap_);
  DeleteObject(font_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

int RasterDC::inkLeft(int top, int bottom) const {
  for (int x = 0; x < width_; ++x) {
    for (int y = top; y < bottom; ++y) {
      // GetPixel outside the bitmap gives CLR_INVALID, which masks to white, so such rows count as
      // blank.
      if (pixel(x, y) != 0xFFFFFF) return x;
    }
  }
  return -1;
}

int RasterDC::inkRight(int top, int bottom) const {
  for (int x = width_ - 1; x >= 0; --x) {
    for (int y = top; y < bottom; ++y) {
      if (pixel(x, y) != 0xFFFFFF) return x;
    }
  }
  return -1;
}

int RasterDC::inkRows() const {
  int rows = 0;
  for (int y = 0; y < height_; ++y) {
    if (inkLeft(y, y + 1) >= 0) ++rows;
  }
  return rows;
}
