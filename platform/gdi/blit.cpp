// Block transfers: PatBlt, BitBlt and StretchBlt with ternary raster
// operations, the monochrome/colour conversions through the text and
// background colours, DIBs drawn straight to a device, and ScrollDC. On a
// printed page a copied bitmap is an image and a pattern fill a path.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gdi/blit_spy.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/vector_page.h"

namespace {

BlitSpy& blitSpy() {
  static BlitSpy spy;
  return spy;
}

// Source pixels as the destination will read them: a copy of the part of
// the source rectangle on the source surface (so overlapping moves within
// one surface are safe) converted to the destination's format; except that
// a monochrome source bound for a colour destination keeps its bits
// (white or black), so that a shrinking stretch combines the bits, as the
// stretch modes ask, before they become the text and background colours.
struct SourcePixels {
  int left = 0, top = 0, width = 0, height = 0;  // source device rectangle held
  std::vector<uint32_t> pixels;
  bool monoToColour = false;
  uint32_t foreground = 0, background = 0;  // what the 0 and 1 bits become

  uint32_t converted(uint32_t pixel) const {
    if (!monoToColour) return pixel;
    return pixel ? background : foreground;
  }

  bool at(int x, int y, uint32_t& pixel) const {
    if (x < left || y < top || x >= left + width || y >= top + height) return false;
    pixel = pixels[static_cast<std::size_t>(y - top) * width + (x - left)];
    return true;
  }
};

// The source pixels of device rectangle `rect` that lie on the source's
// surface; the copy is sized by that overlap, never by the rectangle.
SourcePixels takeSource(const DeviceContext& source, const DeviceContext& dest, const RECT& rect) {
  const Surface& surface = *source.surface;
  SourcePixels taken;
  taken.left = std::max(rect.left, -source.origin.x);
  taken.top = std::max(rect.top, -source.origin.y);
  taken.width = std::max(0, std::min(rect.right, surface.width - source.origin.x) - taken.left);
  taken.height = std::max(0, std::min(rect.bottom, surface.height - source.origin.y) - taken.top);
  if (taken.width == 0 || taken.height == 0) taken.width = taken.height = 0;
  std::size_t count = static_cast<std::size_t>(taken.width) * taken.height;
  taken.pixels.assign(count, 0);
  bool sourceMono = surface.monochrome();
  bool destMono = dest.surface->monochrome();
  taken.monoToColour = sourceMono && !destMono;
  taken.foreground = devicePixel(dest, dest.attrs.textColor);
  taken.background = devicePixel(dest, dest.attrs.bkColor);
  uint32_t sourceBackground = devicePixel(source, source.attrs.bkColor);
  for (int y = 0; y < taken.height; ++y) {
    const uint32_t* row = surface.row(taken.top + y + source.origin.y);
    for (int x = 0; x < taken.width; ++x) {
      uint32_t pixel = row[taken.left + x + source.origin.x];
      if (taken.monoToColour) pixel = pixel ? 0xFFFFFF : 0;
      else if (!sourceMono && destMono) pixel = pixel == sourceBackground ? 0xFFFFFF : 0;
      taken.pixels[static_cast<std::size_t>(y) * taken.width + x] = pixel;
    }
  }
  return taken;
}

// Combines the source pixels a shrinking stretch drops: AND keeps black
// (BLACKONWHITE), OR keeps white (WHITEONBLACK), otherwise one is taken.
bool sampleSource(const SourcePixels& source, int x0, int x1, int y0, int y1, int mode, uint32_t& pixel) {
  if (mode != BLACKONWHITE && mode != WHITEONBLACK) return source.at(x0, y0, pixel);
  bool any = false;
  uint32_t combined = mode == BLACKONWHITE ? 0xFFFFFF : 0;
  for (int y = std::max(y0, source.top), yEnd = std::min(y1, source.top + source.height - 1); y <= yEnd; ++y)
    for (int x = std::max(x0, source.left), xEnd = std::min(x1, source.left + source.width - 1); x <= xEnd; ++x) {
      uint32_t value = 0;
      if (!source.at(x, y, value)) continue;
      combined = mode == BLACKONWHITE ? (combined & value) : (combined | value);
      any = true;
    }
  pixel = combined;
  return any;
}

// One axis of a stretch: the destination run, the source run it reads, and
// whether the two run in opposite directions.
struct Axis {
  int destStart = 0, destLength = 0;
  int sourceStart = 0, sourceLength = 0;
  bool mirrored = false;

