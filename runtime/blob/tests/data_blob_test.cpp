// The data blob and its iterator: the byte image of every value kind, reads
// that fail cleanly at the end or on damaged images, block writes and
// restores, growth past 64 KB and running out of memory.
#include "runtime/blob/data_blob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/blob/blob_exports.h"
#include "runtime/objects/tests/abi_slots.h"
#include "runtime/tests/pool_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kHeader = {0x00, 0x0A, 'M', 'I', 'B', 'L', 'O', 'B', 0x00, 0x00};

// A blob released when the test ends.
struct BlobHolder {
  BlobHolder() : blob(SHMI_CREATEDATABLOB()) {}
  ~BlobHolder() { blob->RELEASE(); }
  SH_MI_DATA_BLOB* operator->() const { return blob; }
  SH_MI_DATA_BLOB* blob;
};

// An iterator released when the test ends.
struct IterHolder {
  explicit IterHolder(SH_MI_DATA_BLOB_ITER* iterator) : iter(iterator) {}
  ~IterHolder() { iter->RELEASE(); }
  SH_MI_DATA_BLOB_ITER* operator->() const { return iter; }
  SH_MI_DATA_BLOB_ITER* iter;
};

// The blob's whole content, read from offset 0 through a blob iterator.
Bytes imageOf(SH_MI_DATA_BLOB* blob) {
  SH_IMI_BLOB_ITER* iterator = blob->GETBLOBITERATOR();
  const uint8_t* first = iterator->GETBLOCKPOINTER();
  Bytes image(first, first + iterator->GETSIZE());
  iterator->RELEASE();
  return image;
}

Bytes valuesOf(SH_MI_DATA_BLOB* blob) {
  Bytes image = imageOf(blob);
  return Bytes(image.begin() + SHMI_HEADER_SIZE, image.end());
}

// A new blob holding `image` as its whole content, laid down by block write.
SH_MI_DATA_BLOB* restored(const Bytes& image, SH_MI_DATA_BLOB* blob = SHMI_CREATEDATABLOB()) {
  blob->DOINGBLOCKWRITE();
  std::memcpy(blob->GETBLOCKPOINTER(static_cast<uint32_t>(image.size())), image.data(), image.size());
  blob->ADVANCE(static_cast<uint32_t>(image.size()));
  return blob;
}

Bytes withHeader(const Bytes& values) {
  Bytes image = kHeader;
  image.insert(image.end(), values.begin(), values.end());
  return image;
}

TEST(DataBlob, NewBlobIsItsHeaderWithZeroedSpaceBehind) {
  // A dirty freed buffer first, so that a new one taken from the same spot
  // would show its bytes if the blob did not clear them.
  SH_MI_DATA_BLOB* dirty = SHMI_CREATEDATABLOB();
  std::memset(dirty->GETBLOCKPOINTER(4000), 0xFF, 4000);
  dirty->RELEASE();

  BlobHolder blob;
  EXPECT_EQ(imageOf(blob.blob), kHeader);
  EXPECT_EQ(blob->GETSIZE(), 10u);
  const uint8_t* space = blob->GETBLOCKPOINTER(0);
  EXPECT_EQ(Bytes(space, space + 4086), Bytes(4086, 0));
  EXPECT_EQ(blob->shBlobHeaderFlag(), 0);
}

struct GoldenCase {
  const char* kind;
  std::function<void(SH_MI_DATA_BLOB*)> write;
  Bytes bytes;
};

const DEC kDecimal = {0x01, 0x00, 2, {0x3039, 0, 0, 0, 0}};  // -123.45
const SH_TIME kTime = {500000, 2026, 11, 26, 23, 59, 58};
const uint8_t kBinary[] = {3, 0, 0, 0, 0xDE, 0xAD, 0x01};  // length 3 in memory order, then the bytes

