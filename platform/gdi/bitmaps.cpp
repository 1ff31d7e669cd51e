// Bitmaps: device-dependent bitmaps (monochrome and colour), DIB conversion
// in and out, DIB pattern brushes and palettes.
#include <algorithm>
#include <cstring>

#include "platform/fault_points.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/kernel/global_memory.h"

namespace {

// Bytes of one row of a device-dependent bitmap: whole 16-bit words.
int ddbRowBytes(const Surface& surface) { return ((surface.width * surface.bitsPixel + 15) / 16) * 2; }

// Unpacks rows of device-dependent bits, top row first, into the surface's one value per pixel.
// Rows are padded to 16-bit words: 5 pixels at 24 bits make 120 bits, 8 words, 16 bytes.
void readDdbBits(Surface& surface, const uint8_t* bits, std::size_t bytes, int sourceBitsPixel) {
  int rowBytes = ((surface.width * sourceBitsPixel + 15) / 16) * 2;
  // Device-dependent bits carry no colours of their own, so 4- and 8-bit indexes are looked up in
  // the standard table; the other depths do not read it.
  std::vector<RGBQUAD> vga = standardColorTable(sourceBitsPixel == 4 ? 4 : 8);
  for (int y = 0; y < surface.height; ++y) {
    std::size_t start = static_cast<std::size_t>(y) * rowBytes;
    // A row that is not wholly in the buffer is not read; it and the rows below keep their earlier
    // pixels.
    if (start + rowBytes > bytes) return;
    const uint8_t* row = bits + start;
    uint32_t* out = surface.row(y);
    for (int x = 0; x < surface.width; ++x) {
      uint32_t pixel = 0;
      switch (sourceBitsPixel) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. A set bit
        // is white.
        case 1: pixel = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0; break;
        case 4: case 8: {
          // Even pixels sit in the high half of the byte, so x = 3 is the low half of byte 1.
          unsigned index = sourceBitsPixel == 4 ? (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F) : row[x];
          const RGBQUAD& entry = vga[index < vga.size() ? index : 0];
          pixel = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
          break;
        }
        // The bytes lie in the order blue, green, red, while RGB takes red first.
        case 24: pixel = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: pixel = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
      }
      out[x] = surface.monochrome() ? monochromePixel(pixel) : pixel;
    }
  }
}

// A memory DC answers with the depth of the bitmap selected into it, so a bitmap made compatible
// with a DC holding a monochrome one is monochrome too. Otherwise the device's depth counts,
// reduced to 1 or 24.
int surfaceBitsFor(const DeviceContext& dc) {
  if (dc.dcKind == DcKind::Memory && dc.surface) return dc.surface->bitsPixel;
  return dc.caps.bitsPixel == 1 ? 1 : 24;
}

// Returns a copy, empty when the DC or its palette cannot be found, for use in building DIB colour
// tables.
std::vector<PALETTEENTRY> selectedPalette(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return {};
  const PaletteObject* palette = gdiFind<PaletteObject>(dc->attrs.palette, GdiKind::Palette);
  return palette ? palette->entries : std::vector<PALETTEENTRY>{};
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0) return 0;
  int depth = static_cast<int>(planes * bitsPerPixel);
  // Surfaces made here have two depths: a total of exactly 1 bit per pixel gives monochrome,
  // anything else 24-bit colour.
  auto surface = makeSurface(width, height, depth == 1 ? 1 : 24, 0);
  if (!surface) return 0;
  if (bits) {
    int sourceDepth = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth <= 24 ? 24 : 32;
    // The caller passes no length, so it is worked out from the dimensions with the same word
    // padding as in readDdbBits; the buffer has to hold that much.
    std::size_t bytes = static_cast<std::size_t>(((width * sourceDepth + 15) / 16) * 2) * height;
    readDdbBits(*surface, static_cast<const uint8_t*>(bits), bytes, sourceDepth);
  }
  return addBitmapObject(std::move(surface));
}

