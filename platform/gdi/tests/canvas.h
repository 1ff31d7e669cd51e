// A small colour bitmap in a memory DC for pixel tests, with helpers that
// read back what was drawn.
#pragma once

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"

class Canvas {
 public:
  Canvas(int width, int height, int bitsPerPixel = 24)
      : width_(width), height_(height), dc_(CreateCompatibleDC(0)),
        bitmap_(CreateBitmap(width, height, 1, bitsPerPixel, nullptr)) {
    previous_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // The pixel at device (x, y), whatever mapping and clip the test has set.
  COLORREF at(int x, int y) const {
    int saved = SaveDC(dc_);
    SelectClipRgn(dc_, 0);
    SetMapMode(dc_, MM_TEXT);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    COLORREF pixel = GetPixel(dc_, x, y);
    RestoreDC(dc_, saved);
    return pixel;
  }

  // Pixels of `color` inside [left, right) × [top, bottom) (the whole canvas
  // by default).
  int count(COLORREF color, RECT area = {0, 0, -1, -1}) const {
    if (area.right < 0) area = {0, 0, width_, height_};
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) found += at(x, y) == color ? 1 : 0;
    return found;
  }
  int inked() const { return width_ * height_ - count(RGB(255, 255, 255)); }

  // The smallest rectangle holding every pixel that is not white.
  RECT inkBounds() const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (at(x, y) != RGB(255, 255, 255)) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }

  // One character per pixel, '.' for white and '#' for anything else: the
  // picture a failing test prints.
  std::string picture() const {
    std::string text;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) text += at(x, y) == RGB(255, 255, 255) ? '.' : '#';
      text += '\n';
    }
    return text;
  }

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_ = 0;
};
