// Display formats from anywhere (the first byte picks the family): the text
// compiles or is refused with a result that has a message, and a compiled
// format shows a table of values of its family in every section, always
// inside the output buffer and NUL-terminated.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "format/date_time.h"
#include "format/display_format.h"
#include "format/locale.h"
#include "format/value_format.h"
#include "fuzz/support/fuzz_support.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

constexpr int kOutputSize = 48;
constexpr char kCanary = '\x7f';

// Runs `show` into a buffer of kOutputSize bytes (a limit of one less: the
// formatters write their NUL after the limit) with a guard band behind it;
// the text must end inside the buffer and the guard stay untouched.
template <typename Show>
void expectContained(Show show) {
  char out[kOutputSize + 16];
  std::memset(out, kCanary, sizeof out);
  show(out, kOutputSize - 1);
  if (std::memchr(out, '\0', kOutputSize) == nullptr) {
    std::fprintf(stderr, "output: %.*s\n", kOutputSize, out);
    fuzzCheck(false, "the text ends inside the output buffer");
  }
  for (size_t i = kOutputSize; i < sizeof out; ++i) fuzzCheck(out[i] == kCanary, "nothing is written past the size");
}

void showNumbers(const DisplayFormat* format) {
  for (double value : {0.0, -0.0, 1.0, -1.5, 0.005, 123456789.125, -9.99e15, 1e300, -1e-300}) {
    for (int choice = 0; choice <= 4; ++choice) {
      expectContained([&](char* out, int size) { fmtFormatDouble(out, size, format, value, choice); });
    }
  }
  for (const char* text : {"0", "-12.345", "99999999999999999.99", "0.000000000000000001"}) {
    DEC value{};
    if (CONVASCIITODECIMAL(&value, text) == nullptr) continue;
    expectContained([&](char* out, int size) { fmtFormatDecimal(out, size, format, &value, 0); });
  }
}

void showDates(const DisplayFormat* format) {
  std::vector<DateTimeValue> values(4);
  fmtMakeDateTime(&values[0], 2001, 2, 3, 4, 5, 6, 7);
  fmtMakeDateTime(&values[1], 1900, 1, 1, 0, 0, 0, 0);
  fmtMakeDateTime(&values[2], 9999, 12, 31, 23, 59, 59, 999999);
  values[3].year = kNoDatePart;
  values[3].hour = kNoTimePart;
  for (const DateTimeValue& value : values) {
    for (int choice = 0; choice <= 2; ++choice) {
      expectContained([&](char* out, int size) { gfFormatDateTime(out, size, format, &value, choice); });
    }
  }
}

void showStrings(const DisplayFormat* format) {
  for (const char* text : {"", "a", "hello world", "0123456789012345678901234567890123456789012345678901234567890"}) {
    for (int choice = 0; choice <= 2; ++choice) {
      expectContained([&](char* out, int size) { fmtFormatString(out, size, format, text, choice); });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine("[intl]\r\nsShortDate=M/d/yy\r\nsLongDate=dddd, MMMM dd, yyyy\r\nsCurrency=$\r\n");
  fmtLoadLocale();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text = fuzzText(data + 1, size - 1);
  std::vector<DisplayFormat> code(512);
  const uint32_t capacity = static_cast<uint32_t>(code.size());
  int result;
  switch (data[0] % 3) {
    case 0:
      result = gfCompileNumberFormat(code.data(), text.c_str(), capacity);
      if (result == FMT_VALID) showNumbers(code.data());
      break;
    case 1:
      result = gfCompileDateTimeFormat(code.data(), text.c_str(), capacity);
      if (result == FMT_VALID) showDates(code.data());
      break;
    default:
      result = fmtCompileStringFormat(code.data(), text.c_str(), capacity);
      if (result == FMT_VALID) showStrings(code.data());
      break;
  }
  char message[FMT_ERROR_TEXT_SIZE];
  fmtFormatErrorText(message, result);
  fuzzCheck(message[0] != '\0', "every compile result has a message");
  return 0;
}
