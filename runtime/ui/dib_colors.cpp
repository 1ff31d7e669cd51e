// The read, edit and write-back of a bitmap's 4-bit colour table, with work
// buffers from the caller's pool.
#include "runtime/ui/dib_colors.h"

#include <cstring>

#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"

namespace {

// Recolours a bitmap through its colour table instead of pixel by pixel. editColorTable reads the
// bitmap as a 4-bit DIB into two pool buffers, lets a functor change the table, writes the same
// bits back with the new table and frees the buffers. shDibReplaceColor and shDibMapColors supply
// the functors, and the system-colour functions are built on those two.
constexpr int kEntries = 16;

// Reads `bitmap` as a 4-bit DIB, hands its colour table to `edit`, writes
// it back. Nothing happens when the pool has no room or the bitmap is bad.
template <typename Edit>
void editColorTable(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, Edit edit) {
  BITMAP shape{};
  if (!bitmap || GetObject(bitmap, sizeof shape, &shape) == 0) return;
  const uint32_t infoBytes = sizeof(BITMAPINFOHEADER) + kEntries * sizeof(RGBQUAD);
  // Each line is rounded up to a multiple of 4 bytes: width 13 needs 52 bits, and (52 + 31) / 32 *
  // 4 gives 8 bytes.
  const uint32_t bitsBytes = static_cast<uint32_t>((shape.bmWidth * 4 + 31) / 32 * 4 * shape.bmHeight);
  auto* info = static_cast<BITMAPINFO*>(shPoolAlloc(heap, infoBytes, tag));
  void* bits = shPoolAlloc(heap, bitsBytes, tag);
  if (info && bits) {
    // Zeroing also sets biCompression to BI_RGB, which is 0, so the bits are uncompressed as
    // bitsBytes assumes.
    std::memset(info, 0, infoBytes);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = shape.bmWidth;
    info->bmiHeader.biHeight = shape.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 4;
    info->bmiHeader.biClrUsed = kEntries;
    HDC screen = GetDC(0);
    // GetDIBits returns the number of lines it read; on 0 there is no valid table to edit, so
    // nothing is written back.
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(shape.bmHeight), bits, info, DIB_RGB_COLORS) > 0) {
      edit(info->bmiColors);
      SetDIBits(screen, bitmap, 0, static_cast<UINT>(shape.bmHeight), bits, info, DIB_RGB_COLORS);
    }
    ReleaseDC(0, screen);
  }
  // Each buffer is tested by itself, since one allocation may have succeeded where the other
  // failed.
  if (bits) shPoolFree(heap, bits);
  if (info) shPoolFree(heap, info);
}

}  // namespace

COLORREF shQuadColor(const RGBQUAD& quad) { return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue); }

// An RGBQUAD starts with blue while a COLORREF has red in its low byte: RGB(9, 8, 7) becomes the
// bytes 7, 8, 9, 0.
RGBQUAD shColorQuad(COLORREF color) { return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0}; }

void shDibReplaceColor(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, int entry, COLORREF color) {
  if (entry < 0 || entry >= kEntries) return;
  editColorTable(heap, tag, bitmap, [&](RGBQUAD* table) { table[entry] = shColorQuad(color); });
}

void shDibSysColorEntry(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, int entry, int sysColor) {
  shDibReplaceColor(heap, tag, bitmap, entry, GetSysColor(sysColor));
}

void shDibMapColors(PoolHeap* heap, uint32_t tag, HBITMAP bitmap, const COLORREF* from, const COLORREF* to,
                    int count) {
  editColorTable(heap, tag, bitmap, [&](RGBQUAD* table) {
    for (int i = 0; i < kEntries; ++i)
      for (int j = 0; j < count; ++j)
        if (shQuadColor(table[i]) == from[j]) {
          // Leaving at the first match keeps the new colour from being mapped again by a later
          // pair, so two colours can be swapped in one call.
          table[i] = shColorQuad(to[j]);
          break;
        }
  });
}

void shBitmapToSysColors(PoolHeap* heap, uint32_t tag, HBITMAP bitmap) {
  const COLORREF from[] = {RGB(0x80, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0), RGB(0xDF, 0xDF, 0xDF)};
  const COLORREF to[] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT)};
  shDibMapColors(heap, tag, bitmap, from, to, 3);
}