// bmWidthBytes is not handed on: rows are taken to be padded to 16-bit words whatever it says.
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return 0;
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = findDc(hdc);
  // The fault point is asked last, so calls already refused for their DC or size do not count
  // towards an armed failure.
  if (!dc || width < 0 || height < 0 || faultShouldFail(FaultPoint::CompatibleBitmap)) return 0;
  // An empty size is no error and yields a 1 by 1 monochrome bitmap.
  if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  // A metafile DC has no surface to match, so colour is assumed.
  int depth = dc->dcKind == DcKind::MetaFile ? 24 : surfaceBitsFor(*dc);
  return addBitmapObject(makeSurface(width, height, depth, 0));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

// The header gives the size and the DC the depth, so the result may differ in depth from the DIB.
// Without CBM_INIT neither info nor bits is read.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !header) return 0;
  int width = 0, height = 0;
  // The older core header has narrower size fields and must be read through its own type.
  if (header->biSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
    width = core->bcWidth;
    height = core->bcHeight;
  } else {
    width = header->biWidth;
    // A negative height marks a DIB stored top row first; the size is its absolute value.
    height = std::abs(header->biHeight);
  }
  if (width > DIB_LARGEST_SIDE || height > DIB_LARGEST_SIDE) return 0;
  DibFormat format;
  const bool filled = (init & CBM_INIT) != 0;
  // The format has to be read first, as the size of the bits is derived from it. Both checks come
  // before the surface is made, so a bad DIB costs no allocation.
  if (filled && (!readDibFormat(info, usage, format) || !dibBitsFit(format, dibCompressedBytes(info, format)))) return 0;
  int depth = dc->dcKind == DcKind::MetaFile ? 24 : surfaceBitsFor(*dc);
  auto surface = makeSurface(width, height, depth, 0);
  if (!surface) return 0;
  // The DC's selected palette goes into the colour table, for a DIB whose table holds palette
  // indexes instead of colours.
  if (filled)
    decodeDibRows(format, dibColorTable(info, format, usage, selectedPalette(hdc)), bits, dibCompressedBytes(info, format),
                  0, std::abs(format.height), *surface);
  return addBitmapObject(std::move(surface));
}

// Packs the whole image first and then hands over as much as was asked for. A 5 by 2 monochrome
// bitmap has 2-byte rows, 4 bytes in all, so a request for 3 copies and returns 3.
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  if (!object || !bits || bytes <= 0) return 0;
  const Surface& surface = *object->surface;
  int rowBytes = ddbRowBytes(surface);
  // Starting from zeros keeps the row padding defined and lets the monochrome branch set just the
  // white pixels.
  std::vector<uint8_t> out(static_cast<std::size_t>(rowBytes) * surface.height, 0);
  for (int y = 0; y < surface.height; ++y) {
    uint8_t* row = out.data() + static_cast<std::size_t>(y) * rowBytes;
    const uint32_t* pixels = surface.row(y);
    for (int x = 0; x < surface.width; ++x) {
      if (surface.monochrome()) {
        if (pixels[x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        continue;
      }
      // Blue is in bits 16 to 23 of the pixel and goes out first, the order readDdbBits takes back
      // in.
      row[3 * x] = static_cast<uint8_t>((pixels[x] >> 16) & 0xFF);
      row[3 * x + 1] = static_cast<uint8_t>((pixels[x] >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<uint8_t>(pixels[x] & 0xFF);
    }
  }
  LONG count = std::min<LONG>(bytes, static_cast<LONG>(out.size()));
  std::memcpy(bits, out.data(), static_cast<std::size_t>(count));
  return count;
}

// The bits must be in the bitmap's own depth, the layout GetBitmapBits produces, because no format
// comes with them.
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  if (!object || !bits) return 0;
  Surface& surface = *object->surface;
  readDdbBits(surface, static_cast<const uint8_t*>(bits), bytes, surface.bitsPixel);
  return static_cast<LONG>(std::min<std::size_t>(bytes, static_cast<std::size_t>(ddbRowBytes(surface)) * surface.height));
}

// Stores a size that is separate from the pixel size of the surface. The previous one is returned
// with the width in the low word and the height in the high word: 30 by 20 comes back as
// 0x0014001E.
DWORD SetBitmapDimension(HBITMAP bitmap, int x, int y) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  if (!object) return 0;
  DWORD previous = MAKELONG(static_cast<WORD>(object->dimension.cx), static_cast<WORD>(object->dimension.cy));
  object->dimension = {x, y};
  return previous;
}

// A result of 0 may mean an unknown handle as well as a stored size of 0 by 0.
DWORD GetBitmapDimension(HBITMAP bitmap) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  if (!object) return 0;
  return MAKELONG(static_cast<WORD>(object->dimension.cx), static_cast<WORD>(object->dimension.cy));
}

