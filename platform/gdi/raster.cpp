// Brush realisation and clipped span, pixel and pattern painting.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <climits>

BrushPaint realizeBrush(const DeviceContext& dc, HBRUSH handle, bool honourBkMode) {
  BrushPaint paint;
  const BrushObject* brush = gdiFind<BrushObject>(handle, GdiKind::Brush);
  if (!brush || brush->log.lbStyle == BS_NULL) return paint;
  paint.origin = dc.attrs.brushOrg;
  if (brush->log.lbStyle == BS_SOLID) {
    paint.kind = BrushPaint::Solid;
    paint.color = devicePixel(dc, brush->log.lbColor);
    return paint;
  }
  paint.kind = BrushPaint::Pattern;
  bool hatched = brush->log.lbStyle == BS_HATCHED;
  uint32_t foreground = devicePixel(dc, hatched ? brush->log.lbColor : dc.attrs.textColor);
  uint32_t background = devicePixel(dc, dc.attrs.bkColor);
  bool transparentBackground = hatched && honourBkMode && dc.attrs.bkMode == TRANSPARENT;
  bool mono = dc.surface && dc.surface->monochrome();
  for (std::size_t i = 0; i < 64; ++i) {
    paint.opaque[i] = true;
    if (!brush->monochromePattern) {
      paint.pattern[i] = mono ? monochromePixel(brush->pattern[i]) : brush->pattern[i];
      continue;
    }
    bool isBackground = brush->pattern[i] != 0;
    paint.pattern[i] = isBackground ? background : foreground;
    if (isBackground && transparentBackground) paint.opaque[i] = false;
  }
  return paint;
}

RECT clipBounds(DeviceContext& dc) {
  if (!dc.surface) return {0, 0, 0, 0};
  RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const RECT& clip : dc.clipRects()) {
    bounds.left = std::min(bounds.left, clip.left);
    bounds.top = std::min(bounds.top, clip.top);
    bounds.right = std::max(bounds.right, clip.right);
    bounds.bottom = std::max(bounds.bottom, clip.bottom);
  }
  if (bounds.left >= bounds.right) return {0, 0, 0, 0};
  return bounds;
}

void paintSpan(DeviceContext& dc, int y, int x0, int x1, const BrushPaint& brush, int rop2) {
  if (brush.kind == BrushPaint::None || rop2 == R2_NOP) return;
  forEachClippedSpan(dc, y, x0, x1, [&](int sy, int sx0, int sx1) {
    uint32_t* row = dc.surface->row(sy);
    int dy = sy - dc.origin.y;
    if (brush.kind == BrushPaint::Solid && rop2 == R2_COPYPEN) {
      std::fill(row + sx0, row + sx1, brush.color);
      return;
    }
    for (int sx = sx0; sx < sx1; ++sx) {
      int dx = sx - dc.origin.x;
      if (!brush.opaqueAt(dx, dy)) continue;
      row[sx] = applyRop2(rop2, brush.at(dx, dy), row[sx]);
    }
  });
}

void paintPixel(DeviceContext& dc, int x, int y, uint32_t pixel, int rop2) {
  if (rop2 == R2_NOP || !pixelVisible(dc, x, y)) return;
  uint32_t& target = dc.surface->row(y + dc.origin.y)[x + dc.origin.x];
  target = applyRop2(rop2, pixel, target);
}

void paintRegion(DeviceContext& dc, const Region& region, const BrushPaint& brush, int rop2) {
  Region visible = region;
  visible.intersect(Region(clipBounds(dc)));
  for (const RECT& rect : visible.rects())
    for (int y = rect.top; y < rect.bottom; ++y) paintSpan(dc, y, rect.left, rect.right, brush, rop2);
}

void patternFill(DeviceContext& dc, const RECT& rect, const BrushPaint& brush, uint8_t rop3) {
  RECT bounds = clipBounds(dc);
  int first = std::max(rect.top, bounds.top), last = std::min(rect.bottom, bounds.bottom);
  int left = std::max(rect.left, bounds.left), right = std::min(rect.right, bounds.right);
  for (int y = first; y < last; ++y)
    forEachClippedSpan(dc, y, left, right, [&](int sy, int sx0, int sx1) {
      uint32_t* row = dc.surface->row(sy);
      int dy = sy - dc.origin.y;
      if (rop3 == 0xF0 && brush.kind == BrushPaint::Solid) {
        std::fill(row + sx0, row + sx1, brush.color);
        return;
      }
      for (int sx = sx0; sx < sx1; ++sx) {
        uint32_t pattern = brush.kind == BrushPaint::None ? 0 : brush.at(sx - dc.origin.x, dy);
        row[sx] = applyRop3(rop3, pattern, 0, row[sx]);
      }
    });
}

bool pixelVisible(DeviceContext& dc, int x, int y) {
  if (!dc.surface) return false;
  for (const RECT& clip : dc.clipRects()) {
    if (y < clip.top) return false;
    if (y < clip.bottom && x >= clip.left && x < clip.right) return true;
  }
  return false;
}