std::vector<GoldenCase> goldenCases() {
  return {
      {"ushort", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDUSHORT(b, 0x1234); }, {0x12, 0x34}},
      {"short", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDSHORT(b, -2); }, {0xFF, 0xFE}},
      {"ulong", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDULONG(b, 0x01020304); }, {1, 2, 3, 4}},
      {"long", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDLONG(b, -2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"float", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDFLOAT(b, 1.0f); }, {0x3F, 0x80, 0, 0}},
      {"double", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDDOUBLE(b, 1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"byte", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDBYTE(b, 0xAB); }, {0xAB}},
      {"bool", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDBOOL(b, 5); }, {0x01}},
      {"false", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDBOOL(b, 0); }, {0x00}},
      {"char", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDCHAR(b, 'x'); }, {'x'}},
      {"string", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDSTRING(b, "abc"); }, {0, 0, 0, 4, 'a', 'b', 'c', 0}},
      {"empty string", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDSTRING(b, ""); }, {0, 0, 0, 1, 0}},
      {"null string", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDSTRING(b, nullptr); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      // The flags byte and its companion travel as one word of memory order.
      {"decimal", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDDECIMAL(b, &kDecimal); },
       {0x00, 0x01, 0x00, 0x02, 0x30, 0x39, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"binary",
       [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDSHBLOB(b, reinterpret_cast<const SHBINARY*>(kBinary)); },
       {0, 0, 0, 3, 0xDE, 0xAD, 0x01}},
      {"date-time", [](SH_MI_DATA_BLOB* b) { SHMI_DATABLOB_ADDDATETIME(b, &kTime); },
       {0x00, 0x07, 0xA1, 0x20, 0x07, 0xEA, 11, 26, 23, 59, 58}},
  };
}

TEST(DataBlob, EveryValueKindHasItsByteImage) {
  for (const GoldenCase& golden : goldenCases()) {
    BlobHolder blob;
    golden.write(blob.blob);
    EXPECT_EQ(valuesOf(blob.blob), golden.bytes) << golden.kind;
    EXPECT_EQ(blob->GETSIZE(), 10 + golden.bytes.size()) << golden.kind;
  }
}

// Writes one of every kind; the reads of ReadsBackWhatWasWritten follow the
// same order.
void writeEveryKind(SH_MI_DATA_BLOB* blob) {
  SHMI_DATABLOB_ADDBYTE(blob, 0x80);
  SHMI_DATABLOB_ADDBOOL(blob, -7);
  SHMI_DATABLOB_ADDCHAR(blob, 'q');
  SHMI_DATABLOB_ADDSHORT(blob, -12345);
  SHMI_DATABLOB_ADDUSHORT(blob, 54321);
  SHMI_DATABLOB_ADDLONG(blob, -123456789);
  SHMI_DATABLOB_ADDULONG(blob, 4000000000u);
  SHMI_DATABLOB_ADDFLOAT(blob, -0.375f);
  SHMI_DATABLOB_ADDDOUBLE(blob, -1.0e-300);
  SHMI_DATABLOB_ADDSTRING(blob, "Zanthor ChangeBlob");
  SHMI_DATABLOB_ADDSTRING(blob, nullptr);
  SHMI_DATABLOB_ADDDECIMAL(blob, &kDecimal);
  SHMI_DATABLOB_ADDSHBLOB(blob, reinterpret_cast<const SHBINARY*>(kBinary));
  SHMI_DATABLOB_ADDDATETIME(blob, &kTime);
}

class DataBlobReadTest : public PoolTest {};

