// What pixel tests of windows share: the colours they look for, window
// classes painted with a given background, a class that records its
// WM_PAINT, and a window's picture read back pixel by pixel.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win_types.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);  // COLOR_HIGHLIGHT
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A class whose windows do everything by default, with the class
// background `background` (a system colour index + 1) or `brush`, and
// `style`; registered on first use.
const char* paintClass(int background, HGDIOBJ brush = 0, UINT style = 0);

// What a window of recordingClass saw at its last WM_PAINT, and what it
// fills its client area with then (0: nothing).
struct PaintRecord {
  HGDIOBJ fill = 0;
  BOOL fErase = FALSE;
  RECT paintRect{0, 0, 0, 0};
};

// A class (background a system colour index + 1) whose WM_PAINT fills
// `record->fill` over the client area and notes what BeginPaint said.
const char* recordingClass(PaintRecord* record, int background);

// A shown pop-up window of `className` at (100, 100).
HWND makeTopWindow(const char* className, DWORD style, int width, int height);

// The picture of a window (captureWindow), in its window coordinates.
class Shown {
 public:
  explicit Shown(HWND hwnd);
  COLORREF at(int x, int y) const;
  // Pixels of `color` in `area`.
  int count(COLORREF color, const RECT& area) const;
  const std::vector<uint32_t>& pixels() const { return picture_->pixels; }

 private:
  std::shared_ptr<Surface> picture_;
};

// A font of the fixed-metric test face: every character `width` wide and
// the cell `height` high.
HFONT testFont(int height, int width);
