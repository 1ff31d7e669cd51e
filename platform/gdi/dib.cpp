// DIB reading and writing.
#include "platform/gdi/dib.h"

#include <cstring>
#include <limits>

#include "platform/gdi/dc_state.h"

namespace {

// Writes the low byte first by shifting, so the result doesn't depend on the host's byte order;
// bits above the low 16 are dropped.
void putWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Low half first: 40 comes out as the bytes 28 00 00 00 in hexadecimal.
void putDword(std::vector<uint8_t>& out, uint32_t value) {
  putWord(out, value & 0xFFFF);
  putWord(out, value >> 16);
}

// Linear search by squared distance over red, green and blue, with red in the pixel's low byte.
// The strict comparison lets the lowest index win a tie, and an empty table gives 0. The largest
// distance, 3 × 255², fits easily in an int.
uint32_t nearestIndex(const std::vector<RGBQUAD>& table, uint32_t pixel) {
  int red = static_cast<int>(pixel & 0xFF), green = static_cast<int>((pixel >> 8) & 0xFF),
      blue = static_cast<int>((pixel >> 16) & 0xFF);
  uint32_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < table.size(); ++i) {
    int dr = red - table[i].rgbRed, dg = green - table[i].rgbGreen, db = blue - table[i].rgbBlue;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<uint32_t>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

// A colour table may be shorter than the depth allows: an 8-bit DIB with 16 entries can still hold
// index 200, which reads as black here instead of running past the table.
uint32_t tablePixel(const std::vector<uint32_t>& colors, unsigned index) {
  return index < colors.size() ? colors[index] : 0;
}

// Expands RLE4 or RLE8 bits into one byte per pixel, bottom-up rows.
std::vector<uint8_t> expandRle(const DibFormat& format, const uint8_t* bits, std::size_t bytes) {
  // Starts at index 0 everywhere, which is what pixels keep when a delta or an early end of line
  // skips them. Row 0 is the first row stored.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(format.width) * std::abs(format.height), 0);
  int x = 0, y = 0;
  bool four = format.compression == BI_RLE4;
  // Pixels outside the picture are dropped, yet x still advances, so an overlong run is cut off at
  // the right edge and doesn't wrap into the next row.
  auto put = [&](uint8_t value) {
    if (x < format.width && y < std::abs(format.height)) pixels[static_cast<std::size_t>(y) * format.width + x] = value;
    ++x;
  };
  std::size_t at = 0;
  while (at + 1 < bytes) {
    uint8_t count = bits[at++];
    uint8_t value = bits[at++];
    if (count > 0) {
      // In RLE4 the two nibbles alternate, high one first: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < count; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    // A zero count is an escape: 0 ends the row, 1 ends the picture, 2 moves ahead by the next two
    // bytes, and 3 or more announces that many literal pixels.
    if (value == 0) { x = 0; ++y; continue; }
    if (value == 1) break;
    if (value == 2) {
      if (at + 1 >= bytes) break;
      x += bits[at++];
      y += bits[at++];
      continue;
    }
    std::size_t literalBytes = four ? (value + 1u) / 2 : value;
    // A literal run cut short by the end of the data stops the decoding; the pixels placed so far
    // are kept.
    if (at + literalBytes > bytes) break;
    for (int i = 0; i < value; ++i) put(four ? (i % 2 == 0 ? bits[at + i / 2] >> 4 : bits[at + i / 2] & 0x0F) : bits[at + i]);
    // Literal runs are padded to an even length. Five RLE4 pixels take 3 bytes and advance 4. The
    // skip may step one past the end, which the loop condition tolerates.
    at += (literalBytes + 1) & ~static_cast<std::size_t>(1);
  }
  return pixels;
}

}  // namespace

// Both header forms begin with their own size, so that field picks the form. `format` is filled in
// before the checks, so its contents mean nothing after a false return. The core flag is set but
// never cleared here: pass a freshly constructed DibFormat.
bool readDibFormat(const BITMAPINFO* info, UINT usage, DibFormat& format) {
  if (!info) return false;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
    format.core = true;
    format.width = core->bcWidth;
    format.height = core->bcHeight;
    format.bitCount = core->bcBitCount;
    format.compression = BI_RGB;
    format.colorCount = format.bitCount <= 8 ? 1 << format.bitCount : 0;
    // Palette indices take 2 bytes each and colour triples 3, so an 8-bit OS/2 DIB has 12 + 256 ×
    // 3 = 780 bytes ahead of its bits.
    format.headerBytes = sizeof(BITMAPCOREHEADER) + format.colorCount * (usage == DIB_PAL_COLORS ? 2 : 3);
  } else if (header.biSize >= sizeof(BITMAPINFOHEADER)) {
    format.width = header.biWidth;
    format.height = header.biHeight;
    format.bitCount = header.biBitCount;
    format.compression = header.biCompression;
    format.colorCount = format.bitCount <= 8 ? (header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << format.bitCount) : 0;
    // No pixel can reach an entry past 2^bitCount, so a 4-bit DIB claiming 300 colours is counted
    // as having 16.
    if (format.bitCount <= 8 && format.colorCount > (1 << format.bitCount)) format.colorCount = 1 << format.bitCount;
    format.headerBytes = header.biSize + format.colorCount * (usage == DIB_PAL_COLORS ? 2 : 4);
  } else {
    return false;
  }
  switch (format.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // A negative height is valid and means top-down rows; zero is refused.
  if (format.width <= 0 || format.height == 0) return false;
  if (format.width > DIB_LARGEST_SIDE || std::abs(format.height) > DIB_LARGEST_SIDE) return false;
  if (format.compression == BI_RLE8 && format.bitCount != 8) return false;
  if (format.compression == BI_RLE4 && format.bitCount != 4) return false;
  // Refuses the forms numbered above BI_RLE4, such as BI_BITFIELDS, which is why decodeDibRows can
  // read 16-bit pixels as plain 5-5-5.
  return format.compression <= BI_RLE4;
}

// Needs a header that readDibFormat has accepted, since colorCount decides how many entries are
// read after it.
std::vector<uint32_t> dibColorTable(const BITMAPINFO* info, const DibFormat& format, UINT usage,
                                    const std::vector<PALETTEENTRY>& palette) {
  std::vector<uint32_t> colors;
  const auto* base = reinterpret_cast<const uint8_t*>(info) + (format.core ? sizeof(BITMAPCOREHEADER) : info->bmiHeader.biSize);
  const std::vector<PALETTEENTRY>& entries = palette.empty() ? defaultPaletteEntries() : palette;
  for (int i = 0; i < format.colorCount; ++i) {
    if (usage == DIB_PAL_COLORS) {
      // Put together from single bytes, low one first. An index beyond the palette falls back to
      // entry 0.
      uint16_t index = static_cast<uint16_t>(base[2 * i] | (base[2 * i + 1] << 8));
      const PALETTEENTRY& entry = entries[index < entries.size() ? index : 0];
      colors.push_back(RGB(entry.peRed, entry.peGreen, entry.peBlue));
    } else if (format.core) {
      // Tables store blue, green, red, whereas RGB() takes red first, hence the reversed offsets.
      colors.push_back(RGB(base[3 * i + 2], base[3 * i + 1], base[3 * i]));
    } else {
      colors.push_back(RGB(base[4 * i + 2], base[4 * i + 1], base[4 * i]));
    }
  }
  return colors;
}

bool dibBitsFit(const DibFormat& format, std::size_t bitsBytes) {
  const auto pixels = static_cast<std::size_t>(format.width) * static_cast<std::size_t>(std::abs(format.height));
  if (format.compression == BI_RGB) return bitsBytes == 0 || bitsBytes >= dibRowBytes(format.width, format.bitCount) * std::abs(format.height);
  // For example, 16384 × 100 pixels need at least 200 bytes. Dividing first means an odd last byte
  // counts for nothing.
  return bitsBytes != 0 && pixels <= bitsBytes / 2 * DIB_LARGEST_SIDE;
}

std::size_t dibCompressedBytes(const BITMAPINFO* info, const DibFormat& format) {
  // The OS/2 header has no biSizeImage, so it must be ruled out before the field is read.
  return format.compression == BI_RGB || format.core ? 0 : info->bmiHeader.biSizeImage;
}

std::size_t dibRowBytes(int width, int bitCount) {
  // Rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, hence 16 bytes.
  // Widening before the multiplication keeps it out of int range limits.
  return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// For uncompressed DIBs `bits` points at row firstScan, not at row 0, and bitsBytes isn't
// consulted, so the caller must make sure that the requested rows are there.
int decodeDibRows(const DibFormat& format, const std::vector<uint32_t>& colors, const void* bits,
                  std::size_t bitsBytes, int firstScan, int scanCount, Surface& surface) {
  if (!bits) return 0;
  int totalRows = std::abs(format.height);
  bool bottomUp = format.height > 0;
  const auto* data = static_cast<const uint8_t*>(bits);
  std::vector<uint8_t> expanded;
  std::size_t rowBytes = dibRowBytes(format.width, format.bitCount);
  // RLE rows have no fixed offsets, so the whole picture is expanded to one byte per pixel and the
  // requested scan range is replaced by all rows. `expanded` has to outlive the loop, because
  // `data` points into it.
  if (format.compression != BI_RGB) {
    if (!dibBitsFit(format, bitsBytes)) return 0;
    expanded = expandRle(format, data, bitsBytes);
    rowBytes = static_cast<std::size_t>(format.width);
    data = expanded.data();
    firstScan = 0;
    scanCount = totalRows;
  }
  int decoded = 0;
  for (int scan = firstScan; scan < firstScan + scanCount && scan < totalRows; ++scan, ++decoded) {
    // In a bottom-up DIB 10 rows high, scan 0 lands on surface row 9. Rows below the surface's end
    // are skipped but still count in the result.
    int y = bottomUp ? totalRows - 1 - scan : scan;
    if (y >= surface.height) continue;
    const uint8_t* row = data + static_cast<std::size_t>(scan - firstScan) * rowBytes;
    if (format.compression != BI_RGB) row = data + static_cast<std::size_t>(scan) * rowBytes;
    uint32_t* out = surface.row(y);
    int width = std::min(format.width, surface.width);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      if (format.compression != BI_RGB) pixel = tablePixel(colors, row[x]);
      else switch (format.bitCount) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: pixel = tablePixel(colors, (row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: pixel = tablePixel(colors, (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F)); break;
        case 8: pixel = tablePixel(colors, row[x]); break;
        case 16: {
          unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
          // Each 5-bit channel is scaled to 0–255, rounding down: 31 gives 255 and 16 gives 131.
          pixel = RGB(static_cast<BYTE>(((value >> 10) & 31) * 255 / 31), static_cast<BYTE>(((value >> 5) & 31) * 255 / 31),
                      static_cast<BYTE>((value & 31) * 255 / 31));
          break;
        }
        case 24: pixel = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: pixel = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
      }
      out[x] = surface.monochrome() ? monochromePixel(pixel) : pixel;
    }
  }
  return decoded;
}

std::vector<RGBQUAD> standardColorTable(int bitCount) {
  std::vector<RGBQUAD> table;
  if (bitCount == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (bitCount == 4) {
    static constexpr BYTE kVga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                         {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                         {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                         {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // kVga lists red, green, blue; RGBQUAD wants blue first.
    for (const auto& color : kVga) table.push_back({color[2], color[1], color[0], 0});
    return table;
  }
  // Other depths get the default palette first, then a 6 × 6 × 6 colour cube in steps of 51 (0 to
  // 255), then black up to 256 entries. Because nearestIndex prefers the lowest index, palette
  // entries win over equal cube colours.
  for (const PALETTEENTRY& entry : defaultPaletteEntries()) table.push_back({entry.peBlue, entry.peGreen, entry.peRed, 0});
  for (int red = 0; red < 6; ++red)
    for (int green = 0; green < 6; ++green)
      for (int blue = 0; blue < 6; ++blue)
        table.push_back({static_cast<BYTE>(blue * 51), static_cast<BYTE>(green * 51), static_cast<BYTE>(red * 51), 0});
  while (table.size() < 256) table.push_back({0, 0, 0, 0});
  return table;
}

void encodeDibRows(const Surface& surface, int bitCount, const std::vector<RGBQUAD>& table, int firstScan,
                   int scanCount, std::vector<uint8_t>& out) {
  std::size_t rowBytes = dibRowBytes(surface.width, bitCount);
  for (int scan = firstScan; scan < firstScan + scanCount; ++scan) {
    std::size_t start = out.size();
    // The zero fill matters: the 1-bit and 4-bit cases only OR bits in, and padding stays 0. Scans
    // outside the surface remain as blank rows, so the output size holds. The row pointer is taken
    // afterwards because resizing may move the buffer.
    out.resize(start + rowBytes, 0);
    int y = surface.height - 1 - scan;
    if (y < 0 || y >= surface.height) continue;
    uint8_t* row = out.data() + start;
    const uint32_t* pixels = surface.row(y);
    for (int x = 0; x < surface.width; ++x) {
      uint32_t pixel = pixels[x];
      switch (bitCount) {
        // Any index but 0 sets the bit; x = 10 sets 0x20 in byte 1.
        case 1: if (nearestIndex(table, pixel)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); break;
        case 4: row[x / 2] |= static_cast<uint8_t>(nearestIndex(table, pixel) << (x % 2 == 0 ? 4 : 0)); break;
        case 8: row[x] = static_cast<uint8_t>(nearestIndex(table, pixel)); break;
        case 24:
          row[3 * x] = static_cast<uint8_t>((pixel >> 16) & 0xFF);
          row[3 * x + 1] = static_cast<uint8_t>((pixel >> 8) & 0xFF);
          row[3 * x + 2] = static_cast<uint8_t>(pixel & 0xFF);
          break;
        default:
          row[4 * x] = static_cast<uint8_t>((pixel >> 16) & 0xFF);
          row[4 * x + 1] = static_cast<uint8_t>((pixel >> 8) & 0xFF);
          row[4 * x + 2] = static_cast<uint8_t>(pixel & 0xFF);
          break;
      }
    }
  }
}

std::vector<uint8_t> packedDibOfSurface(const Surface& surface, COLORREF zeroColor, COLORREF oneColor) {
  int bitCount = surface.monochrome() ? 1 : 24;
  // Pixels are matched against plain black and white, so white becomes a 1 bit whatever zeroColor
  // and oneColor are; those two only go into the stored table.
  std::vector<RGBQUAD> table = bitCount == 1 ? standardColorTable(1) : std::vector<RGBQUAD>{};
  std::vector<uint8_t> out;
  std::size_t imageBytes = dibRowBytes(surface.width, bitCount) * surface.height;
  putDword(out, 40);
  putDword(out, static_cast<uint32_t>(surface.width));
  // The height is positive, which marks the rows as bottom-up, the order encodeDibRows writes.
  putDword(out, static_cast<uint32_t>(surface.height));
  putWord(out, 1);
  putWord(out, static_cast<uint32_t>(bitCount));
  putDword(out, BI_RGB);
  putDword(out, static_cast<uint32_t>(imageBytes));
  putDword(out, 0);
  putDword(out, 0);
  // Two entries for a monochrome surface, none for a colour one; this must agree with the table
  // inserted below.
  putDword(out, static_cast<uint32_t>(table.size()));
  putDword(out, 0);
  encodeDibRows(surface, bitCount, table, 0, surface.height, out);
  if (bitCount == 1) {
    // The table goes in front of the bits, naming the colours the 0 and 1
    // bits stand for.
    std::vector<uint8_t> colors;
    for (COLORREF color : {zeroColor, oneColor}) {
      colors.insert(colors.end(), {GetBValue(color), GetGValue(color), GetRValue(color), 0});
    }
    // Offset 40 is the end of the header, so the 8 table bytes push the bits to offset 48.
    out.insert(out.begin() + 40, colors.begin(), colors.end());
  }
  return out;
}
