// Byte-order swaps, date and time orderings, the standard-colour mapping,
// shared blocks and the small system helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/system_helpers.h"
#include "runtime/ui/std_colors.h"
#include "runtime/values/byte_order.h"
#include "runtime/values/date_compare.h"

namespace {

TEST(ByteOrderTest, SwapsReverseInPlaceAndStepPastTheValue) {
  unsigned char record[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Each swap returns the address just past its value, so the calls chain through a packed record:
  // 2 bytes, then 4, then 4 end at offset 10. The bytes 3 4 5 6 become 6 5 4 3.
  void* at = shSwap16(record);
  EXPECT_EQ(at, record + 2);
  at = shSwap32(at);
  EXPECT_EQ(at, record + 6);
  at = shSwapFloat(at, 99);
  EXPECT_EQ(at, record + 10);
  const unsigned char swapped[10] = {2, 1, 6, 5, 4, 3, 10, 9, 8, 7};
  EXPECT_EQ(std::memcmp(record, swapped, 10), 0);

  unsigned char number[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(shSwap64(number), number + 8);
  const unsigned char reversed[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(number, reversed, 8), 0);

  unsigned char decimal[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(shSwapDec(decimal), decimal + 16);
  // Seven 16-bit words are swapped one by one; the last two bytes, 15 and 16, keep their places
  // although the returned pointer steps over them as well.
  const unsigned char words[16] = {2, 1, 4, 3, 6, 5, 8, 7, 10, 9, 12, 11, 14, 13, 15, 16};
  EXPECT_EQ(std::memcmp(decimal, words, 16), 0);

  unsigned char copy[8];
  EXPECT_EQ(shReverse8(reversed, copy), copy);
  const unsigned char inOrder[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(copy, inOrder, 8), 0);
  // The destination comes first here, while shReverse8 takes the source first. The first three
  // bytes of `swapped`, 2 1 6, arrive as 6 1 2.
  shReverseCopy(copy, swapped, 3);
  EXPECT_EQ(copy[0], 6);
  EXPECT_EQ(copy[2], 2);
}

// Takes a calendar year and stores its distance from 1900, so 1899 becomes -1. The month is stored
// as given and counts from 0: month 11 with day 31 is the last day of a year.
DateTimeValue dateTime(int year, int month, int day, int hour, int minute, int second, uint32_t microseconds) {
  return DateTimeValue{microseconds,
                       static_cast<int16_t>(year - 1900),
                       static_cast<uint8_t>(month),
                       static_cast<uint8_t>(day),
                       static_cast<uint8_t>(hour),
                       static_cast<uint8_t>(minute),
                       static_cast<uint8_t>(second),
                       0};
}

// Reduces a comparison result to -1, 0 or 1, so the table checks the order and not the size of the
// result.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(DateCompareTest, DatesOrderByTheSignedYearFirst) {
  // The year 1900 is only a filler, replaced on the next line by the mark for a missing date. The
  // hour stays 10, so the time comparison still has something to order.
  DateTimeValue noDate = dateTime(1900, 0, 0, 10, 0, 0, 0);
  noDate.year = kNoDatePart;
  struct Case {
    DateTimeValue left;
    DateTimeValue right;
    int date;
    int dateTime;
    int time;
  };
  // The first two rows need a signed year: 1899 is stored as -1 and must come before 0. A missing
  // date sorts even before 1700. In the row with 23:00 and 01:00 the date decides the combined
  // order, while the time alone gives the opposite.
  const Case cases[] = {
      {dateTime(1899, 11, 31, 0, 0, 0, 0), dateTime(1900, 0, 1, 0, 0, 0, 0), -1, -1, 0},
      {dateTime(1850, 5, 1, 0, 0, 0, 0), dateTime(2024, 5, 1, 0, 0, 0, 0), -1, -1, 0},
      {noDate, dateTime(1700, 0, 1, 0, 0, 0, 0), -1, -1, 1},
      {dateTime(2024, 2, 10, 23, 0, 0, 0), dateTime(2024, 2, 11, 1, 0, 0, 0), -1, -1, 1},
      {dateTime(2024, 2, 10, 8, 30, 15, 0), dateTime(2024, 2, 10, 8, 30, 16, 0), 0, -1, -1},
      {dateTime(2024, 2, 10, 8, 30, 15, 999999), dateTime(2024, 2, 10, 8, 30, 15, 1), 0, 1, 1},
      {dateTime(2024, 2, 10, 8, 30, 15, 7), dateTime(2024, 2, 10, 8, 30, 15, 7), 0, 0, 0},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(sign(shCompareDate(&test.left, &test.right)), test.date);
    // Exchanging the operands must turn the sign round, and equal dates must stay 0.
    EXPECT_EQ(sign(shCompareDate(&test.right, &test.left)), -test.date);
    EXPECT_EQ(sign(shCompareDateTime(&test.left, &test.right)), test.dateTime);
    EXPECT_EQ(sign(shCompareTime(&test.left, &test.right)), test.time);
  }
  DateTimeValue early = dateTime(2000, 0, 1, 0, 0, 0, 5);
  DateTimeValue late = dateTime(2000, 0, 1, 0, 0, 0, 900000);
  // Checked without sign(), because the exact value matters: subtracting the microseconds would
  // give 5 - 900000 = -899995.
  EXPECT_EQ(shCompareDateTime(&early, &late), -1);  // never the difference
  EXPECT_EQ(shCompareTime(&late, &early), 1);
}

TEST(StdColorsTest, EachStandardColourFindsItsNearestEntry) {
  // The bytes of an entry are blue, green, red and an unused zero, so {0, 0, 255, 0} is red.
  const BYTE standard[16][4] = {
      {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
      {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {128, 128, 128, 0},
      {192, 192, 192, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
      {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
  };
  BYTE reversed[16][4];
  for (int index = 0; index < 16; ++index) std::memcpy(reversed[index], standard[15 - index], 4);
  uint16_t map[16];
  // The map is indexed by standard colour and holds positions in the palette passed in. In the
  // reversed palette colour 0 sits at 15, so map[0] must be 15.
  shNearestStdColors(&reversed[0][0], map);
  for (int index = 0; index < 16; ++index) EXPECT_EQ(map[index], 15 - index) << index;

  BYTE greys[16][4] = {};
  // Three bytes are set, so the fourth stays 0 as in the standard table.
  for (int index = 0; index < 16; ++index) std::memset(greys[index], 100, 3);
  greys[3][2] = 250;  // one reddish entry
  greys[9][0] = 10;   // one darker entry
  shNearestStdColors(&greys[0][0], map);
  EXPECT_EQ(map[0], 9);   // black: the entry with a dark blue byte
  // Entry 3 is off red by 100, 100 and 5, a plain grey by 100, 100 and 155.
  EXPECT_EQ(map[9], 3);   // red
  EXPECT_EQ(map[15], 3);  // white: 250 + 100 + 100 is the brightest
  EXPECT_EQ(map[7], 0);   // grey: a tie among the plain greys keeps the first
}

TEST(SystemHelpersTest, SharedBlocksCarryTheirHandle) {
  // Compared again after the release, to show that the block was really given back.
  std::size_t before = globalLiveBlockCount();
  auto* shared = static_cast<unsigned char*>(shShareAlloc(100));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shared) % 8, 0u);
  HGLOBAL handle = shShareHandle(shared);
  EXPECT_NE(handle, 0);
  // The 100 bytes asked for and the two-byte handle in front of them need at least 102.
  EXPECT_GE(GlobalSize(handle), 102u);
  // The block arrives with one lock held, the one shShareFree undoes. The extra lock below returns
  // the same address and is undone first, so the count is back at 1 for the release.
  EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 1u);
  std::memset(shared, 7, 100);
  EXPECT_EQ(shShareLock(handle), shared);
  shShareUnlock(handle);
  shShareFree(shared);
  EXPECT_EQ(globalLiveBlockCount(), before);
  EXPECT_EQ(shShareLock(handle), nullptr);
}

// Treats the pointer as a plain number and never follows it; `argument` points to the caller's
// call counter.
void* halve(void* value, void* argument) {
  auto* calls = static_cast<int*>(argument);
  ++*calls;
  auto number = reinterpret_cast<std::uintptr_t>(value) / 2;
  return reinterpret_cast<void*>(number);
}

TEST(SystemHelpersTest, RepeatedCallsKeptPointerAndFileDeletion) {
  int calls = 0;
  // Three halvings take 64 through 32 and 16 to 8. Below, 2 becomes 1 and then 0, which is null,
  // so only two of the five calls are made.
  EXPECT_EQ(shRepeatCall(reinterpret_cast<void*>(64), halve, 3, &calls), reinterpret_cast<void*>(8));
  EXPECT_EQ(calls, 3);
  calls = 0;
  EXPECT_EQ(shRepeatCall(reinterpret_cast<void*>(2), halve, 5, &calls), nullptr);
  EXPECT_EQ(calls, 2);  // stops once the value is null
  EXPECT_EQ(shRepeatCall(nullptr, halve, 5, &calls), nullptr);
  EXPECT_EQ(calls, 2);

  int slot = 0;
  shSetNearGlobal(&slot);
  EXPECT_EQ(shGetNearGlobal(), &slot);
  // Clears the kept pointer so that it does not outlive the local `slot`.
  shSetNearGlobal(nullptr);
  shHookIgnore7(1, 2, 3, 4, 5, 6, 7);

  TemporaryDirectory directory;
  directory.write("gone.txt", "x");
  EXPECT_EQ(shRemoveFile(directory.file("gone.txt").c_str()), 0);
  EXPECT_FALSE(directory.exists("gone.txt"));
  // The file is already gone, so the second deletion must report failure.
  EXPECT_EQ(shRemoveFile(directory.file("gone.txt").c_str()), -1);
}

}  // namespace
