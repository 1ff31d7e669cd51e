// The placeable metafile: the header's fields and checksum and its box
// agreeing with the picture's real size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/save_as/placeable_header.h"
#include "files/save_as/tests/save_as_fixture.h"

namespace {

int word(const uint8_t* bytes, int at) { return bytes[at] | (bytes[at + 1] << 8); }

TEST(PlaceableHeader, FieldsChecksumAndBox) {
  struct Case {
    int xExt;  // HIMETRIC
    int yExt;
    int unitsPerInch;
    int right;
    int bottom;
  };
  const Case cases[] = {
      {25400, 12700, 96, 960, 480},              // ten by five inches
      {2646, 5292, 96, 100, 200},                // 100 by 200 pixels, rounded to the nearest unit
      {25400, 12700, 1000, 10000, 5000},         // thousandths of an inch
      {-1, 2540, 96, 0x7FFF, 96},                // a negative extent
      {900000, 2540 * 400, 96, 0x7FFF, 0x7FFF},  // wider and taller than 32767 units
  };
  for (const Case& each : cases) {
    METAFILEPICT picture{MM_ANISOTROPIC, each.xExt, each.yExt, 0};
    uint8_t header[PLACEABLE_HEADER_SIZE];
    gfPlaceableHeader(picture, each.unitsPerInch, header);
    Bytes expected;
    expected.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(each.right).u16(each.bottom).u16(each.unitsPerInch).u32(0);
    int sum = 0;
    for (int at = 0; at < 20; at += 2) sum ^= word(expected.data.data(), at);
    expected.u16(sum);
    EXPECT_EQ(std::vector<uint8_t>(header, header + PLACEABLE_HEADER_SIZE), expected.data) << each.xExt;
    EXPECT_EQ(gfPlaceableChecksum(header), word(header, 20));
  }
}

}  // namespace
