// Number conversions with the run time's 32-bit limits.
#include "runtime/text/number_text.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool isWhiteSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

bool isDigit(char character) { return character >= '0' && character <= '9'; }

const char* skipWhiteSpace(const char* at) {
  while (isWhiteSpace(*at)) ++at;
  return at;
}

const char* skipDigits(const char* at) {
  while (isDigit(*at)) ++at;
  return at;
}

// The end of the decimal number at the start of `text` (after white space), or
// `text` itself when there is none.
const char* decimalNumberEnd(const char* text) {
  const char* at = skipWhiteSpace(text);
  if (*at == '+' || *at == '-') ++at;
  const char* integerEnd = skipDigits(at);
  const char* end = integerEnd;
  if (*end == '.') end = skipDigits(end + 1);
  if (end == at || (integerEnd == at && end == at + 1)) return text;
  if (*end == 'e' || *end == 'E') {
    const char* exponent = end + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (isDigit(*exponent)) end = skipDigits(exponent);
  }
  return end;
}

template <typename Value>
Value accumulateDigits(const char* at) {
  Value value = 0;
  for (; isDigit(*at); ++at) value = static_cast<Value>(value * 10u + static_cast<unsigned>(*at - '0'));
  return value;
}

// The decimal number in text..numberEnd, rounded as strtod rounds it.
// from_chars gives the same correctly rounded value without a copy of the
// text or a look at the locale; strtod is left for what it refuses (a value
// beyond the range, whose infinity or zero strtod alone returns).
double decimalValue(const char* text, const char* numberEnd) {
  const char* at = skipWhiteSpace(text);
  if (*at == '+') ++at;
  double value = 0;
  const auto [stop, error] = std::from_chars(at, numberEnd, value);
  if (error == std::errc{} && stop == numberEnd) return value;
  return std::strtod(std::string(text, numberEnd).c_str(), nullptr);
}

}  // namespace

int32_t shStrToL(const char* text, char** end, int radix) {
  long long value = std::strtoll(text, end, radix);
  if (value > INT32_MAX || value < INT32_MIN) {
    errno = ERANGE;
    return value > 0 ? INT32_MAX : INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

uint32_t shStrToUL(const char* text, char** end, int radix) {
  bool negative = *skipWhiteSpace(text) == '-';
  int savedErrno = errno;
  errno = 0;
  unsigned long long value = std::strtoull(text, end, radix);
  unsigned long long magnitude = negative ? 0 - value : value;
  if (errno == ERANGE || magnitude > UINT32_MAX) {
    errno = ERANGE;
    return UINT32_MAX;
  }
  errno = savedErrno;
  auto result = static_cast<uint32_t>(magnitude);
  return negative ? 0u - result : result;
}

double* shAtof(double* result, const char* text) { return shStrToD(result, text, nullptr); }

double* shStrToD(double* result, const char* text, char** end) {
  const char* numberEnd = decimalNumberEnd(text);
  if (end) *end = const_cast<char*>(numberEnd);
  *result = numberEnd == text ? 0.0 : decimalValue(text, numberEnd);
  return result;
}

int32_t shAtol(const char* text) {
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = *at == '-';
  if (*at == '+' || *at == '-') ++at;
  uint32_t magnitude = accumulateDigits<uint32_t>(at);
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

int shAtoi(const char* text) { return shAtol(text); }

uint16_t shDecimalToShort(const char* text) { return accumulateDigits<uint16_t>(skipWhiteSpace(text)); }

uint32_t shDecimalToLong(const char* text) { return accumulateDigits<uint32_t>(skipWhiteSpace(text)); }
