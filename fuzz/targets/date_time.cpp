// Date and time text from anywhere, parsed in each mode under each date
// order of WIN.INI: a parse that succeeds gives a value whose parts are in
// range, and one that fails leaves the value as it was.
#include <cstring>
#include <string>

#include "format/date_time.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/kernel/profile.h"

namespace {

bool partsInRange(const DateTimeValue& value) {
  const bool dateOk = value.year == kNoDatePart || (value.month <= 11 && value.day >= 1 && value.day <= 31);
  const bool timeOk = value.hour == kNoTimePart ||
                      (value.hour <= 23 && value.minute <= 59 && value.second <= 59 && value.microseconds < 1000000);
  return dateOk && timeOk;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const std::string text = fuzzText(data, size);
  const char order[] = {'0', '1', '2'};
  const char chosen[] = {order[size % 3], '\0'};
  WriteProfileString("intl", "iDate", chosen);
  for (int mode : {DT_PARSE_DATE_MIDNIGHT, DT_PARSE_DATETIME, DT_PARSE_DATE, DT_PARSE_TIME}) {
    DateTimeValue value{};
    value.day = 1;
    DateTimeValue before = value;
    if (gfParseDateTime(&value, text.c_str(), mode) == 0) {
      fuzzCheck(partsInRange(value), "a parsed value has its parts in range");
    } else {
      fuzzCheck(std::memcmp(&value, &before, sizeof value) == 0, "a failed parse leaves the value as it was");
    }
  }
  return 0;
}