// Works in two steps for a caller who does not know the size: with null bits it fills in the
// header and colour table and returns the height, and a second call fetches the rows. The header
// is rewritten on both calls.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  // The size test turns away the core header, whose fields are laid out differently.
  if (!findDc(hdc) || !object || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const Surface& surface = *object->surface;
  BITMAPINFOHEADER& header = info->bmiHeader;
  // A bit count of 0 asks for the bitmap's own depth, which is written back for the caller.
  if (header.biBitCount == 0) header.biBitCount = static_cast<WORD>(surface.monochrome() ? 1 : 24);
  int bitCount = header.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return 0;
  header.biWidth = surface.width;
  header.biHeight = surface.height;
  header.biPlanes = 1;
  header.biCompression = BI_RGB;
  // The size of the whole image, even if fewer rows are requested.
  header.biSizeImage = static_cast<DWORD>(dibRowBytes(surface.width, bitCount) * surface.height);
  std::vector<RGBQUAD> table = bitCount <= 8 ? standardColorTable(bitCount) : std::vector<RGBQUAD>{};
  header.biClrUsed = 0;
  // info must have room behind its header for the full table of the chosen depth. With
  // palette-index usage bmiColors is left alone.
  if (usage == DIB_RGB_COLORS && !table.empty())
    std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
  if (!bits) return static_cast<int>(surface.height);
  int first = static_cast<int>(startScan);
  // Clips the range to the bitmap: with 10 rows, starting at 8 and asking for 5 gives 2, and
  // starting at 10 gives none.
  int count = std::min(static_cast<int>(scanLines), surface.height - first);
  if (count <= 0) return 0;
  std::vector<uint8_t> out;
  encodeDibRows(surface, bitCount, table, first, count, out);
  std::memcpy(bits, out.data(), out.size());
  return count;
}

// The pixels go to the bitmap, not to the DC, which has to be valid and supplies the palette for
// the colour table. The result is the count from decodeDibRows.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  BitmapObject* object = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  DibFormat format;
  if (!findDc(hdc) || !object || !readDibFormat(info, usage, format)) return 0;
  return decodeDibRows(format, dibColorTable(info, format, usage, selectedPalette(hdc)), bits,
                       dibCompressedBytes(info, format), static_cast<int>(startScan),
                       static_cast<int>(scanLines), *object->surface);
}

HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage) {
  const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(packedDib));
  DibFormat format;
  // The block's own size bounds the bits, which follow the header in it.
  const std::size_t blockBytes = info ? GlobalSize(packedDib) : 0;
  // The block must be larger than the header before the two sizes are subtracted; both are
  // unsigned, and the difference would otherwise wrap to a huge number.
  if (!info || !readDibFormat(info, usage, format) || blockBytes <= format.headerBytes ||
      !dibBitsFit(format, blockBytes - format.headerBytes)) {
    // Unlocks only what was locked, as a null info means the lock failed.
    if (info) GlobalUnlock(packedDib);
    return 0;
  }
  auto surface = makeSurface(format.width, std::abs(format.height), 24, 0);
  HBRUSH brush = 0;
  if (surface) {
    const auto* bits = reinterpret_cast<const uint8_t*>(info) + format.headerBytes;
    // No DC is involved, so there is no palette to pass.
    decodeDibRows(format, dibColorTable(info, format, usage, {}), bits, blockBytes - format.headerBytes, 0,
                  std::abs(format.height), *surface);
    // The bitmap merely carries the surface to CreatePatternBrush and is deleted at once, leaving
    // the caller just the brush to free.
    HBITMAP bitmap = addBitmapObject(surface);
    brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
  }
  // info and bits point into the block, so it stays locked until decoding is done.
  GlobalUnlock(packedDib);
  return brush;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return 0;
  auto object = std::make_unique<PaletteObject>();
  // The entries are copied, so the caller may free the LOGPALETTE afterwards; palNumEntries must
  // match the array behind it.
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return gdiAddObject(std::move(object));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  if (!object) return 0;
  // Without a buffer the answer is the total number of entries, which lets a caller size one.
  if (!entries) return static_cast<UINT>(object->entries.size());
  UINT copied = 0;
  // Stops at the end of the palette: 5 entries from position 18 of 20 copy 2.
  for (UINT i = start; i < start + count && i < object->entries.size(); ++i) entries[copied++] = object->entries[i];
  return copied;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  // Stock palettes are shared and refuse changes, here and in ResizePalette.
  if (!object || !entries || object->stock) return 0;
  UINT copied = 0;
  for (UINT i = start; i < start + count && i < object->entries.size(); ++i) object->entries[i] = entries[copied++];
  return copied;
}

BOOL ResizePalette(HPALETTE palette, UINT entries) {
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  if (!object || object->stock || entries == 0) return FALSE;
  // Growing adds black entries with no flags; shrinking drops the tail.
  object->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

void AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  if (!object || !entries) return;
  // Source and target advance together, so an entry without PC_RESERVED is skipped along with its
  // source colour. The flags are replaced too: a source entry lacking PC_RESERVED ends the
  // animation of that slot.
  for (UINT i = 0; i < count && start + i < object->entries.size(); ++i)
    if (object->entries[start + i].peFlags & PC_RESERVED) object->entries[start + i] = entries[i];
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  if (!object) return CLR_INVALID;
  std::vector<RGBQUAD> table;
  for (const PALETTEENTRY& entry : object->entries) table.push_back({entry.peBlue, entry.peGreen, entry.peRed, 0});
  UINT best = 0;
  // Below zero means nothing compared yet, so the first entry is taken whatever its distance.
  long bestDistance = -1;
  for (UINT i = 0; i < table.size(); ++i) {
    long dr = GetRValue(color) - table[i].rgbRed, dg = GetGValue(color) - table[i].rgbGreen,
         db = GetBValue(color) - table[i].rgbBlue;
    long distance = dr * dr + dg * dg + db * db;
    // Strictly less, so a tie keeps the lower index: for red 100, entries of red 90 and red 110
    // are both 100 away and the first wins.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  DeviceContext* dc = findDc(hdc);
  PaletteObject* object = gdiFind<PaletteObject>(palette, GdiKind::Palette);
  if (!dc || !object) return 0;
  HPALETTE previous = dc->attrs.palette;
  if (dc->meta) {
    // If the metafile does not take the selection, the DC keeps its old palette.
    if (!dc->meta->selectObject(palette)) return 0;
  } else {
    // Selection counts are kept for real DCs but not for recording ones; the old palette gives up
    // its count as the new one gains it.
    countSelection(previous, -1);
    countSelection(palette, 1);
  }
  dc->attrs.palette = palette;
  return previous;
}

UINT RealizePalette(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return GDI_ERROR;
  // The call takes no parameters, so the record is empty beyond its function number. Nothing is
  // remapped on either kind of DC, hence the 0.
  if (dc->meta) dc->meta->record(META_REALIZEPALETTE, {});
  return 0;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = findDc(hdc);
  return dc ? devicePixel(*dc, color) : CLR_INVALID;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!findDc(hdc) || !entries) return 0;
  // The default palette stands for the system's, whichever valid DC is given. Unlike
  // GetPaletteEntries, a null buffer returns 0 and not the count.
  const std::vector<PALETTEENTRY>& system = defaultPaletteEntries();
  UINT copied = 0;
  for (UINT i = start; i < start + count && i < system.size(); ++i) entries[copied++] = system[i];
  return copied;
}
