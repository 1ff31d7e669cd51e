// Device-independent bitmaps: reading the packed DIB forms callers hand in
// (Windows and OS/2 headers, 1/4/8/24/32 bits, RLE4 and RLE8) into surfaces,
// and writing surfaces back out as DIBs. Internal to the GDI.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

// The header fields a DIB is read by, from either header form.
struct DibFormat {
  int width = 0;
  int height = 0;       // positive: bottom-up rows
  int bitCount = 0;
  DWORD compression = BI_RGB;
  int colorCount = 0;   // entries in the colour table
  std::size_t headerBytes = 0;  // header plus colour table
  bool core = false;    // OS/2 header with RGB triples
};

// The widest and tallest picture a DIB may claim, as for bitmap files.
constexpr int DIB_LARGEST_SIDE = 16384;

// Reads the header. False for a header that is not one of the two forms,
// has a depth other than 1, 4, 8, 16, 24 or 32, or claims a side beyond
// DIB_LARGEST_SIDE.
bool readDibFormat(const BITMAPINFO* info, UINT usage, DibFormat& format);

// The colour table as pixel values; DIB_PAL_COLORS indices go through
// `palette` (the default palette when it is empty).
std::vector<uint32_t> dibColorTable(const BITMAPINFO* info, const DibFormat& format, UINT usage,
                                    const std::vector<PALETTEENTRY>& palette);

// True when `bitsBytes` bytes of bits (0: their length is not known) can
// hold the picture `format` claims, checked before anything is allocated
// for it: an uncompressed picture of known length needs all its stored rows;
// RLE bits need a known length and at least two bytes (one end-of-line mark)
// for every DIB_LARGEST_SIDE pixels claimed, so that a few bytes never claim
// a huge picture.
bool dibBitsFit(const DibFormat& format, std::size_t bitsBytes);

// The length of the bits that a DIB's header vouches for: biSizeImage of a
// compressed picture, 0 (not known) otherwise.
std::size_t dibCompressedBytes(const BITMAPINFO* info, const DibFormat& format);

// Bytes of one stored row of `width` pixels of `bitCount` bits (DWORD-aligned).
std::size_t dibRowBytes(int width, int bitCount);

// Decodes rows [firstScan, firstScan + scanCount) of the DIB (scan 0 is the
// bottom row of a bottom-up DIB) into `surface` rows, top-down, converting
// to monochrome when the surface is. `bitsBytes` bounds the reading of RLE
// bits; RLE bits that do not fit it (dibBitsFit) decode nothing. Returns the
// rows decoded.
int decodeDibRows(const DibFormat& format, const std::vector<uint32_t>& colors, const void* bits,
                  std::size_t bitsBytes, int firstScan, int scanCount, Surface& surface);

// The colour table GetDIBits gives a DIB of `bitCount` bits (1, 4 or 8).
std::vector<RGBQUAD> standardColorTable(int bitCount);

// Encodes surface rows as DIB scans of `bitCount` bits with `table`
// (matched to the nearest entry), bottom-up: scan 0 is the surface's last
// row. Appends (scanCount × row bytes) to `out`.
void encodeDibRows(const Surface& surface, int bitCount, const std::vector<RGBQUAD>& table, int firstScan,
                   int scanCount, std::vector<uint8_t>& out);

// A packed DIB (40-byte header, colour table, bits) of the whole surface,
// 1 bit for monochrome surfaces (0 bits in `zeroColor`, 1 bits in
// `oneColor`) and 24 for colour ones: the form metafiles store.
// Little-endian whatever the host.
std::vector<uint8_t> packedDibOfSurface(const Surface& surface, COLORREF zeroColor = RGB(0, 0, 0),
                                        COLORREF oneColor = RGB(255, 255, 255));