TEST_F(DataBlobReadTest, ReadsBackWhatWasWritten) {
  BlobHolder blob;
  writeEveryKind(blob.blob);
  IterHolder it(blob->GETDATAITERATOR());
  ASSERT_EQ(it->GETCURRENTPOSITION(), 10u);

  uint8_t byte = 0;
  int flag = 0;
  char character = 0;
  int16_t shortValue = 0;
  uint16_t ushortValue = 0;
  int32_t longValue = 0;
  uint32_t ulongValue = 0;
  float floatValue = 0;
  double doubleValue = 0;
  char* text = nullptr;
  char* nullText = &character;
  DEC decimal{};
  SHBINARY* binary = nullptr;
  SH_TIME time{};
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_OK);
  EXPECT_EQ(it->GETBOOL(&flag), SHMI_OK);
  EXPECT_EQ(it->GETCHAR(&character), SHMI_OK);
  EXPECT_EQ(it->GETSHORT(&shortValue), SHMI_OK);
  EXPECT_EQ(it->GETUSHORT(&ushortValue), SHMI_OK);
  EXPECT_EQ(it->GETLONG(&longValue), SHMI_OK);
  EXPECT_EQ(it->GETULONG(&ulongValue), SHMI_OK);
  EXPECT_EQ(it->GETFLOAT(&floatValue), SHMI_OK);
  EXPECT_EQ(it->GETDOUBLE(&doubleValue), SHMI_OK);
  EXPECT_EQ(it->GETSTRING(heap, 7, &text), SHMI_OK);
  EXPECT_EQ(it->GETSTRING(heap, 7, &nullText), SHMI_OK);
  EXPECT_EQ(it->GETDECIMAL(&decimal), SHMI_OK);
  EXPECT_EQ(it->GETSHBLOB(heap, 7, &binary), SHMI_OK);
  EXPECT_EQ(it->GETDATETIME(&time), SHMI_OK);

  EXPECT_EQ(byte, 0x80);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(character, 'q');
  EXPECT_EQ(shortValue, -12345);
  EXPECT_EQ(ushortValue, 54321);
  EXPECT_EQ(longValue, -123456789);
  EXPECT_EQ(ulongValue, 4000000000u);
  EXPECT_EQ(floatValue, -0.375f);
  EXPECT_EQ(doubleValue, -1.0e-300);
  EXPECT_STREQ(text, "Zanthor ChangeBlob");
  EXPECT_EQ(shPoolPieceTag(text), 7u);
  EXPECT_EQ(nullText, nullptr);
  EXPECT_EQ(std::memcmp(&decimal, &kDecimal, sizeof decimal), 0);
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(binary->length, 3u);
  EXPECT_EQ(Bytes(binary->data, binary->data + 4), Bytes({0xDE, 0xAD, 0x01, 0x00}));
  EXPECT_EQ(time.fraction, kTime.fraction);
  EXPECT_EQ(time.year, kTime.year);
  EXPECT_EQ(Bytes({time.month, time.day, time.hour, time.minute, time.second}), Bytes({11, 26, 23, 59, 58}));
  EXPECT_EQ(it->GETCURRENTPOSITION(), blob->GETSIZE());
}

