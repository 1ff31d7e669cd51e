// Conversions between DEC and doubles, floats and the 16- and 32-bit
// integers. Doubles become decimals with as many places as 63 bits hold;
// decimals become the nearest double; integers are reached by rounding half
// up, with range and lost-fraction codes.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "runtime/decimal/decimal_convert.h"
#include "runtime/decimal/decimal_core.h"

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kSmallestConvertible = 5e-19;  // rounds to 1 at 18 decimals

// Every power of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr u128 kExactDoubleLimit = u128{1} << 53;

double gRawDouble = 0.0;

// ⌊y + 0.5⌋ for 0 <= y < 2^63, without the rounding that adding 0.5 to a
// double can bring.
uint64_t roundHalfUp(double y) {
  double whole = std::floor(y);
  return static_cast<uint64_t>(whole) + (y - whole >= 0.5 ? 1 : 0);
}

// The nearest double: a single division when both parts are exact doubles,
// otherwise a correctly rounded read of the decimal text.
double nearestDouble(const DEC& value) {
  u128 magnitude = shDecMagnitude(value);
  if (magnitude < kExactDoubleLimit && value.scale <= kLargestExactPower) {
    double result = static_cast<double>(magnitude) / kExactPowersOfTen[value.scale];
    return shDecIsNegative(value) ? -result : result;
  }
  char text[DEC_TEXT_SIZE];
  shDecToText(text, &value);
  double result = 0.0;
  std::from_chars(text, text + std::strlen(text), result);
  return result;
}

// 0.0 with the code for a value that cannot be read.
double toDouble(const DEC* value) {
  if (int16_t code = shDecCheck(value)) {
    shDecReport(code);
    return 0.0;
  }
  return nearestDouble(*value);
}

template <typename T>
T* toInteger(T* out, const DEC* value) {
  if (!out) return shDecFail<T>(DEC_ERR_NULL);
  *out = 0;
  if (int16_t code = shDecCheck(value)) return shDecFail<T>(code);
  DEC rounded;
  if (shDecRescaleRound(&rounded, *value, 0)) return shDecFail<T>(DEC_ERR_RANGE);
  constexpr u128 kPositiveLimit = static_cast<u128>(std::numeric_limits<T>::max()) + 1;
  constexpr u128 kNegativeLimit = std::is_signed_v<T> ? kPositiveLimit : 0;
  u128 magnitude = shDecMagnitude(rounded);
  bool negative = shDecIsNegative(rounded);
  if (negative ? magnitude > kNegativeLimit : magnitude >= kPositiveLimit)
    return shDecFail<T>(DEC_ERR_RANGE);
  *out = negative ? static_cast<T>(-static_cast<int64_t>(magnitude)) : static_cast<T>(magnitude);
  if (shDecCompare(&rounded, value) != 0) shDecReport(DEC_ERR_DIGITS_LOST);
  return out;
}

DEC* fromInteger(DEC* result, int64_t v) {
  if (!result) return shDecFail<DEC>(DEC_ERR_NULL);
  *result = shDecMake(v < 0, 0, static_cast<u128>(v < 0 ? -v : v));
  return result;
}

}  // namespace

DEC* shDecFromDouble(DEC* result, double x) {
  if (!result) return shDecFail<DEC>(DEC_ERR_NULL);
  if (x == 0.0) return shDecZero(result);
  double a = std::fabs(x);
  if (!(a >= kSmallestConvertible) || a >= kTwoTo63) {
    shDecZero(result);
    return shDecFail<DEC>(DEC_ERR_RANGE);
  }
  int places = DEC_MAX_RESULT_SCALE;
  while (places > 0 && !(a * kExactPowersOfTen[places] < kTwoTo63)) --places;
  *result = shDecMake(x < 0, places, roundHalfUp(a * kExactPowersOfTen[places]));
  return result;
}

DEC* shDecFromDoubleDigits(DEC* result, double x, int16_t places) {
  if (!result) return shDecFail<DEC>(DEC_ERR_NULL);
  if (places < 0 || places > DEC_MAX_RESULT_SCALE) return shDecFail<DEC>(DEC_ERR_PLACES);
  if (x == 0.0) return shDecZero(result);
  double y = std::fabs(x) * kExactPowersOfTen[places];
  if (!(y < kTwoTo63)) {
    shDecZero(result);
    return shDecFail<DEC>(DEC_ERR_RANGE);
  }
  *result = shDecMake(x < 0, places, roundHalfUp(y));
  return result;
}

DEC* shDecFromFloat(DEC* result, float x) { return shDecFromDouble(result, x); }

double* shDecToDouble(double* out, const DEC* value) {
  if (!out) return shDecFail<double>(DEC_ERR_NULL);
  *out = toDouble(value);
  return out;
}

const double* shDecToDoubleRaw(const DEC* value) {
  gRawDouble = toDouble(value);
  return &gRawDouble;
}

float* shDecToFloat(float* out, const DEC* value) {
  if (!out) return shDecFail<float>(DEC_ERR_NULL);
  *out = static_cast<float>(toDouble(value));
  return out;
}

int16_t* shDecToShort(int16_t* out, const DEC* value) { return toInteger(out, value); }
uint16_t* shDecToUShort(uint16_t* out, const DEC* value) { return toInteger(out, value); }
int32_t* shDecToLong(int32_t* out, const DEC* value) { return toInteger(out, value); }
uint32_t* shDecToULong(uint32_t* out, const DEC* value) { return toInteger(out, value); }

DEC* shDecFromShort(DEC* result, int16_t v) { return fromInteger(result, v); }
DEC* shDecFromUShort(DEC* result, uint16_t v) { return fromInteger(result, v); }
DEC* shDecFromLong(DEC* result, int32_t v) { return fromInteger(result, v); }
DEC* shDecFromULong(DEC* result, uint32_t v) { return fromInteger(result, v); }
