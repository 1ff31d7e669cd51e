// The placeable metafile header.
#include "files/save_as/placeable_header.h"

#include "files/save_as/record_bytes.h"

namespace {

// Appends the header's fields in file order to a little-endian buffer, scaling both extents from
// HIMETRIC to the caller's units on the way, and copies the finished bytes out.
constexpr int64_t kHimetricPerInch = 2540;

// A HIMETRIC extent in units of 1/unitsPerInch inch, within 0 ... 32767.
int16_t boxExtent(int himetric, int unitsPerInch) {
  if (himetric < 0) return PLACEABLE_MOST_EXTENT;
  // Adding half of 2540 rounds to nearest: 1000 at 96 units per inch gives 97270 / 2540 = 38,
  // where plain division gives 37.
  const int64_t units = (static_cast<int64_t>(himetric) * unitsPerInch + kHimetricPerInch / 2) / kHimetricPerInch;
  return static_cast<int16_t>(units > PLACEABLE_MOST_EXTENT ? PLACEABLE_MOST_EXTENT : units);
}

}  // namespace

uint16_t gfPlaceableChecksum(const uint8_t* header) {
  uint16_t sum = 0;
  for (int word = 0; word < 10; ++word) sum ^= static_cast<uint16_t>(header[2 * word] | (header[2 * word + 1] << 8));
  return sum;
}

void gfPlaceableHeader(const METAFILEPICT& picture, int unitsPerInch, uint8_t out[PLACEABLE_HEADER_SIZE]) {
  RecordBytes<PLACEABLE_HEADER_SIZE> header;
  header.u32(PLACEABLE_KEY).u16(0).u16(0).u16(0);
  header.u16(static_cast<uint16_t>(boxExtent(picture.xExt, unitsPerInch)));
  header.u16(static_cast<uint16_t>(boxExtent(picture.yExt, unitsPerInch)));
  header.u16(static_cast<uint16_t>(unitsPerInch)).u32(0);
  // The fields so far fill 20 bytes, just the ten words the checksum reads, so it has to come
  // last.
  header.u16(gfPlaceableChecksum(header.data()));
  for (uint32_t at = 0; at < header.size(); ++at) out[at] = header.data()[at];
}
