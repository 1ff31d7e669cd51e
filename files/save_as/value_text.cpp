// Value texts shared by the text-writing Save-As drivers.
#include "files/save_as/value_text.h"

#include <cstring>

#include "format/locale.h"
#include "format/value_format.h"
#include "runtime/decimal/decimal.h"
#include "runtime/values/date_time_value.h"

namespace {

// Turns one value into display text for the Save-As drivers, using the formats held by the writer.
// gfExportValueText picks the formatter by kind and follows the locale. gfExportNumericText calls
// it for numbers and decimals, substitutes a zero for null, and then normalizes the result for
// formats that need a fixed decimal point.
constexpr int kNumberTextLimit = 30;
// Leaves about 20 of the 320 bytes free for the fraction appended after a time.
constexpr int kDateTextLimit = 299;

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
    case EXPORT_DECIMAL: {
      const auto* decimal = static_cast<const DEC*>(value);
      fmtFormatDecimal(out, kNumberTextLimit, writer->numberFormat, decimal, FMT_CHOICE_VALUE);
      // "[GENERAL]" shows every decimal with the digits of its scale but a
      // zero as a bare 0; a column of 1.50 and 0.00 keeps its look.
      const int16_t scale = shDecScale(decimal);
      const char separator = fmtLocale().decimalSeparator;
      // With scale 2 and ',' a bare "0" becomes "0,00", the NUL landing at index 4. The scale
      // bound keeps that index below 30, and a NUL separator would cut the text short.
      if (shDecSign(decimal) == 0 && scale > 0 && scale < kNumberTextLimit - 2 && separator != '\0' &&
          std::strcmp(out, "0") == 0) {
        out[1] = separator;
        std::memset(out + 2, '0', static_cast<std::size_t>(scale));
        out[2 + scale] = '\0';
      }
      return static_cast<int>(std::strlen(out));
    }
    case EXPORT_DATETIME:
    case EXPORT_DATE:
    case EXPORT_TIME: {
      DateTimeValue moment;
      std::memcpy(&moment, value, sizeof moment);
      const DisplayFormat* format = kind == EXPORT_DATETIME ? writer->dateTimeFormat
                                    : kind == EXPORT_DATE   ? writer->dateFormat
                                                            : writer->timeFormat;
      gfFormatDateTime(out, kDateTextLimit, format, &moment, FMT_CHOICE_VALUE);
      // A date returns here so that no time fraction is appended to it.
      if (kind == EXPORT_DATE) return static_cast<int>(std::strlen(out));
      return fmtAppendTimeFraction(out, EXPORT_VALUE_TEXT_SIZE - 1, &moment);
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
