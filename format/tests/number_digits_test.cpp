// The number formatter's digit records: the shortcut that reads the digits of
// a rounded double off its whole units must give the record of the full
// decimal conversion, and rounding a digit string carries as it should.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "format/number_digits.h"

namespace {

std::string describe(const DigitRecord& record) {
  return std::string(1, record.sign) + std::string(record.digits, static_cast<size_t>(record.count)) + "e" +
         std::to_string(record.decpt);
}

TEST(NumberDigitsTest, UnitsGiveTheDigitsOfTheirDouble) {
  std::mt19937_64 random(99);
  std::uniform_int_distribution<int> length(0, 14);
  std::uniform_int_distribution<int> places(0, 22);
  for (int i = 0; i < 200000; ++i) {
    const double limit = std::pow(10.0, length(random));
    const double units = std::floor(std::uniform_real_distribution<double>(-limit, limit)(random));
    const int p = places(random);
    DigitRecord shortcut;
    DigitRecord converted;
    fmtDigitsFromUnits(&shortcut, units, p);
    fmtDigitsFromDouble(&converted, units / std::pow(10.0, p));
    ASSERT_EQ(describe(shortcut), describe(converted)) << units << " / 10^" << p;
  }
}

TEST(NumberDigitsTest, RoundingCarriesIntoANewDigit) {
  DigitRecord record;
  fmtDigitsFromDouble(&record, 99.96);
  fmtRoundDigits(&record, 3);
  EXPECT_EQ(describe(record), " 1e3");
  fmtDigitsFromDouble(&record, 123.449);
  fmtRoundDigits(&record, 4);
  EXPECT_EQ(describe(record), " 1234e3");
  fmtRoundDigits(&record, 10);
  EXPECT_EQ(describe(record), " 1234e3");
}

}  // namespace