// Every read at the end of the data fails, and leaves the position and its
// target as they were.
TEST_F(DataBlobReadTest, EveryReadFailsCleanlyAtTheEnd) {
  BlobHolder blob;
  IterHolder it(blob->GETDATAITERATOR());
  uint8_t byte = 9;
  int flag = 9;
  char character = 9;
  int16_t shortValue = 9;
  uint16_t ushortValue = 9;
  int32_t longValue = 9;
  uint32_t ulongValue = 9;
  float floatValue = 9;
  double doubleValue = 9;
  char* text = &character;
  DEC decimal{};
  decimal.scale = 9;
  SHBINARY* binary = reinterpret_cast<SHBINARY*>(&longValue);
  SH_TIME time{};
  time.year = 9;
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETBOOL(&flag), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETCHAR(&character), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETSHORT(&shortValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETUSHORT(&ushortValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETLONG(&longValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETULONG(&ulongValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETFLOAT(&floatValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETDOUBLE(&doubleValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETSTRING(heap, 0, &text), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETDECIMAL(&decimal), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETSHBLOB(heap, 0, &binary), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETDATETIME(&time), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETCURRENTPOSITION(), 10u);
  EXPECT_EQ(byte, 9);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(character, 9);
  EXPECT_EQ(shortValue, 9);
  EXPECT_EQ(ushortValue, 9);
  EXPECT_EQ(longValue, 9);
  EXPECT_EQ(ulongValue, 9u);
  EXPECT_EQ(floatValue, 9);
  EXPECT_EQ(doubleValue, 9);
  EXPECT_EQ(text, &character);
  EXPECT_EQ(decimal.scale, 9);
  EXPECT_EQ(binary, reinterpret_cast<SHBINARY*>(&longValue));
  EXPECT_EQ(time.year, 9);
  EXPECT_EQ(livePieces(), 0u);
}

TEST(DataBlob, AReadNeedsAllItsBytes) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDBYTE(blob.blob, 1);
  SHMI_DATABLOB_ADDBYTE(blob.blob, 2);
  SHMI_DATABLOB_ADDBYTE(blob.blob, 3);
  IterHolder it(blob->GETDATAITERATOR());
  uint32_t ulongValue = 0;
  double doubleValue = 0;
  EXPECT_EQ(it->GETULONG(&ulongValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETDOUBLE(&doubleValue), SHMI_E_NO_DATA);
  uint16_t ushortValue = 0;
  EXPECT_EQ(it->GETUSHORT(&ushortValue), SHMI_OK);
  EXPECT_EQ(ushortValue, 0x0102);
  EXPECT_EQ(it->GETUSHORT(&ushortValue), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETCURRENTPOSITION(), 12u);
}

TEST(DataBlob, IteratorMovesWithinItsSize) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDULONG(blob.blob, 7);
  IterHolder it(blob->GETDATAITERATOR());
  EXPECT_EQ(it->GETSIZE(), 14u);
  EXPECT_EQ(it->MOVETO(14), SHMI_OK);  // the end itself, with nothing left to read
  uint8_t byte;
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_E_NO_DATA);
  EXPECT_EQ(it->MOVETO(15), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETCURRENTPOSITION(), 14u);
  it->RESET();
  EXPECT_EQ(it->GETCURRENTPOSITION(), 10u);
  EXPECT_EQ(it->ADVANCE(5), SHMI_E_NO_DATA);
  EXPECT_EQ(it->ADVANCE(UINT32_MAX), SHMI_E_NO_DATA);
  EXPECT_EQ(it->ADVANCE(3), SHMI_OK);
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_OK);
  EXPECT_EQ(byte, 7);

  // A blob iterator starts on the header.
  SH_IMI_BLOB_ITER* whole = blob->GETBLOBITERATOR();
  EXPECT_EQ(whole->GETCURRENTPOSITION(), 0u);
  uint16_t headerLength = 0;
  EXPECT_EQ(static_cast<SH_MI_DATA_BLOB_ITER*>(whole)->GETUSHORT(&headerLength), SHMI_OK);
  EXPECT_EQ(headerLength, 10);
  whole->RELEASE();
}

TEST(DataBlob, AnIteratorDoesNotSeeLaterWrites) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDUSHORT(blob.blob, 1);
  IterHolder it(blob->GETDATAITERATOR());
  // Far more than the buffer held when the iterator was made, so it moves.
  for (int index = 0; index < 10000; ++index) SHMI_DATABLOB_ADDULONG(blob.blob, 0xFFFFFFFF);
  uint16_t first = 0;
  EXPECT_EQ(it->GETUSHORT(&first), SHMI_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(it->GETUSHORT(&first), SHMI_E_NO_DATA);
  EXPECT_EQ(it->GETSIZE(), 12u);
}

TEST(DataBlob, StoredByteOtherThanOneReadsAsFalse) {
  SH_MI_DATA_BLOB* blob = restored(withHeader({2, 1, 0xFF}));
  IterHolder it(blob->GETDATAITERATOR());
  int flags[3] = {7, 7, 7};
  for (int& flag : flags) EXPECT_EQ(it->GETBOOL(&flag), SHMI_OK);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[2], 0);
  blob->RELEASE();
}

// Bit 0 of flag byte B refuses character and string reads of iterators made
// after GETDATAITERATOR took the flags in; other reads go on.
TEST_F(DataBlobReadTest, CharacterReadBarrier) {
  Bytes image = withHeader({'a', 0, 0, 0, 2, 'b', 0});
  image[SHMI_FLAG_B_OFFSET] = SHMI_FLAG_B_CHAR_BARRIER;
  SH_MI_DATA_BLOB* blob = restored(image);

  SH_IMI_BLOB_ITER* before = blob->GETBLOBITERATOR();  // made before the flags were taken in
  before->RESET();
  char character = 0;
  EXPECT_EQ(static_cast<SH_MI_DATA_BLOB_ITER*>(before)->GETCHAR(&character), SHMI_OK);
  before->RELEASE();

  IterHolder it(blob->GETDATAITERATOR());
  EXPECT_EQ(blob->shBlobHeaderFlag(), 1);
  char* text = nullptr;
  EXPECT_EQ(it->GETCHAR(&character), SHMI_E_CHAR_BARRIER);
  uint8_t byte = 0;
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_OK);
  EXPECT_EQ(byte, 'a');
  EXPECT_EQ(it->GETSTRING(heap, 0, &text), SHMI_E_CHAR_BARRIER);
  EXPECT_EQ(it->GETCURRENTPOSITION(), 11u);
  uint32_t length = 0;
  EXPECT_EQ(it->GETULONG(&length), SHMI_OK);
  EXPECT_EQ(length, 2u);
  blob->RELEASE();
}

