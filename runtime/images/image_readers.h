// The byte readers of the image loader: a BMP file (Windows or OS/2
// header, uncompressed or RLE bits) into a DIB of the 40-byte form, and a
// placeable metafile into its headers and body. Every length and offset is
// checked against the bytes given; a file that does not hold what it
// declares is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/images/image_object.h"

// A DIB: a 40-byte header with its colour table, and the bits.
struct DibImage {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;

  const BITMAPINFOHEADER& header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(info.data()); }
  const BITMAPINFO* bitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// The largest width or height of a bitmap read.
constexpr int SH_LARGEST_IMAGE_SIDE = 16384;

// Reads a BMP file held in `bytes`. An OS/2 header is rewritten in the
// 40-byte form with its RGB triples widened. False for a missing "BM"
// signature, an unknown header, a header or colour table that does not fit
// before the bits, more colours used than the depth has, a depth other
// than 1, 4, 8 or 24, a compression other than the depth's RLE, a size
// beyond SH_LARGEST_IMAGE_SIDE, or bits shorter than the picture needs.
bool shReadBmp(const uint8_t* bytes, std::size_t length, DibImage& dib);

// The colours of the DIB's palette: the colours used when set, else 2, 16
// or 256 for 1, 4 or 8 bits; 0 otherwise.
int shDibColorCount(const BITMAPINFOHEADER& header);

// The palette of the DIB: its colour table, or for 24 bits a 256-colour
// cube; 0 for other DIBs.
HPALETTE shDibPalette(const DibImage& dib);

// A placeable metafile read from `bytes`: the headers copied into the
// record (its metafile handle left 0) and the body's bytes. False when the
// key is missing, a header or the body does not fit the bytes, the body is
// shorter than its own header, or the box has no units per inch.
bool shReadPlaceableMetafile(const uint8_t* bytes, std::size_t length, MetafileRecord& record,
                             std::vector<uint8_t>& body);
