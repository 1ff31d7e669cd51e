// Stored values as display text, for keys made from values.
#include "format/row_format_value.h"

#include <cstdio>

#include "format/value_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// Produces the display text of one stored number, date-time or time as a newly allocated string.
// The entry point takes the caller's format, or else the report's default for the type, and writes
// through the matching formatter into a fixed stack buffer. With no format at all it falls back to
// a full-precision text. The finished buffer is then copied into the report's pool.
constexpr int kTextLength = 90;

const DisplayFormat* defaultFormat(const ReportObject* report, uint8_t type) {
  switch (type) {
    case DATATYPE_NUMBER: return report->defaultNumberFormat;
    case DATATYPE_DATETIME: return report->defaultDateTimeFormat;
    case DATATYPE_TIME: return report->defaultTimeFormat;
    default: return nullptr;
  }
}

void fullText(char* text, const void* value, uint8_t type) {
  if (type == DATATYPE_NUMBER) {
    // Seventeen significant digits keep two different finite doubles apart: 0.1 becomes
    // 0.10000000000000001.
    std::snprintf(text, kTextLength + 1, "%.17g", *static_cast<const double*>(value));
    return;
  }
  const auto* when = static_cast<const DateTimeValue*>(value);
  // The year is stored from 1900 and the month from 0, so 126 and 11 print as 2026-12.
  std::snprintf(text, kTextLength + 1, "%04d-%02u-%02u %02u:%02u:%02u.%06u", when->year + 1900, when->month + 1u,
                when->day, when->hour, when->minute, when->second, when->microseconds);
}

}  // namespace

char* gfRowFormatValue(ReportObject* report, const void* value, uint8_t type, const DisplayFormat* format) {
  char text[kTextLength + 1] = "";
  // An unknown type must not reach the last branch, which would read the value as a DateTimeValue.
  const bool known = type == DATATYPE_NUMBER || type == DATATYPE_DATETIME || type == DATATYPE_TIME;
  if (format == nullptr) format = defaultFormat(report, type);
  if (!known || value == nullptr) {
    text[0] = '\0';
  } else if (format == nullptr) {
    fullText(text, value, type);
  } else if (type == DATATYPE_NUMBER) {
    fmtFormatDouble(text, kTextLength, format, *static_cast<const double*>(value), FMT_CHOICE_VALUE);
  } else {
    gfFormatDateTime(text, kTextLength, format, static_cast<const DateTimeValue*>(value), FMT_CHOICE_VALUE);
  }
  return shStrDup(report->heap, text, report->allocTag);
}