// A blob read from outside can say anything: a length past the end, a length
// of 0, a text without its NUL. Each is refused with the length consumed,
// nothing allocated and nothing read past the data.
TEST_F(DataBlobReadTest, DamagedStringsAndBinariesAreRefused) {
  struct Damaged {
    const char* what;
    Bytes values;
  };
  const Damaged damaged[] = {
      {"string length past the end", {0, 0, 0, 9, 'a', 'b', 0}},
      {"string length of 4 GB - 2", {0xFF, 0xFF, 0xFF, 0xFE, 'a', 0}},
      {"string of length 0", {0, 0, 0, 0, 'a', 0}},
      {"string without its NUL", {0, 0, 0, 3, 'a', 'b', 'c'}},
      {"truncated length", {0, 0, 1}},
  };
  for (const Damaged& image : damaged) {
    SH_MI_DATA_BLOB* blob = restored(withHeader(image.values));
    IterHolder it(blob->GETDATAITERATOR());
    char* text = reinterpret_cast<char*>(1);
    EXPECT_EQ(it->GETSTRING(heap, 0, &text), SHMI_E_NO_DATA) << image.what;
    EXPECT_EQ(text, reinterpret_cast<char*>(1)) << image.what;
    uint32_t expected = image.values.size() >= 4 ? 14u : 10u;
    EXPECT_EQ(it->GETCURRENTPOSITION(), expected) << image.what;
    blob->RELEASE();
  }
  const Bytes lyingBinaries[] = {{0, 0, 0, 5, 1, 2, 3, 4}, {0xFF, 0xFF, 0xFF, 0xFF}};
  for (const Bytes& values : lyingBinaries) {
    SH_MI_DATA_BLOB* blob = restored(withHeader(values));
    IterHolder it(blob->GETDATAITERATOR());
    SHBINARY* binary = nullptr;
    EXPECT_EQ(it->GETSHBLOB(heap, 0, &binary), SHMI_E_NO_DATA);
    EXPECT_EQ(binary, nullptr);
    EXPECT_EQ(it->GETCURRENTPOSITION(), 14u);
    blob->RELEASE();
  }
  EXPECT_EQ(livePieces(), 0u);
}

