// Decimal conversions: reading and writing decimal text (with round trips of
// random values), doubles and floats both ways, and the integer types with
// their range and lost-fraction codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "runtime/decimal/decimal_convert.h"
#include "runtime/decimal/tests/decimal_test_support.h"

namespace {

using decimal_test::dec;
using decimal_test::magnitudeOf;
using decimal_test::makeDec;
using decimal_test::ReportedCodes;
using decimal_test::text;

// Rows pair input text with the text of the DEC it reads to. A code does not settle whether there
// is a value: -308 comes with a rounded result, while -307 comes with zero for "1e-30" but with
// null for "1e19".
TEST(DecimalTextTest, ReadsDecimalText) {
  struct Case {
    const char* input;
    const char* expected;  // "null" for an error
    int code;
  };
  // In "922337203685477580.79" the digits exceed 9223372036854775807. Rounding to one place gives
  // 922337203685477580.8, whose magnitude is still one too large, so the second place goes too and
  // 922337203685477581 remains. "92233720368547758079e-1" rounds up to 9223372036854775808 and has
  // no place left to drop, hence null.
  const Case cases[] = {
      {"  -1,234.50  ", "-1234.50", 0},
      {"\t0.50\t", "0.50", 0},
      {"000123.4500", "123.4500", 0},
      {"1,000,000", "1000000", 0},
      {"1.5e3", "1500", 0},
      {"1.5E+2", "150", 0},
      {"1.5e-3", "0.0015", 0},
      {"--1", "-1", 0},
      {"+-+1", "-1", 0},
      {"-0.00", "0.00", 0},
      {"0", "0", 0},
      {".", "0", 0},
      {"-", "0", 0},
      {"1e18", "1000000000000000000", 0},
      {"9223372036854775807", "9223372036854775807", 0},
      {"0.000000000000000001", "0.000000000000000001", 0},
      {"0.12345678901234567890", "0.123456789012345679", -308},
      {"123456789012345678901234e-10", "12345678901234.56789", -308},
      {"922337203685477580.79", "922337203685477581", -308},
      {"1e-30", "0.000000000000000000", -307},
      {"1e-99999", "0.000000000000000000", -307},
      {"9223372036854775808", "null", -307},
      {"92233720368547758079e-1", "null", -307},
      {"1e19", "null", -307},
      {"1e99999", "null", -307},
      {"1..2", "null", -306},
      {"12a", "null", -306},
      {"1 2", "null", -306},
      {"1.5e2x", "null", -306},
      {"1e5.0", "null", -306},
      {"", "null", -302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A fresh recorder per row clears the last code, so a code cannot leak into the next row.
    ReportedCodes codes;
    DEC result{};
    EXPECT_EQ(text(CONVASCIITODECIMAL(&result, c.input)), c.expected);
    EXPECT_EQ(codes.take(), c.code);
  }
}

TEST(DecimalTextTest, LeavesTheCallersTextAndChecksArguments) {
  // A writable array rather than a literal, so that stripping blanks or commas in place would show
  // in the comparison below.
  char input[] = "  -1,234.50  ";
  DEC result;
  ReportedCodes codes;
  ASSERT_NE(CONVASCIITODECIMAL(&result, input), nullptr);
  EXPECT_STREQ(input, "  -1,234.50  ");
  EXPECT_EQ(result.scale, 2);
  // Each argument has its own code: -302 for missing text, -301 for a missing result.
  EXPECT_EQ(CONVASCIITODECIMAL(&result, nullptr), nullptr);
  EXPECT_EQ(codes.take(), -302);
  EXPECT_EQ(CONVASCIITODECIMAL(nullptr, "1"), nullptr);
  EXPECT_EQ(codes.take(), -301);
}

// Values are built with makeDec, so the writer is tested without the reader. The sign of a zero
// magnitude is not written, and a fraction gets a leading 0 before its point.
TEST(DecimalTextTest, WritesEveryDecimalOfTheScale) {
  struct Case {
    DEC value;
    const char* expected;
  };
  // The last two rows use 2^80 - 1, the largest magnitude that five 16-bit words hold. It is
  // beyond the 63 bits that the reader accepts, yet the writer must still give all 25 digits.
  const Case cases[] = {
      {makeDec(true, 1, 5), "-0.5"},
      {makeDec(true, 1, 0), "0.0"},
      {makeDec(false, 2, 0), "0.00"},
      {makeDec(false, 0, 0), "0"},
      {makeDec(false, 4, 1234500), "123.4500"},
      {makeDec(false, 0, 9223372036854775807u), "9223372036854775807"},
      {makeDec(false, 0, (decimal_test::u128{1} << 80) - 1), "1208925819614629174706175"},
      {makeDec(false, 5, (decimal_test::u128{1} << 80) - 1), "12089258196146291747.06175"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(&c.value), c.expected);
}

TEST(DecimalTextTest, LongestTextFitsTheBufferSize) {
  // Scale 28 with a negative sign gives the longest text: one sign, "0." and 28 places make 31
  // characters, and the terminator takes the last byte of the buffer.
  DEC longest = makeDec(true, 28, (decimal_test::u128{1} << 80) - 1);
  auto buffer = std::make_unique<char[]>(DEC_TEXT_SIZE);  // exact size, so overruns show
  ASSERT_NE(shDecToText(buffer.get(), &longest), nullptr);
  EXPECT_STREQ(buffer.get(), "-0.0001208925819614629174706175");
  EXPECT_EQ(std::strlen(buffer.get()), static_cast<size_t>(DEC_TEXT_SIZE - 1));
}

// A failed write returns null but still leaves "(null)" in the buffer, so a caller that ignores
// the return value prints readable text.
TEST(DecimalTextTest, InvalidValuesWriteNull) {
  ReportedCodes codes;
  char buffer[DEC_TEXT_SIZE];
  EXPECT_EQ(shDecToText(buffer, nullptr), nullptr);
  EXPECT_STREQ(buffer, "(null)");
  EXPECT_EQ(codes.take(), -301);
  DEC badScale = makeDec(false, 29, 1);
  EXPECT_EQ(shDecToText(buffer, &badScale), nullptr);
  EXPECT_STREQ(buffer, "(null)");
  EXPECT_EQ(codes.take(), -303);
  // Both arguments are bad here. The missing buffer is reported, not the scale, which fixes the
  // order of the checks.
  EXPECT_EQ(shDecToText(nullptr, &badScale), nullptr);
  EXPECT_EQ(codes.take(), -302);
}

TEST(DecimalTextTest, RandomValuesSurviveTextRoundTrips) {
  // The fixed seed makes a failure repeatable with the same build.
  std::mt19937_64 random(110);
  for (int i = 0; i < 5000; ++i) {
    // A shift of 1 to 63 gives magnitudes of widely varying length and keeps them within 63 bits,
    // so that reading them back never has to round. Large shifts also produce zeros.
    uint64_t magnitude = random() >> (1 + random() % 63);
    // Every tenth value lies within 100000 of the 63-bit limit, where an overflow check that is
    // off by one would show.
    if (i % 10 == 0) magnitude = std::numeric_limits<int64_t>::max() - random() % 100000;
    DEC value = makeDec(random() & 1, static_cast<int>(random() % 19), magnitude);
    std::string written = text(&value);
    DEC read;
    ReportedCodes codes;
    ASSERT_NE(CONVASCIITODECIMAL(&read, written.c_str()), nullptr) << written;
    EXPECT_EQ(codes.take(), 0) << written;
    EXPECT_EQ(read.scale, value.scale) << written;
    EXPECT_EQ(magnitudeOf(read), magnitudeOf(value)) << written;
    // Zero is written without a sign, so a negative zero comes back with its flag cleared.
    EXPECT_EQ(read.flags, magnitude ? value.flags : 0) << written;
  }
}

// The result has 18 places, or fewer when the magnitude would pass 63 bits: 123.456 fits 16 places
// as 1234560000000000000, while 17 would need about 1.2e19. Zero gives "0.00", but a non-zero
// value that rounds to nothing, such as 1e-20, is an error.
TEST(DecimalDoubleTest, FromDoubleKeepsAsManyPlacesAsFit) {
  struct Case {
    double x;
    const char* expected;
    int code;
  };
  const Case cases[] = {
      {1.5, "1.500000000000000000", 0},
      {-0.1, "-0.100000000000000000", 0},
      {0.0, "0.00", 0},
      {123.456, "123.4560000000000000", 0},
      {5e-19, "0.000000000000000001", 0},
      {1e-20, "null", -307},
      {9223372036854775808.0, "null", -307},
      {std::numeric_limits<double>::quiet_NaN(), "null", -307},
      {-std::numeric_limits<double>::infinity(), "null", -307},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ReportedCodes codes;
    // Starts as 0.00005, so the "0.00" expected after an error proves that the call itself wrote
    // the zero.
    DEC result = makeDec(false, 5, 5);
    EXPECT_EQ(text(shDecFromDouble(&result, c.x)), c.expected);
    EXPECT_EQ(codes.take(), c.code);
    if (c.code) {
      EXPECT_EQ(text(&result), "0.00");
    }
  }
  DEC result;
  // The float is really 0.100000001490116119... Doubles near 10^17 are 16 apart, so scaled by
  // 10^18 the nearest one is 100000001490116112, which explains the last digits.
  EXPECT_EQ(text(shDecFromFloat(&result, 0.1f)), "0.100000001490116112");
}

// Here the places are fixed and not lowered to make a value fit: 1e17 at two places needs a
// magnitude of 10^19, so it fails with -307. Zero ignores the places and gives "0.00", and 19
// places are refused with -313.
TEST(DecimalDoubleTest, FromDoubleAtGivenPlaces) {
  ReportedCodes codes;
  DEC result;
  EXPECT_EQ(text(shDecFromDoubleDigits(&result, 1.005, 2)), "1.00");  // 1.005 is 1.00499999...
  EXPECT_EQ(text(shDecFromDoubleDigits(&result, -2.5, 0)), "-3");
  EXPECT_EQ(text(shDecFromDoubleDigits(&result, 0.0, 4)), "0.00");
  EXPECT_EQ(text(shDecFromDoubleDigits(&result, 1e17, 2)), "null");
  EXPECT_EQ(codes.take(), -307);
  EXPECT_EQ(text(shDecFromDoubleDigits(&result, 1.0, 19)), "null");
  EXPECT_EQ(codes.take(), -313);
}

TEST(DecimalDoubleTest, ToDoubleGivesTheNearestDouble) {
  ReportedCodes codes;
  // The large value is 2^80 - 1, which has more bits than a double's 53, so the conversion has to
  // round it. The comparisons are exact, with no tolerance.
  DEC tenth = dec("0.1"), eighteenDigits = dec("0.123456789012345678"), large = dec("-1208925819614629174706175");
  double out = 1.0;
  EXPECT_EQ(*shDecToDouble(&out, &tenth), 0.1);
  EXPECT_EQ(*shDecToDouble(&out, &eighteenDigits), 0.123456789012345678);
  EXPECT_EQ(*shDecToDouble(&out, &large), -1208925819614629174706175.0);
  EXPECT_EQ(*shDecToDoubleRaw(&tenth), 0.1);
  float narrowed;
  EXPECT_EQ(*shDecToFloat(&narrowed, &tenth), 0.1f);
  EXPECT_EQ(codes.take(), 0);

  // With a missing operand the call still returns the destination, set to zero, so only the code
  // tells the failure. A missing destination gives null.
  EXPECT_EQ(shDecToDouble(&out, nullptr), &out);
  EXPECT_EQ(out, 0.0);
  EXPECT_EQ(codes.take(), -301);
  EXPECT_EQ(shDecToDouble(nullptr, &tenth), nullptr);
  EXPECT_EQ(codes.take(), -301);
}

// Rounding comes before the range check. "-0.4" becomes 0 and suits the unsigned types with -308,
// but "-0.5" becomes -1 and is out of their range, so -307 is reported instead. In the same way
// "-32768.5" becomes -32769 and leaves the short range.
TEST(DecimalIntegerTest, ToIntegersRoundHalfUpWithinRange) {
  struct Case {
    const char* value;
    int64_t shortValue, ushortValue, longValue, ulongValue;  // kOut for -307
    int shortCode, ushortCode, longCode, ulongCode;
  };
  // Lies outside the range of all four target types, so it cannot be confused with a converted
  // value.
  constexpr int64_t kOut = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {"2.5", 3, 3, 3, 3, -308, -308, -308, -308},
      {"-0.4", 0, 0, 0, 0, -308, -308, -308, -308},
      {"-0.5", -1, kOut, -1, kOut, -308, -307, -308, -307},
      {"-32768", -32768, kOut, -32768, kOut, 0, -307, 0, -307},
      {"-32768.5", kOut, kOut, -32769, kOut, -307, -307, -308, -307},
      {"32768", kOut, 32768, 32768, 32768, -307, 0, 0, 0},
      {"65535.4", kOut, 65535, 65535, 65535, -307, -308, -308, -308},
      {"65536", kOut, kOut, 65536, 65536, -307, -307, 0, 0},
      {"-2147483648", kOut, kOut, -2147483648LL, kOut, -307, -307, 0, -307},
      {"2147483648", kOut, kOut, kOut, 2147483648LL, -307, -307, -307, 0},
      {"4294967295", kOut, kOut, kOut, 4294967295LL, -307, -307, -307, 0},
      {"4294967296", kOut, kOut, kOut, kOut, -307, -307, -307, -307},
      {"1208925819614629174706175", kOut, kOut, kOut, kOut, -307, -307, -307, -307},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DEC value = dec(c.value);
    ReportedCodes codes;
    // The outputs start at 7 so that the zero stored on a range error can be told from an
    // untouched variable.
    int16_t s = 7;
    uint16_t us = 7;
    int32_t l = 7;
    uint32_t ul = 7;
    EXPECT_EQ(shDecToShort(&s, &value) ? int64_t{s} : kOut, c.shortValue);
    EXPECT_EQ(codes.take(), c.shortCode);
    EXPECT_EQ(shDecToUShort(&us, &value) ? int64_t{us} : kOut, c.ushortValue);
    EXPECT_EQ(codes.take(), c.ushortCode);
    EXPECT_EQ(shDecToLong(&l, &value) ? int64_t{l} : kOut, c.longValue);
    EXPECT_EQ(codes.take(), c.longCode);
    EXPECT_EQ(shDecToULong(&ul, &value) ? int64_t{ul} : kOut, c.ulongValue);
    EXPECT_EQ(codes.take(), c.ulongCode);
    if (c.shortValue == kOut) {
      EXPECT_EQ(s, 0);
    }
  }
}

// The limits matter most: -2147483648 has no positive counterpart in 32 bits, and 4294967295 would
// turn negative if it passed through a signed 32-bit type. Integer zero gives "0", unlike the
// "0.00" of a double.
TEST(DecimalIntegerTest, FromIntegersAtScaleZero) {
  DEC result;
  EXPECT_EQ(text(shDecFromShort(&result, -32768)), "-32768");
  EXPECT_EQ(text(shDecFromUShort(&result, 65535)), "65535");
  EXPECT_EQ(text(shDecFromLong(&result, std::numeric_limits<int32_t>::min())), "-2147483648");
  EXPECT_EQ(text(shDecFromULong(&result, 4294967295u)), "4294967295");
  EXPECT_EQ(text(shDecFromLong(&result, 0)), "0");
  ReportedCodes codes;
  EXPECT_EQ(shDecFromULong(nullptr, 1), nullptr);
  EXPECT_EQ(codes.take(), -301);
}

}  // namespace
