// A white 24-bit raster DC for drawing tests, with the fixed-metric test
// face selected and text drawn opaque in grey, so that every character
// inks its whole cell; and readers of the ink it holds.
#pragma once

#include "platform/gdi/gdi.h"

class RasterDC {
 public:
  RasterDC(int width, int height, int fontHeight = 10);
  ~RasterDC();
  RasterDC(const RasterDC&) = delete;
  RasterDC& operator=(const RasterDC&) = delete;

  HDC dc() const { return dc_; }
  COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y) & 0x00FFFFFF; }
  // The leftmost and rightmost x of a non-white pixel in rows [top, bottom),
  // -1 for both when there is none.
  int inkLeft(int top, int bottom) const;
  int inkRight(int top, int bottom) const;
  // The number of rows in [0, height) holding any non-white pixel.
  int inkRows() const;

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ oldBitmap_;
  HFONT font_;
  HGDIOBJ oldFont_;
};