// An image cut inside its header holds no values: a data iterator starts at
// its end, so header bytes are never read as data.
TEST(DataBlob, ImageShorterThanItsHeaderHoldsNothing) {
  SH_MI_DATA_BLOB* blob = restored({0x00, 0x0A, 'M', 'I'});
  EXPECT_EQ(blob->GETSIZE(), 4u);
  IterHolder it(blob->GETDATAITERATOR());
  EXPECT_EQ(it->GETCURRENTPOSITION(), 4u);
  uint8_t byte = 0;
  EXPECT_EQ(it->GETBYTE(&byte), SHMI_E_NO_DATA);
  blob->RELEASE();
}

// Without a pool a read allocates from the run-time heap, binary values as
// well as strings.
TEST(DataBlob, ReadsWithoutAPoolUseTheRunTimeHeap) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDSTRING(blob.blob, "free me");
  SHMI_DATABLOB_ADDSHBLOB(blob.blob, reinterpret_cast<const SHBINARY*>(kBinary));
  IterHolder it(blob->GETDATAITERATOR());
  char* text = nullptr;
  SHBINARY* binary = nullptr;
  ASSERT_EQ(it->GETSTRING(nullptr, 0, &text), SHMI_OK);
  ASSERT_EQ(it->GETSHBLOB(nullptr, 0, &binary), SHMI_OK);
  EXPECT_STREQ(text, "free me");
  EXPECT_EQ(binary->length, 3u);
  EXPECT_EQ(binary->data[2], 0x01);
  std::free(text);
  std::free(binary);
}

TEST(DataBlob, SetSizeMakesTheSizeWhatItIsGiven) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDULONG(blob.blob, 0xFFFFFFFF);
  SHMI_DATABLOB_ADDULONG(blob.blob, 0xFFFFFFFF);
  SHMI_DATABLOB_SETSIZE(blob.blob, 100);
  EXPECT_EQ(blob->GETSIZE(), 100u);
  EXPECT_EQ(valuesOf(blob.blob).size(), 90u);
  SHMI_DATABLOB_SETSIZE(blob.blob, 12);
  EXPECT_EQ(blob->GETSIZE(), 12u);
  SHMI_DATABLOB_SETSIZE(blob.blob, 20);
  // The bytes cut off and grown again read as zero.
  EXPECT_EQ(valuesOf(blob.blob), Bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
  SHMI_DATABLOB_SETSIZE(blob.blob, 3);
  EXPECT_EQ(blob->GETSIZE(), 10u);  // the header stays
  EXPECT_EQ(imageOf(blob.blob), kHeader);
  SHMI_DATABLOB_ADDUSHORT(blob.blob, 0x0102);  // written at offset 10
  EXPECT_EQ(valuesOf(blob.blob), Bytes({1, 2}));
}

TEST(DataBlob, RestoringAnImageGivesExactlyThatImage) {
  BlobHolder source;
  writeEveryKind(source.blob);
  Bytes image = imageOf(source.blob);

  SH_MI_DATA_BLOB* fresh = restored(image);
  EXPECT_EQ(fresh->GETSIZE(), image.size());
  EXPECT_EQ(imageOf(fresh), image);
  EXPECT_EQ(fresh->WASBLOCKWRITE(), 1);
  fresh->RELEASE();

  // Over a blob that held more, the old tail is not part of the new content.
  BlobHolder used;
  for (int index = 0; index < 100; ++index) SHMI_DATABLOB_ADDDOUBLE(used.blob, 2.5);
  restored(image, used.blob);
  EXPECT_EQ(imageOf(used.blob), image);
}

TEST(DataBlob, BlockAppendsCountEachByteOnce) {
  BlobHolder blob;
  const char block[] = "0123456789";
  for (int round = 0; round < 3; ++round) {
    std::memcpy(SHMI_DATABLOB_GETBLOCKPOINTER(blob.blob, 10), block, 10);
    EXPECT_EQ(SHMI_DATABLOB_ADVANCE(blob.blob, 10), SHMI_OK);
  }
  EXPECT_EQ(blob->GETSIZE(), 40u);
  Bytes values = valuesOf(blob.blob);
  EXPECT_EQ(std::string(values.begin(), values.end()), "012345678901234567890123456789");
}

