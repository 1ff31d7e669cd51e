// BMP and placeable-metafile readers over bytes already in memory.
#include "runtime/images/image_readers.h"

#include <cstddef>
#include <cstring>

namespace {

// Sizes in bytes as laid out in the file. The matching structs may be padded in memory, so the
// metafile headers are read field by field rather than copied whole.
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::size_t kMetaHeader = 18;

// Low byte first and one byte at a time, so neither the machine's byte order nor the address's
// alignment matters. The bytes D7 CD C6 9A give 0x9AC6CDD7. Callers check the length beforehand.
uint16_t word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t dword(const uint8_t* at) { return word(at) | static_cast<uint32_t>(word(at + 2)) << 16; }

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes. Callers limit the width first, which keeps the product small.
std::size_t rowBytes(long width, int bitCount) {
  return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

bool knownDepth(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24; }

// Sizes the block for header and table and leaves the table zeroed for the caller to fill. The
// colours used may be 0 while the table has 256 entries, so the two are passed separately.
void writeHeader(DibImage& dib, long width, long height, int bitCount, uint32_t compression, uint32_t colorsUsed,
                 std::size_t tableEntries) {
  dib.info.assign(kInfoHeader + tableEntries * sizeof(RGBQUAD), 0);
  BITMAPINFOHEADER header{};
  header.biSize = kInfoHeader;
  header.biWidth = static_cast<int32_t>(width);
  header.biHeight = static_cast<int32_t>(height);
  header.biPlanes = 1;
  header.biBitCount = static_cast<uint16_t>(bitCount);
  header.biCompression = compression;
  header.biClrUsed = colorsUsed;
  std::memcpy(dib.info.data(), &header, sizeof header);
}

// Valid only after writeHeader has sized the block; resizing it again would leave the reference
// dangling.
BITMAPINFOHEADER& headerOf(DibImage& dib) { return *reinterpret_cast<BITMAPINFOHEADER*>(dib.info.data()); }

// The 12-byte header has no count of colours, so the full table of the depth is required: 4 bits
// need 12 + 3 × 16 = 60 bytes before the bits.
bool readCoreBmp(const uint8_t* info, std::size_t infoLength, const uint8_t* bits, std::size_t bitsLength,
                 DibImage& dib) {
  const long width = word(info + 4);
  const long height = word(info + 6);
  const int bitCount = word(info + 10);
  if (word(info + 8) != 1 || !knownDepth(bitCount) || width == 0 || height == 0 || width > SH_LARGEST_IMAGE_SIDE ||
      height > SH_LARGEST_IMAGE_SIDE)
    return false;
  const std::size_t colors = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
  if (infoLength < kCoreHeader + 3 * colors) return false;
  // Within the side limit this is at most 49152 × 16384 bytes, which fits the 32-bit size field.
  const std::size_t size = rowBytes(width, bitCount) * static_cast<std::size_t>(height);
  if (bitsLength < size) return false;
  writeHeader(dib, width, height, bitCount, BI_RGB, static_cast<uint32_t>(colors), colors);
  headerOf(dib).biSizeImage = static_cast<uint32_t>(size);
  auto* table = reinterpret_cast<RGBQUAD*>(dib.info.data() + kInfoHeader);
  for (std::size_t i = 0; i < colors; ++i) {
    const uint8_t* triple = info + kCoreHeader + 3 * i;
    // Both forms store blue, green, red in that order, so only the fourth byte is added.
    table[i] = RGBQUAD{triple[0], triple[1], triple[2], 0};
  }
  dib.bits.assign(bits, bits + size);
  return true;
}

bool readWindowsBmp(const uint8_t* info, std::size_t infoLength, const uint8_t* bits, std::size_t bitsLength,
                    uint32_t fileSizeField, std::size_t bitsOffset, DibImage& dib) {
  // Read as signed, so that a negative height, which marks a top-down bitmap, is refused along
  // with zero.
  const auto width = static_cast<int32_t>(dword(info + 4));
  const auto height = static_cast<int32_t>(dword(info + 8));
  const int bitCount = word(info + 14);
  const uint32_t compression = dword(info + 16);
  const uint32_t sizeImage = dword(info + 20);
  const uint32_t colorsUsed = dword(info + 32);
  if (word(info + 12) != 1 || !knownDepth(bitCount) || width <= 0 || height <= 0 ||
      width > SH_LARGEST_IMAGE_SIDE || height > SH_LARGEST_IMAGE_SIDE)
    return false;
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  if (compression != BI_RGB && !(compression == BI_RLE8 && bitCount == 8) &&
      !(compression == BI_RLE4 && bitCount == 4))
    return false;
  // A 24-bit file needs no table but may carry one of up to 256 colours.
  const std::size_t depthColors = bitCount <= 8 ? std::size_t{1} << bitCount : 256;
  if (colorsUsed > depthColors) return false;
  // With no count given, 8 bits mean 256 entries and 24 bits mean none; a 24-bit file that
  // declares 16 keeps those 16.
  const std::size_t colors = colorsUsed ? colorsUsed : bitCount <= 8 ? depthColors : 0;
  if (infoLength < kInfoHeader + 4 * colors) return false;
  const std::size_t computed = rowBytes(width, bitCount) * static_cast<std::size_t>(height);
  std::size_t size = computed;
  if (rle) {
    // RLE bits are as long as the file declares; they never exceed what is there.
    size = fileSizeField > bitsOffset ? fileSizeField - bitsOffset : sizeImage;
    if (size == 0 || size > bitsLength) return false;
  } else if (bitsLength < computed) {
    return false;
  }
  writeHeader(dib, width, height, bitCount, compression, colorsUsed, colors);
  // The table follows writeHeader, which would otherwise zero it. The entries already have the
  // 4-byte form and are copied as they are.
  std::memcpy(dib.info.data() + kInfoHeader, info + kInfoHeader, 4 * colors);
  headerOf(dib).biSizeImage = static_cast<uint32_t>(size);
  dib.bits.assign(bits, bits + size);
  return true;
}

}  // namespace

// The DIB is emptied first and filled only after the last check, so a refused file leaves it
// empty.
bool shReadBmp(const uint8_t* bytes, std::size_t length, DibImage& dib) {
  dib = DibImage{};
  if (!bytes || length < kFileHeader + kCoreHeader || word(bytes) != 0x4D42) return false;
  const uint32_t fileSizeField = dword(bytes + 2);
  const std::size_t bitsOffset = dword(bytes + 10);
  if (bitsOffset < kFileHeader + kCoreHeader || bitsOffset > length) return false;
  const uint8_t* info = bytes + kFileHeader;
  // Counted up to the bits rather than to the end of the file, so a colour table cannot run into
  // the pixels.
  const std::size_t infoLength = bitsOffset - kFileHeader;
  const uint32_t headerSize = dword(info);
  // Besides refusing a cut header, this guarantees the two readers the 12 or 40 bytes whose fields
  // they read without further checks.
  if (headerSize > infoLength) return false;
  const uint8_t* bits = bytes + bitsOffset;
  const std::size_t bitsLength = length - bitsOffset;
  if (headerSize == kCoreHeader) return readCoreBmp(info, infoLength, bits, bitsLength, dib);
  if (headerSize == kInfoHeader)
    return readWindowsBmp(info, infoLength, bits, bitsLength, fileSizeField, bitsOffset, dib);
  return false;
}

int shDibColorCount(const BITMAPINFOHEADER& header) {
  if (header.biSize != kInfoHeader) return 0;
  if (header.biClrUsed) return static_cast<int>(header.biClrUsed);
  return header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
}

// The DIB must have been filled by a successful shReadBmp, as its header is read at once. The
// caller owns the palette.
HPALETTE shDibPalette(const DibImage& dib) {
  const BITMAPINFOHEADER& header = dib.header();
  int colors = header.biBitCount <= 8 || header.biClrUsed ? shDibColorCount(header) : 0;
  const bool cube = colors == 0 && header.biBitCount == 24;
  if (cube) colors = 256;
  if (colors == 0) return 0;
  // LOGPALETTE already contains one entry, so the block has room for one more than is used.
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + static_cast<std::size_t>(colors) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(colors);
  auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
  const auto* table = reinterpret_cast<const RGBQUAD*>(dib.info.data() + kInfoHeader);
  BYTE red = 0, green = 0, blue = 0;
  for (int i = 0; i < colors; ++i) {
    PALETTEENTRY& entry = entries[i];
    if (!cube) {
      // The table stores blue first and the palette red first, so the fields are matched by name.
      entry = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
      continue;
    }
    entry = PALETTEENTRY{red, green, blue, 0};
    // Counts through 8 reds, 8 greens and 4 blues, 256 in all, by letting a byte wrap: 224 + 32
    // becomes 0 and carries into green. Entry 8 is (0, 32, 0), entry 64 is (0, 0, 64) and the last
    // is (224, 224, 192).
    red = static_cast<BYTE>(red + 32);
    if (red == 0) {
      green = static_cast<BYTE>(green + 32);
      if (green == 0) blue = static_cast<BYTE>(blue + 64);
    }
  }
  return CreatePalette(palette);
}

bool shReadPlaceableMetafile(const uint8_t* bytes, std::size_t length, MetafileRecord& record,
                             std::vector<uint8_t>& body) {
  record = MetafileRecord{};
  body.clear();
  if (!bytes || length < kPlaceableHeader + kMetaHeader || dword(bytes) != SH_PLACEABLE_KEY) return false;
  PlaceableHeader& placeable = record.placeable;
  placeable.key = dword(bytes);
  placeable.handle = word(bytes + 4);
  placeable.left = static_cast<int16_t>(word(bytes + 6));
  placeable.top = static_cast<int16_t>(word(bytes + 8));
  placeable.right = static_cast<int16_t>(word(bytes + 10));
  placeable.bottom = static_cast<int16_t>(word(bytes + 12));
  placeable.unitsPerInch = word(bytes + 14);
  placeable.reserved = dword(bytes + 16);
  placeable.checksum = word(bytes + 20);
  const uint8_t* meta = bytes + kPlaceableHeader;
  MetaHeader& header = record.header;
  header.type = word(meta);
  header.headerSize = word(meta + 2);
  header.version = word(meta + 4);
  header.sizeWords = dword(meta + 6);
  header.objectCount = word(meta + 10);
  header.largestRecord = dword(meta + 12);
  header.parameterCount = word(meta + 16);
  // The size is in 16-bit words. Widening before doubling matters: 0x80000000 words would wrap to
  // 0 in 32 bits.
  const uint64_t bodyBytes = uint64_t{header.sizeWords} * 2;
  // The subtraction cannot go below zero, since the length was checked against both headers above.
  // A refusal here leaves the headers in the record but the body empty.
  if (placeable.unitsPerInch == 0 || bodyBytes < kMetaHeader || bodyBytes < uint64_t{header.headerSize} * 2 ||
      bodyBytes > length - kPlaceableHeader)
    return false;
  record.isPlaceable = 1;
  // The body starts at the metafile's own header, leaving out the placeable one, which
  // SetMetaFileBits does not expect. Bytes after the declared size are dropped.
  body.assign(meta, meta + bodyBytes);
  return true;
}