  // The source range destination index i reads, [first, last].
  void sourceRange(int i, int& first, int& last) const {
    int t = mirrored ? destLength - 1 - i : i;
    first = sourceStart + static_cast<int>(static_cast<long long>(t) * sourceLength / destLength);
    last = sourceStart + static_cast<int>((static_cast<long long>(t + 1) * sourceLength - 1) / destLength);
    last = std::max(first, last);
  }
};

// A negative extent runs back from its start pixel, which it includes:
// (x = 3, width -4) covers pixels 0 to 3.
Axis makeAxis(int destA, int destB, int sourceA, int sourceB) {
  Axis axis;
  axis.destStart = destB < destA ? destB + 1 : destA;
  axis.destLength = std::abs(destB - destA);
  axis.sourceStart = sourceB < sourceA ? sourceB + 1 : sourceA;
  axis.sourceLength = std::abs(sourceB - sourceA);
  axis.mirrored = (destB < destA) != (sourceB < sourceA);
  return axis;
}

// The canvas coordinates to source pixels of one axis: x ↦ a·x + b.
void axisToSource(const Axis& axis, int held, double& a, double& b) {
  a = static_cast<double>(axis.sourceLength) / axis.destLength;
  b = axis.sourceStart - held - axis.destStart * a;
  if (!axis.mirrored) return;
  b = axis.sourceStart - held + (axis.destStart + axis.destLength) * a;
  a = -a;
}

// A transfer on the DC's vector page, after the raster got it: a plain copy
// is the source's pixels as an image over the destination, a fill without
// source a path, and any other operation the raster's resulting pixels.
void stretchOnPage(DeviceContext& dest, const Axis& xAxis, const Axis& yAxis, const SourcePixels* source,
                   const BrushPaint& brush, uint8_t rop3, bool combines) {
  PageDrawing page(dest);
  if (!page) return;
  addRectPath(page.canvas(), {xAxis.destStart, yAxis.destStart, xAxis.destStart + xAxis.destLength,
                              yAxis.destStart + yAxis.destLength});
  if (!source) {
    // An operation that reads no pattern reads black where patternFill
    // takes the pattern as 0.
    BrushPaint paint = brush;
    if (paint.kind == BrushPaint::None) paint = BrushPaint{BrushPaint::Solid};
    page.fill(paint, rop2OfPatternRop(rop3));
    return;
  }
  if (rop3 != 0xCC || combines || dest.attrs.bkMode == NEWTRANSPARENT || source->width == 0) {
    page.showRaster();
    return;
  }
  cairo_matrix_t toPixels;
  cairo_matrix_init_identity(&toPixels);
  axisToSource(xAxis, source->left, toPixels.xx, toPixels.x0);
  axisToSource(yAxis, source->top, toPixels.yy, toPixels.y0);
  page.showImage(source->pixels.data(), source->width, source->height, toPixels);
}

// The raster part of StretchBlt (and BitBlt) between device rectangles.
void stretchRaster(DeviceContext& dest, Axis xAxis, Axis yAxis, DeviceContext* source, DWORD rop) {
  uint8_t rop3 = rop3Code(rop);
  if (xAxis.destLength == 0 || yAxis.destLength == 0) return;
  bool usesSource = ropUsesSource(rop3);
  if (usesSource && (!source || !source->surface || xAxis.sourceLength == 0 || yAxis.sourceLength == 0)) return;
  BrushPaint brush = ropUsesPattern(rop3) ? realizeBrush(dest, dest.attrs.brush, false) : BrushPaint{};
  if (!usesSource) {
    patternFill(dest, {xAxis.destStart, yAxis.destStart, xAxis.destStart + xAxis.destLength, yAxis.destStart + yAxis.destLength},
                brush, rop3);
    stretchOnPage(dest, xAxis, yAxis, nullptr, brush, rop3, false);
    return;
  }
  // Only the destination pixels inside the clip are worked out, and only
  // the source pixels they read are taken.
  RECT bounds = clipBounds(dest);
  int iFirst = std::max(0, bounds.left - xAxis.destStart), iLast = std::min(xAxis.destLength, bounds.right - xAxis.destStart);
  int jFirst = std::max(0, bounds.top - yAxis.destStart), jLast = std::min(yAxis.destLength, bounds.bottom - yAxis.destStart);
  if (iFirst >= iLast || jFirst >= jLast) return;
  std::vector<int> firstX(static_cast<std::size_t>(iLast - iFirst)), lastX(firstX.size());
  for (int i = iFirst; i < iLast; ++i) xAxis.sourceRange(i, firstX[i - iFirst], lastX[i - iFirst]);
  int rowA = 0, rowB = 0, rowC = 0, rowD = 0;
  yAxis.sourceRange(jFirst, rowA, rowB);
  yAxis.sourceRange(jLast - 1, rowC, rowD);
  RECT read{*std::min_element(firstX.begin(), firstX.end()), std::min(rowA, rowC),
            *std::max_element(lastX.begin(), lastX.end()) + 1, std::max(rowB, rowD) + 1};
  SourcePixels pixels = takeSource(*source, dest, read);
  bool shrinking = xAxis.sourceLength > xAxis.destLength || yAxis.sourceLength > yAxis.destLength;
  int mode = shrinking ? dest.attrs.stretchMode : COLORONCOLOR;
  bool transparent = dest.attrs.bkMode == NEWTRANSPARENT;
  uint32_t transparentPixel = devicePixel(dest, dest.attrs.bkColor);
  for (int j = jFirst; j < jLast; ++j) {
    int firstY = 0, lastY = 0;
    yAxis.sourceRange(j, firstY, lastY);
    int y = yAxis.destStart + j;
    forEachClippedSpan(dest, y, xAxis.destStart + iFirst, xAxis.destStart + iLast, [&](int sy, int sx0, int sx1) {
      uint32_t* row = dest.surface->row(sy);
      for (int sx = sx0; sx < sx1; ++sx) {
        int i = sx - dest.origin.x - xAxis.destStart - iFirst;
        uint32_t pixel = 0;
        if (!sampleSource(pixels, firstX[i], lastX[i], firstY, lastY, mode, pixel)) continue;
        pixel = pixels.converted(pixel);
        if (transparent && pixel == transparentPixel) continue;
        if (rop3 == 0xCC) {
          row[sx] = pixel;
          continue;
        }
        uint32_t pattern = brush.kind == BrushPaint::None ? 0 : brush.at(sx - dest.origin.x, y);
        row[sx] = applyRop3(rop3, pattern, pixel, row[sx]);
      }
    });
  }
  stretchOnPage(dest, xAxis, yAxis, &pixels, brush, rop3, mode == BLACKONWHITE || mode == WHITEONBLACK);
}

BOOL recordBlit(MetaFileRecorder& meta, COLORREF metaTextColor, COLORREF metaBkColor, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop, bool stretch) {
  uint8_t rop3 = rop3Code(rop);
  if (!ropUsesSource(rop3)) return meta.record(META_PATBLT, MetaWords().dword(rop).word(height).word(width).word(y).word(x));
  DeviceContext* sourceDc = rasterDc(source);
  if (!sourceDc || !sourceDc->surface) return FALSE;
  RECT rect = toDeviceRect(*sourceDc, xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
  auto copy = makeSurface(std::max(1, rect.right - rect.left), std::max(1, rect.bottom - rect.top),
                          sourceDc->surface->bitsPixel, 0);
  if (!copy) return FALSE;
  for (int row = 0; row < copy->height; ++row)
    for (int column = 0; column < copy->width; ++column) {
      int sx = rect.left + column + sourceDc->origin.x, sy = rect.top + row + sourceDc->origin.y;
      if (sx >= 0 && sy >= 0 && sx < sourceDc->surface->width && sy < sourceDc->surface->height)
        copy->row(row)[column] = sourceDc->surface->row(sy)[sx];
    }
  // A monochrome source becomes the colours the text and background colours
  // would have given it on a colour device.
  std::vector<uint8_t> dib = copy->monochrome()
                                 ? packedDibOfSurface(*copy, metaTextColor, metaBkColor)
                                 : packedDibOfSurface(*copy);
  // A BitBlt whose source pixels match its logical size keeps its own record.
  stretch = stretch || copy->width != std::abs(width) || copy->height != std::abs(height);
  MetaWords words;
  words.dword(rop);
  if (stretch) words.word(copy->height).word(copy->width);
  words.word(0).word(0).word(height).word(width).word(y).word(x).bytes(dib.data(), dib.size());
  return meta.record(stretch ? META_DIBSTRETCHBLT : META_DIBBITBLT, words);
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) return dc->meta->record(META_PATBLT, MetaWords().dword(rop).word(height).word(width).word(y).word(x));
  POINT a = toDevice(*dc, x, y);
  POINT b = toDevice(*dc, x + width, y + height);
  stretchRaster(*dc, makeAxis(a.x, b.x, 0, 0), makeAxis(a.y, b.y, 0, 0), nullptr, rop);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  DeviceContext* dc = findDc(dest);
  if (!dc) return FALSE;
  if (dc->meta) return recordBlit(*dc->meta, dc->attrs.textColor, dc->attrs.bkColor, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop, true);
  DeviceContext* sourceDc = rasterDc(source);
  if (ropUsesSource(rop3Code(rop)) && !sourceDc) return FALSE;
  POINT a = toDevice(*dc, x, y);
  POINT b = toDevice(*dc, x + width, y + height);
  POINT sa{0, 0}, sb{0, 0};
  if (sourceDc) {
    sa = toDevice(*sourceDc, xSrc, ySrc);
    sb = toDevice(*sourceDc, xSrc + srcWidth, ySrc + srcHeight);
  }
  stretchRaster(*dc, makeAxis(a.x, b.x, sa.x, sb.x), makeAxis(a.y, b.y, sa.y, sb.y), sourceDc, rop);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
  DeviceContext* dc = findDc(dest);
  if (dc && dc->meta) return recordBlit(*dc->meta, dc->attrs.textColor, dc->attrs.bkColor, x, y, width, height, source, xSrc, ySrc, width, height, rop, false);
  DeviceContext* sourceDc = rasterDc(source);
  if (!dc) return FALSE;
  if (blitSpy()) blitSpy()(BlitEvent{dest, dc->windowDC, {x, y, x + width, y + height}, source, rop});
  if (!sourceDc) return StretchBlt(dest, x, y, width, height, source, xSrc, ySrc, width, height, rop);
  // The source keeps its own scale: its rectangle is the device size of the
  // destination's, mapped back through the source's mapping.
  POINT a = toDevice(*dc, x, y);
  POINT b = toDevice(*dc, x + width, y + height);
  POINT sa = toDevice(*sourceDc, xSrc, ySrc);
  POINT sb{sa.x + (b.x - a.x), sa.y + (b.y - a.y)};
  stretchRaster(*dc, makeAxis(a.x, b.x, sa.x, sb.x), makeAxis(a.y, b.y, sa.y, sb.y), sourceDc, rop);
  return TRUE;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = findDc(hdc);
  DibFormat format;
  if (!dc || !readDibFormat(info, usage, format)) return 0;
  int rows = std::abs(format.height);
  auto surface = makeSurface(format.width, rows, 24, 0);
  if (!surface) return 0;
  const PaletteObject* palette = gdiFind<PaletteObject>(dc->attrs.palette, GdiKind::Palette);
  decodeDibRows(format, dibColorTable(info, format, usage, palette ? palette->entries : std::vector<PALETTEENTRY>{}), bits,
                format.core ? 0 : info->bmiHeader.biSizeImage, 0, rows, *surface);
  if (dc->meta) {
    std::vector<uint8_t> dib = packedDibOfSurface(*surface);
    MetaWords words;
    words.dword(rop).word(DIB_RGB_COLORS).word(srcHeight).word(srcWidth).word(ySrc).word(xSrc).word(destHeight)
        .word(destWidth).word(yDest).word(xDest).bytes(dib.data(), dib.size());
    dc->meta->record(META_STRETCHDIB, words);
    return rows;
  }
  // DIB source coordinates count rows from the bottom of a bottom-up DIB.
  int top = format.height > 0 ? rows - ySrc - srcHeight : ySrc;
  DeviceContext* source = nullptr;
  HBITMAP bitmap = addBitmapObject(surface);
  HDC memory = CreateCompatibleDC(0);
  SelectObject(memory, bitmap);
  source = rasterDc(memory);
  POINT a = toDevice(*dc, xDest, yDest);
  POINT b = toDevice(*dc, xDest + destWidth, yDest + destHeight);
  stretchRaster(*dc, makeAxis(a.x, b.x, xSrc, xSrc + srcWidth), makeAxis(a.y, b.y, top, top + srcHeight), source, rop);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return rows;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  DibFormat format;
  if (!readDibFormat(info, usage, format) || startScan != 0 || static_cast<int>(scanLines) < std::abs(format.height))
    return 0;
  return StretchDIBits(hdc, xDest, yDest, width, height, xSrc, ySrc, width, height, bits, info, usage, SRCCOPY)
             ? static_cast<int>(scanLines)
             : 0;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn, RECT* update) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc) return FALSE;
  RECT source = dc->visible.box();
  if (scroll) source = toDeviceRect(*dc, scroll->left, scroll->top, scroll->right, scroll->bottom);
  RECT limit = source;
  if (clip) limit = toDeviceRect(*dc, clip->left, clip->top, clip->right, clip->bottom);
  POINT zero = toDevice(*dc, 0, 0);
  POINT moved = toDevice(*dc, dx, dy);
  int deviceDx = moved.x - zero.x;
  int deviceDy = moved.y - zero.y;
  Region covered(source);
  if (clip) covered.intersect(Region(limit));
  covered.translate(deviceDx, deviceDy);
  covered.intersect(Region(limit));
  Region uncovered(limit);
  uncovered.subtract(covered);
  std::optional<Region> savedClip = dc->attrs.clip;
  Region target = covered;
  if (savedClip) target.intersect(*savedClip);
  dc->attrs.clip = target;
  dc->clipChanged();
  RECT from = covered.box();
  stretchRaster(*dc, makeAxis(from.left, from.right, from.left - deviceDx, from.right - deviceDx),
                makeAxis(from.top, from.bottom, from.top - deviceDy, from.bottom - deviceDy), dc, SRCCOPY);
  dc->attrs.clip = savedClip;
  dc->clipChanged();
  if (RegionObject* region = gdiFind<RegionObject>(updateRgn, GdiKind::Region)) region->region = uncovered;
  if (update) *update = uncovered.box();
  return TRUE;
}

BlitSpy setBlitSpy(BlitSpy spy) {
  BlitSpy previous = std::move(blitSpy());
  blitSpy() = std::move(spy);
  return previous;
}
