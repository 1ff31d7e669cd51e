// Pixel work shared by every drawing function: raster operations, brushes
// realised for a DC, and painting spans and pixels through the DC's clip.
// All coordinates here are device coordinates. Internal to the GDI.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/dc_state.h"

// The 16 binary raster operations (R2_*): pen P against destination D.
inline uint32_t applyRop2(int rop2, uint32_t pen, uint32_t dest) {
  unsigned table = static_cast<unsigned>(rop2 - 1) & 15;
  uint32_t result = 0;
  if (table & 8) result |= pen & dest;
  if (table & 4) result |= pen & ~dest;
  if (table & 2) result |= ~pen & dest;
  if (table & 1) result |= ~pen & ~dest;
  return result & 0xFFFFFF;
}

// A ternary raster operation (the high word's low byte of a ROP code):
// pattern P, source S and destination D.
inline uint32_t applyRop3(uint8_t rop3, uint32_t pattern, uint32_t source, uint32_t dest) {
  uint32_t result = 0;
  for (int index = 0; index < 8; ++index) {
    if (!(rop3 & (1 << index))) continue;
    uint32_t term = (index & 4 ? pattern : ~pattern) & (index & 2 ? source : ~source) & (index & 1 ? dest : ~dest);
    result |= term;
  }
  return result & 0xFFFFFF;
}

inline uint8_t rop3Code(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
inline bool ropUsesSource(uint8_t rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
inline bool ropUsesPattern(uint8_t rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }

// A brush as it paints on one DC: nothing, one colour, or an 8×8 pattern
// aligned to the brush origin, some of whose pixels may be transparent.
struct BrushPaint {
  enum Kind { None, Solid, Pattern } kind = None;
  uint32_t color = 0;
  std::array<uint32_t, 64> pattern{};
  std::array<bool, 64> opaque{};
  POINT origin{0, 0};

  uint32_t at(int x, int y) const {
    return kind == Solid ? color : pattern[static_cast<unsigned>((y - origin.y) & 7) * 8 + ((x - origin.x) & 7)];
  }
  bool opaqueAt(int x, int y) const {
    return kind == Solid || opaque[static_cast<unsigned>((y - origin.y) & 7) * 8 + ((x - origin.x) & 7)];
  }
};

// The brush `handle` realised for `dc`. A hatch's background is the DC's
// background colour, or transparent when `honourBkMode` and the mode is
// TRANSPARENT. A bad handle paints nothing.
BrushPaint realizeBrush(const DeviceContext& dc, HBRUSH handle, bool honourBkMode);

// The smallest device rectangle holding the DC's clip ({0,0,0,0} when
// nothing is visible). Drawing scans no row or column outside it, so its
// cost follows the device and not the figure.
RECT clipBounds(DeviceContext& dc);

// Paints device pixels [x0, x1) of row y with the brush through ROP2,
// clipped to the DC.
void paintSpan(DeviceContext& dc, int y, int x0, int x1, const BrushPaint& brush, int rop2);
// Paints one device pixel in `pixel` through ROP2, clipped to the DC.
void paintPixel(DeviceContext& dc, int x, int y, uint32_t pixel, int rop2);
// Paints the pixels of a device region with the brush through ROP2,
// visiting only the part inside the DC's clip.
void paintRegion(DeviceContext& dc, const Region& region, const BrushPaint& brush, int rop2);
// Fills a device rectangle with the brush through a ternary raster
// operation that uses no source.
void patternFill(DeviceContext& dc, const RECT& rect, const BrushPaint& brush, uint8_t rop3);
// Runs `paint(y, x0, x1)`, in surface coordinates, for each part of device
// span [x0, x1) of row y that lies inside the DC's clip.
template <typename Paint>
void forEachClippedSpan(DeviceContext& dc, int y, int x0, int x1, Paint&& paint) {
  if (x0 >= x1 || !dc.surface) return;
  for (const RECT& clip : dc.clipRects()) {
    if (y < clip.top) break;
    if (y >= clip.bottom) continue;
    int left = x0 > clip.left ? x0 : clip.left;
    int right = x1 < clip.right ? x1 : clip.right;
    if (left < right) paint(y + dc.origin.y, left + dc.origin.x, right + dc.origin.x);
  }
}

// Whether a device pixel is inside the DC's clip.
bool pixelVisible(DeviceContext& dc, int x, int y);