TEST(DataBlob, ResetOverwritesWhileEachAddClaimsMore) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDULONG(blob.blob, 0x11111111);
  SHMI_DATABLOB_RESET(blob.blob);
  SHMI_DATABLOB_ADDUSHORT(blob.blob, 0x2222);
  EXPECT_EQ(blob->GETSIZE(), 16u);
  EXPECT_EQ(valuesOf(blob.blob), Bytes({0x22, 0x22, 0x11, 0x11, 0, 0}));
}

// The blob is no longer held to 61,440 bytes.
TEST_F(DataBlobReadTest, GrowsPastSixtyFourKilobytes) {
  BlobHolder blob;
  std::string text(99999, 'z');
  SHMI_DATABLOB_ADDSTRING(blob.blob, text.c_str());
  SHMI_DATABLOB_ADDULONG(blob.blob, 42);
  EXPECT_EQ(blob->GETSIZE(), 10u + 4 + 100000 + 4);
  IterHolder it(blob->GETDATAITERATOR());
  char* back = nullptr;
  uint32_t after = 0;
  ASSERT_EQ(it->GETSTRING(heap, 0, &back), SHMI_OK);
  EXPECT_EQ(back, text);
  EXPECT_EQ(it->GETULONG(&after), SHMI_OK);
  EXPECT_EQ(after, 42u);
}

// A claim that cannot be met leaves the blob as it was and refuses every
// later write, so a writer never produces an image with a value missing in
// its middle.
TEST(DataBlob, OutOfMemoryIsReportedAndStopsWriting) {
  BlobHolder blob;
  SHMI_DATABLOB_ADDUSHORT(blob.blob, 1);
  SHMI_DATABLOB_RESERVE(blob.blob, UINT32_MAX);
  EXPECT_TRUE(blob->shBlobOutOfMemory());
  EXPECT_EQ(blob->GETSIZE(), 12u);
  SHMI_DATABLOB_ADDUSHORT(blob.blob, 2);
  SHMI_DATABLOB_ADDSTRING(blob.blob, "lost");
  EXPECT_EQ(blob->GETSIZE(), 12u);
  EXPECT_EQ(SHMI_DATABLOB_GETBLOCKPOINTER(blob.blob, 1), nullptr);
  EXPECT_EQ(SHMI_DATABLOB_ADVANCE(blob.blob, 1), SHMI_E_OUT_OF_MEMORY);
  EXPECT_EQ(valuesOf(blob.blob), Bytes({0, 1}));
}

