// Decimal text: CONVASCIITODECIMAL reads the engine's decimal notation into
// a DEC, keeping as many digits as 63 bits and 18 decimals allow and
// rounding the first one that does not fit; shDecToText writes a DEC back
// with every decimal of its scale.
#include <algorithm>
#include <cstring>

#include "runtime/decimal/decimal_convert.h"
#include "runtime/decimal/decimal_core.h"

namespace {

constexpr uint64_t kMagnitudeLimit = uint64_t{1} << 63;
constexpr int kExponentLimit = 32767;  // the exponent is a 16-bit number

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentMark(char c) { return c == 'e' || c == 'E'; }

// An optional sign and digits only, up to end; beyond 16 bits it saturates
// (such a value is out of range or vanishes either way).
bool readExponent(const char* p, const char* end, int* exponent) {
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  int value = 0;
  for (; p < end; ++p) {
    if (!isDigit(*p)) return false;
    value = std::min(value * 10 + (*p - '0'), kExponentLimit);
  }
  *exponent = negative ? -value : value;
  return true;
}

// Digits, commas and at most one point.
bool isMantissa(const char* p, const char* end) {
  int points = 0;
  for (; p < end; ++p) {
    if (*p == '.') ++points;
    else if (!isDigit(*p) && *p != ',') return false;
  }
  return points <= 1;
}

int integerDigitsFrom(const char* p, const char* end) {
  int count = 0;
  for (; p < end && *p != '.'; ++p) count += isDigit(*p) ? 1 : 0;
  return count;
}

struct Mantissa {
  uint64_t magnitude = 0;  // may reach 2^63 when the last rounding carries
  int fractionDigits = 0;
  int skippedIntegerDigits = 0;
  bool digitsLost = false;
};

// Accumulates digits while the magnitude stays below 2^63 and the decimals
// (after the exponent) within 18; the first digit that does not fit rounds
// the rest away. Returns false when integer digits remain that the
// exponent does not bring behind the point (-307).
bool readMantissa(const char* p, const char* end, int exponent, Mantissa* m) {
  bool fraction = false;
  for (; p < end; ++p) {
    if (*p == ',') continue;
    if (*p == '.') {
      fraction = true;
      continue;
    }
    int digit = *p - '0';
    bool room = m->magnitude <= (kMagnitudeLimit - 1 - digit) / 10;
    if (room && (!fraction || m->fractionDigits - exponent <= DEC_MAX_RESULT_SCALE - 1)) {
      m->magnitude = m->magnitude * 10 + digit;
      if (fraction) ++m->fractionDigits;
      continue;
    }
    if (digit >= 5) ++m->magnitude;
    m->digitsLost = true;
    if (!fraction) {
      m->skippedIntegerDigits = integerDigitsFrom(p, end);
      return m->skippedIntegerDigits + exponent < 1;
    }
    return true;
  }
  return true;
}

// magnitude / 10^k rounded half up.
uint64_t dropDigits(uint64_t magnitude, int k) {
  if (k >= 20) return 0;  // 2^64 < 10^20 / 2
  uint64_t divisor = 1;
  for (int i = 0; i < k; ++i) divisor *= 10;
  uint64_t quotient = magnitude / divisor;
  return quotient + (magnitude - quotient * divisor >= divisor - (magnitude - quotient * divisor));
}

// Brings the digits read to a scale within 0..18 and a magnitude below 2^63.
DEC* finishText(DEC* result, bool negative, Mantissa m, int exponent) {
  int scale = m.fractionDigits - m.skippedIntegerDigits - exponent;
  uint64_t magnitude = m.magnitude;
  if (scale > DEC_MAX_RESULT_SCALE) {
    bool wasNonZero = magnitude != 0;
    magnitude = dropDigits(magnitude, scale - DEC_MAX_RESULT_SCALE);
    scale = DEC_MAX_RESULT_SCALE;
    m.digitsLost = true;
    if (wasNonZero && magnitude == 0) {
      *result = shDecMake(false, scale, 0);
      shDecReport(DEC_ERR_RANGE);
      return result;
    }
  }
  if (scale < 0) {
    for (; scale < 0; ++scale) {
      if (magnitude > (kMagnitudeLimit - 1) / 10) return shDecFail(DEC_ERR_RANGE);
      magnitude *= 10;
    }
  }
  if (magnitude >= kMagnitudeLimit) {
    // A rounding carried to exactly 2^63 (its last digit is 8, so rounding
    // it once more is exact): one decimal less.
    if (scale == 0) return shDecFail(DEC_ERR_RANGE);
    magnitude = dropDigits(magnitude, 1);
    --scale;
  }
  *result = shDecMake(negative, scale, magnitude);
  if (m.digitsLost) shDecReport(DEC_ERR_DIGITS_LOST);
  return result;
}

// Digits of the magnitude, least significant first; returns their count.
int magnitudeDigits(u128 magnitude, char* digits) {
  constexpr uint64_t kTenTo19 = 10000000000000000000u;
  bool small = magnitude < kTenTo19;
  uint64_t low = small ? static_cast<uint64_t>(magnitude) : static_cast<uint64_t>(magnitude % kTenTo19);
  uint64_t high = small ? 0 : static_cast<uint64_t>(magnitude / kTenTo19);
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + low % 10);
    low /= 10;
  } while (low != 0);
  if (high == 0) return count;
  while (count < 19) digits[count++] = '0';
  for (; high != 0; high /= 10) digits[count++] = static_cast<char>('0' + high % 10);
  return count;
}

}  // namespace

DEC* CONVASCIITODECIMAL(DEC* result, const char* text) {
  if (!text || !*text) return shDecFail(DEC_ERR_TEXT);
  if (!result) return shDecFail(DEC_ERR_NULL);
  const char* begin = text;
  const char* end = text + std::strlen(text);
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  bool negative = false;
  for (; begin < end && (*begin == '+' || *begin == '-'); ++begin) negative |= *begin == '-';
  while (begin < end && *begin == '0') ++begin;

  const char* mantissaEnd = std::find_if(begin, end, isExponentMark);
  int exponent = 0;
  if (mantissaEnd < end && !readExponent(mantissaEnd + 1, end, &exponent))
    return shDecFail(DEC_ERR_CHARACTER);
  if (!isMantissa(begin, mantissaEnd)) return shDecFail(DEC_ERR_CHARACTER);
  if (begin == mantissaEnd) {
    *result = shDecMake(false, 0, 0);
    return result;
  }
  Mantissa mantissa;
  if (!readMantissa(begin, mantissaEnd, exponent, &mantissa)) return shDecFail(DEC_ERR_RANGE);
  return finishText(result, negative, mantissa, exponent);
}

char* shDecToText(char* buffer, const DEC* value) {
  if (!buffer) return shDecFail<char>(DEC_ERR_TEXT);
  if (int16_t code = shDecCheck(value)) {
    std::strcpy(buffer, "(null)");
    return shDecFail<char>(code);
  }
  char digits[DEC_TEXT_SIZE];
  int count = magnitudeDigits(shDecMagnitude(*value), digits);
  int scale = value->scale;
  while (count <= scale) digits[count++] = '0';
  char* out = buffer;
  if (shDecIsNegative(*value)) *out++ = '-';
  for (int i = count - 1; i >= 0; --i) {
    *out++ = digits[i];
    if (i == scale && scale > 0) *out++ = '.';
  }
  *out = '\0';
  return buffer;
}
