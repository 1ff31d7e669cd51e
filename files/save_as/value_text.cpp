// Value texts shared by the text-writing Save-As drivers.
#include "files/save_as/value_text.h"

#include <cstdio>
#include <cstring>

#include "format/locale.h"
#include "format/value_format.h"
#include "platform/kernel/profile.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr int kNumberTextLimit = 30;
constexpr int kDateTextLimit = 299;

// Appends the microseconds of `value`, when it has any, after the time
// separator of WIN.INI: six digits with their trailing zeros removed.
int appendMicroseconds(const DateTimeValue& value, char* out, int length) {
  if (value.microseconds == 0) return length;
  char separator[10] = {};
  GetProfileString("intl", "sTime", ":", separator, 10);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%6.6lu", static_cast<unsigned long>(value.microseconds % 1000000));
  std::size_t used = std::strlen(digits);
  while (used > 0 && digits[used - 1] == '0') digits[--used] = '\0';
  const int written =
      std::snprintf(out + length, static_cast<std::size_t>(EXPORT_VALUE_TEXT_SIZE - length), "%s%s", separator, digits);
  const int room = EXPORT_VALUE_TEXT_SIZE - 1 - length;
  return length + (written < room ? written : room);
}

}  // namespace

int gfExportValueText(const ExportWriter* writer, uint8_t kind, const void* value, char* out) {
  out[0] = '\0';
  switch (kind) {
    case EXPORT_NUMBER: {
      double number;
      std::memcpy(&number, value, sizeof number);
      fmtFormatDouble(out, kNumberTextLimit, writer->numberFormat, number, FMT_CHOICE_VALUE);
      return static_cast<int>(std::strlen(out));
    }
    case EXPORT_DECIMAL:
      fmtFormatDecimal(out, kNumberTextLimit, writer->numberFormat, static_cast<const DEC*>(value), FMT_CHOICE_VALUE);
      return static_cast<int>(std::strlen(out));
    case EXPORT_DATETIME:
    case EXPORT_DATE:
    case EXPORT_TIME: {
      DateTimeValue moment;
      std::memcpy(&moment, value, sizeof moment);
      const DisplayFormat* format = kind == EXPORT_DATETIME ? writer->dateTimeFormat
                                    : kind == EXPORT_DATE   ? writer->dateFormat
                                                            : writer->timeFormat;
      gfFormatDateTime(out, kDateTextLimit, format, &moment, FMT_CHOICE_VALUE);
      const int length = static_cast<int>(std::strlen(out));
      return kind == EXPORT_DATE ? length : appendMicroseconds(moment, out, length);
    }
    default:
      return -1;
  }
}

int gfExportNumericText(const ExportWriter* writer, uint8_t kind, const void* value, char* out) {
  char formatted[EXPORT_VALUE_TEXT_SIZE];
  if (value == nullptr && kind == EXPORT_DECIMAL) {
    std::strcpy(formatted, "0.0");
  } else {
    const double zero = 0.0;
    const uint8_t shownKind = value != nullptr ? kind : static_cast<uint8_t>(EXPORT_NUMBER);
    gfExportValueText(writer, shownKind, value != nullptr ? value : &zero, formatted);
  }
  fmtNormalizeNumberText(out, formatted);
  return static_cast<int>(std::strlen(out));
}