TEST(DataBlob, ReferencesAndInterfaces) {
  SH_MI_DATA_BLOB* blob = SHMI_CREATEDATABLOB();
  EXPECT_EQ(SHMI_DATABLOB_ADDREF(blob), 2u);
  EXPECT_EQ(SHMI_DATABLOB_RELEASE(blob), 0u);
  void* out = blob;
  EXPECT_EQ(blob->QUERYINTERFACE(0, &out), SHMI_E_NO_INTERFACE);
  EXPECT_EQ(out, nullptr);
  SH_MI_DATA_BLOB_ITER* it = SHMI_DATABLOB_GETDATAITERATOR(blob);
  out = it;
  EXPECT_EQ(it->QUERYINTERFACE(0, &out), SHMI_E_NO_INTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(SHMI_DATAITER_ADDREF(it), 2u);
  EXPECT_EQ(SHMI_DATAITER_RELEASE(it), 0u);
  EXPECT_EQ(SHMI_DATAITER_RELEASE(it), 0u);  // frees the iterator, not the blob
  EXPECT_EQ(SHMI_DATABLOB_GETSIZE(blob), 10u);
  SHMI_DATABLOB_RELEASE(blob);  // the last reference: the sanitizer build sees a leak otherwise
}

// A stream of the storage emulation keeps its bytes after the header: it
// appends blocks and reads them back through a blob iterator from offset 10.
TEST(DataBlob, StreamStyleBlockUse) {
  SH_MI_DATA_BLOB* blob = SHMI_CREATEDATABLOB();
  std::memcpy(SHMI_DATABLOB_GETBLOCKPOINTER(blob, 5), "hello", 5);
  SHMI_DATABLOB_ADVANCE(blob, 5);
  SH_IMI_BLOB_ITER* it = SHMI_DATABLOB_GETBLOBITERATOR(blob);
  SHMI_DATAITER_RESET(it);
  EXPECT_EQ(SHMI_DATAITER_GETCURRENTPOSITION(it), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SHMI_DATAITER_GETBLOCKPOINTER(it)), 5), "hello");
  EXPECT_EQ(SHMI_DATAITER_ADVANCE(it, 5), SHMI_OK);
  EXPECT_EQ(SHMI_DATAITER_ADVANCE(it, 1), SHMI_E_NO_DATA);
  EXPECT_EQ(SHMI_DATAITER_MOVETO(it, 12), SHMI_OK);
  EXPECT_EQ(SHMI_DATAITER_GETSIZE(it), 15u);
  SHMI_DATAITER_RELEASE(it);
  SHMI_DATABLOB_RELEASE(blob);
}

#if defined(GF_HAVE_ABI_SLOTS)
// The operations come in the interface's order. The deleting destructor
// follows RELEASE; the ABI gives it two slots, hence the gap after 2.
TEST(DataBlob, OperationsComeInTheirTableOrder) {
  using B = SH_MI_DATA_BLOB;
  std::vector<std::size_t> blob = {
      slotOf<int32_t (B::*)(uint32_t, void**)>(&B::QUERYINTERFACE), slotOf<uint32_t (B::*)()>(&B::ADDREF),
      slotOf<uint32_t (B::*)()>(&B::RELEASE), slotOf(&B::GETSIZE), slotOf(&B::GETBLOBITERATOR),
      slotOf(&B::SETSIZE), slotOf(&B::RESET), slotOf(&B::DOINGBLOCKWRITE), slotOf(&B::WASBLOCKWRITE),
      slotOf(&B::GETBLOCKPOINTER), slotOf(&B::ADVANCE), slotOf(&B::GETDATAITERATOR),
      slotOf(&B::shBlobHeaderFlag), slotOf(&B::RESERVE)};
  EXPECT_EQ(blob, (std::vector<std::size_t>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

  using I = SH_MI_DATA_BLOB_ITER;
  std::vector<std::size_t> iter = {
      slotOf<int32_t (I::*)(uint32_t, void**)>(&I::QUERYINTERFACE), slotOf<uint32_t (I::*)()>(&I::ADDREF),
      slotOf<uint32_t (I::*)()>(&I::RELEASE), slotOf(&I::GETSIZE), slotOf(&I::RESET), slotOf(&I::GETBLOCKPOINTER),
      slotOf(&I::ADVANCE), slotOf(&I::MOVETO), slotOf(&I::GETCURRENTPOSITION), slotOf(&I::GETCHAR),
      slotOf(&I::GETSTRING), slotOf(&I::GETBYTE), slotOf(&I::GETBOOL), slotOf(&I::GETSHORT),
      slotOf(&I::GETUSHORT), slotOf(&I::GETLONG), slotOf(&I::GETULONG), slotOf(&I::GETFLOAT),
      slotOf(&I::GETDOUBLE), slotOf(&I::GETDECIMAL), slotOf(&I::GETSHBLOB), slotOf(&I::GETDATETIME)};
  std::vector<std::size_t> expected = {0, 1, 2};
  for (std::size_t slot = 5; slot < 24; ++slot) expected.push_back(slot);
  EXPECT_EQ(iter, expected);
}
#endif

}  // namespace
