// Digit records of doubles, reals and decimals, and the roundings of the
// number formatter.
#include "format/number_digits.h"

#include <charconv>
#include <cfloat>
#include <cmath>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// Beyond these magnitudes a double or float holds no fraction, so rounding at
// any number of places leaves it as it is.
constexpr double DOUBLE_INTEGRAL = 4503599627370496.0;  // 2^52
constexpr float REAL_INTEGRAL = 8388608.0f;              // 2^23

constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int EXACT_POWER_COUNT = sizeof EXACT_POWERS_OF_TEN / sizeof EXACT_POWERS_OF_TEN[0];

double powerOfTen(int n) { return n < EXACT_POWER_COUNT ? EXACT_POWERS_OF_TEN[n] : std::pow(10.0, n); }

float realPowerOfTen(int n) {
  float power = 1.0f;
  for (int i = 0; i < n && power < FLT_MAX; ++i) power *= 10.0f;
  return power;
}

void removeTrailingZeros(DigitRecord* record) {
  while (record->count > 1 && record->digits[record->count - 1] == '0') --record->count;
}

void setZero(DigitRecord* record) {
  record->decpt = 0;
  record->count = 1;
  record->digits[0] = '0';
}

// Fills the record from a correctly rounded conversion of a positive, finite
// `magnitude` to `significant` digits, trailing zeros removed. A full-length
// result whose last two digits are one of the `noise` endings is conversion
// noise and is rounded one digit shorter.
template <size_t N>
void convertMagnitude(DigitRecord* record, double magnitude, int significant, const char* const (&noise)[N]) {
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, significant - 1);
  record->count = 0;
  const char* p = text;
  for (; p < written.ptr && *p != 'e'; ++p) {
    if (*p != '.') record->digits[record->count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
  record->decpt = static_cast<int16_t>(exponent + 1);
  removeTrailingZeros(record);
  if (record->count != significant) return;
  const char* last = record->digits + record->count - 2;
  for (const char* ending : noise) {
    if (last[0] == ending[0] && last[1] == ending[1]) {
      fmtRoundDigits(record, significant - 1);
      return;
    }
  }
}

}  // namespace

bool fmtRoundDoubleUnits(double value, int places, double* units) {
  const double x = value * powerOfTen(places);
  if (!(std::fabs(x) < DOUBLE_INTEGRAL)) return false;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(x) + 0.5, &exponent);
  *units = std::copysign(std::floor(std::ldexp(mantissa + 1e-16, exponent)), x);
  return true;
}

float fmtRoundRealPlaces(float value, int places) {
  const float scale = realPowerOfTen(places);
  const float x = value * scale;
  if (!(std::fabs(x) < REAL_INTEGRAL)) return value;
  int exponent = 0;
  const float mantissa = std::frexp(std::fabs(x) + 0.5f, &exponent);
  const float rounded = std::floor(std::ldexp(mantissa + 1e-7f, exponent));
  return std::copysign(rounded, x) / scale;
}

void fmtDigitsFromDouble(DigitRecord* record, double value) {
  static const char* const NOISE[] = {"99", "01"};
  record->sign = value < 0 ? '-' : ' ';
  const double magnitude = std::fabs(value);
  if (!(magnitude > 0)) return setZero(record);
  convertMagnitude(record, std::isinf(magnitude) ? DBL_MAX : magnitude, 16, NOISE);
}

void fmtDigitsFromUnits(DigitRecord* record, double units, int places) {
  // Below 10^14, and with an exact power of ten, the nearest double to
  // units / 10^places converts to 16 digits that are units' own digits within
  // one unit of the 16th, and the 99/01 rule takes those back to units'
  // digits: they can be read off directly.
  if (!(std::fabs(units) < 1e14) || places >= EXACT_POWER_COUNT) {
    fmtDigitsFromDouble(record, units / powerOfTen(places));
    return;
  }
  record->sign = units < 0 ? '-' : ' ';
  uint64_t whole = static_cast<uint64_t>(std::fabs(units));
  if (whole == 0) {
    setZero(record);
    return;
  }
  char reversed[20];
  int length = 0;
  for (; whole > 0; whole /= 10) reversed[length++] = static_cast<char>('0' + whole % 10);
  for (int i = 0; i < length; ++i) record->digits[i] = reversed[length - 1 - i];
  record->count = length;
  record->decpt = static_cast<int16_t>(length - places);
  removeTrailingZeros(record);
}

void fmtDigitsFromReal(DigitRecord* record, float value) {
  static const char* const NOISE[] = {"99", "01", "98", "02"};
  record->sign = value < 0 ? '-' : ' ';
  const float magnitude = std::fabs(value);
  if (!(magnitude > 0)) return setZero(record);
  convertMagnitude(record, std::isinf(magnitude) ? FLT_MAX : magnitude, 8, NOISE);
}

void fmtDigitsFromDecimal(DigitRecord* record, const DEC* value) {
  static_assert(DigitRecord::CAPACITY >= DEC_TEXT_SIZE, "every digit of a decimal's text fits the record");
  record->sign = shDecSign(value) < 0 ? '-' : ' ';
  char text[DEC_TEXT_SIZE];
  shDecToText(text, value);
  const char* p = text;
  while (*p == '-' || *p == ' ' || *p == '0') ++p;
  record->count = 0;
  record->decpt = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    record->digits[record->count++] = *p;
    ++record->decpt;
  }
  if (*p == '.') {
    ++p;
    if (record->count == 0) {
      for (; *p == '0'; ++p) --record->decpt;
    }
    for (; *p >= '0' && *p <= '9' && record->count < DigitRecord::CAPACITY; ++p) record->digits[record->count++] = *p;
  }
  if (record->count == 0) setZero(record);
}

void fmtRoundDigits(DigitRecord* record, int n) {
  if (n >= record->count) {
    removeTrailingZeros(record);
    return;
  }
  const bool roundUp = record->digits[n] >= '5';
  record->count = n;
  if (roundUp) {
    int i = n - 1;
    for (; i >= 0 && record->digits[i] == '9'; --i) record->digits[i] = '0';
    if (i >= 0) {
      ++record->digits[i];
    } else {
      record->digits[0] = '1';
      record->count = 1;
      ++record->decpt;
    }
  }
  removeTrailingZeros(record);
}
