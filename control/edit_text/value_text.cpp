// Stored values as edit text: the canonical texts that typed text is read
// back from, and values formatted with a column's edit format.
#include <cstdio>
#include <cstring>
#include <string>

#include "control/edit_text/edit_options.h"
#include "control/edit_text/item_text.h"
#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "expr/eval/attribute_eval.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// Turns stored values into the text an edit shows, by two paths that both return pool text.
// gfValueToEditText ignores the column and writes dates in a fixed layout, while gfRowFormatValue
// first looks for the column's own edit format and falls back to the control's defaults. Both
// branch on the data type into string, date and number handling, and share numberText and
// gfEditDateTimeText. gfEditStoredValue finds the stored value for a row and column. Apart from
// long strings, texts are built in stack buffers of kTextLength + 1 bytes.
constexpr int kTextLength = 255;

// The copy is allocated in the control's heap under its tag, so whoever receives it must free it
// with shPoolFree on that same heap.
char* pooledText(ReportObject* control, const char* text) { return shStrDup(control->heap, text, control->allocTag); }

bool inQueryMode(const ReportObject* control) { return (control->stateFlags & STATE_QUERY_MODE) != 0; }

bool isDateType(uint8_t type) {
  return type == DATATYPE_DATETIME || type == DATATYPE_DATE || type == DATATYPE_TIME;
}

bool isNumberType(uint8_t type) {
  return type == DATATYPE_NUMBER || type == DATATYPE_DECIMAL || type == DATATYPE_REAL || type == DATATYPE_LONG ||
         type == DATATYPE_ULONG;
}

// `value` of number type `type` under `format` into `out` (kTextLength + 1
// bytes); without a format, with 17 significant digits.
void numberText(char* out, const DisplayFormat* format, const void* value, uint8_t type) {
  double number = 0;
  switch (type) {
    case DATATYPE_DECIMAL:
      // With a format, decimals and reals go to their own formatters and return early, so a
      // decimal is not first squeezed through a double. Without one they join the other types in
      // `number`.
      if (format != nullptr) {
        fmtFormatDecimal(out, kTextLength, format, static_cast<const DEC*>(value), FMT_CHOICE_VALUE);
        return;
      }
      shDecToDouble(&number, static_cast<const DEC*>(value));
      break;
    case DATATYPE_REAL:
      if (format != nullptr) {
        fmtFormatReal(out, kTextLength, format, static_cast<const float*>(value), FMT_CHOICE_VALUE);
        return;
      }
      number = *static_cast<const float*>(value);
      break;
    case DATATYPE_LONG: number = *static_cast<const int32_t*>(value); break;
    case DATATYPE_ULONG: number = *static_cast<const uint32_t*>(value); break;
    default: number = *static_cast<const double*>(value); break;
  }
  if (format != nullptr) {
    fmtFormatDouble(out, kTextLength, format, number, FMT_CHOICE_VALUE);
  } else {
    // Seventeen significant digits are enough to read a double back unchanged. 2.5 prints as
    // "2.5", but 0.1 prints as "0.10000000000000001".
    std::snprintf(out, kTextLength + 1, "%.17g", number);
  }
}

const DisplayFormat* defaultFormatOf(const ReportObject* control, uint8_t type) {
  switch (type) {
    case DATATYPE_DATETIME: return control->defaultDateTimeFormat;
    case DATATYPE_DATE: return control->defaultDateFormat;
    case DATATYPE_TIME: return control->defaultTimeFormat;
    default: return control->defaultNumberFormat;
  }
}

// The edit format of an edit-style column, compiled for the current row;
// null for other styles and without one.
const DisplayFormat* editFormatOf(ReportObject* control, const ColumnObject* column) {
  if (column == nullptr || gfEditColumnStyleCode(control, column) != EDITSTYLE_EDIT) return nullptr;
  if (column->edit == nullptr || column->edit->format == nullptr) return nullptr;
  // The format is resolved with evalRow set to the table's current row. The old row is put back
  // afterwards, so an evaluation already under way for another row is not disturbed.
  const int32_t savedRow = control->evalRow;
  if (control->table != nullptr) control->evalRow = control->table->currentRow;
  const DisplayFormat* format = gfResolveFormatKeyword(control, column->edit->format);
  control->evalRow = savedRow;
  return format;
}

char* stringText(ReportObject* control, const char* text, const DisplayFormat* format) {
  if (format == nullptr) return pooledText(control, text);
  // The room is estimated from the lengths of the text and the format, plus 10. A text of 200
  // characters with a format of 60 needs 270, which is over 255, so it is written straight into a
  // pool block of 271 bytes instead of the stack buffer.
  const std::size_t needed = std::strlen(text) + std::strlen(reinterpret_cast<const char*>(format)) + 10;
  if (needed <= kTextLength) {
    char buffer[kTextLength + 1] = "";
    fmtFormatString(buffer, kTextLength, format, text, FMT_CHOICE_VALUE);
    return pooledText(control, buffer);
  }
  auto* out = static_cast<char*>(shPoolAlloc(control->heap, static_cast<uint32_t>(needed + 1), control->allocTag));
  // A failed allocation gives null, so callers must be ready for that as well as for an empty
  // text.
  if (out == nullptr) return nullptr;
  fmtFormatString(out, static_cast<int>(needed), format, text, FMT_CHOICE_VALUE);
  return out;
}

// An hour of kNoTimePart marks a value without a time, and midnight exactly counts the same. One
// microsecond past midnight is already a time part.
bool hasTimePart(const DateTimeValue& value) {
  if (value.hour == kNoTimePart) return false;
  return value.hour != 0 || value.minute != 0 || value.second != 0 || value.microseconds != 0;
}

// A datetime without an edit format: as a date without a time part, else
// under the default datetime format, the microseconds appended after the
// locale's time separator without their trailing zeros.
std::string plainDateTimeText(const ReportObject* control, const DateTimeValue& value) {
  char text[kTextLength + 1] = "";
  if (!hasTimePart(value)) {
    gfFormatDateTime(text, kTextLength, control->defaultDateFormat, &value, FMT_CHOICE_VALUE);
    return text;
  }
  gfFormatDateTime(text, kTextLength, control->defaultDateTimeFormat, &value, FMT_CHOICE_VALUE);
  fmtAppendTimeFraction(text, kTextLength, &value);
  return text;
}

char* dateText(ReportObject* control, const DateTimeValue& value, uint8_t type, const DisplayFormat* format,
               bool masked) {
  char text[kTextLength + 1] = "";
  const DisplayFormat* chosen = format != nullptr ? format : defaultFormatOf(control, type);
  // The order of these cases matters. An edit mask wins over every format, as does having no
  // format at all, and both give the canonical text. A datetime with only the default format may
  // drop its time or gain a fraction. What remains uses the chosen format as it is.
  if (masked || chosen == nullptr) {
    gfEditDateTimeText(text, sizeof text, value, type);
  } else if (format == nullptr && type == DATATYPE_DATETIME) {
    return pooledText(control, plainDateTimeText(control, value).c_str());
  } else {
    gfFormatDateTime(text, kTextLength, chosen, &value, FMT_CHOICE_VALUE);
  }
  return pooledText(control, text);
}

}  // namespace

// Years are stored from 1900 and months from 0, while days are stored as shown: year 99, month 11,
// day 31 gives "1999-12-31". A type other than date or time gets both parts, with the microseconds
// padded to six digits, so 500 becomes "000500".
void gfEditDateTimeText(char* out, std::size_t size, const DateTimeValue& value, uint8_t type) {
  const int year = value.year + 1900;
  const int month = value.month + 1;
  const auto micro = static_cast<long>(value.microseconds);
  if (type == DATATYPE_DATE) {
    std::snprintf(out, size, "%4.4d-%2.2d-%2.2d", year, month, value.day);
  } else if (type == DATATYPE_TIME) {
    std::snprintf(out, size, "%2.2d:%2.2d:%2.2d:%6.6ld", value.hour, value.minute, value.second, micro);
  } else {
    std::snprintf(out, size, "%4.4d-%2.2d-%2.2d %2.2d:%2.2d:%2.2d:%6.6ld", year, month, value.day, value.hour,
                  value.minute, value.second, micro);
  }
}

const void* gfEditStoredValue(ReportObject* control, int32_t row, int16_t column) {
  // The row and column limits are those of the table gfShareDataObject returns, which need not be
  // control->table. Rows count from 0 and columns from 1, and anything outside gives null, which
  // the text functions turn into "".
  TableRecord* table = gfShareDataObject(control);
  if (table == nullptr || row < 0 || row >= table->primary.count || column < 1 || column >= table->slotCount) {
    return nullptr;
  }
  void* value = rowSlot(table->primary.rows[row], column);
  return table->valueHook != 0 ? gfShareValueIn(control, column, table->valueHook, value) : value;
}

char* gfValueToEditText(ReportObject* control, const void* value, uint8_t type) {
  if (value == nullptr) return pooledText(control, "");
  // In query mode the value is read as characters whatever its type, so this test has to come
  // before the date and number cases. A type none of the cases handles, such as a blob, ends as an
  // empty text.
  if (inQueryMode(control) || type == DATATYPE_CHAR || type == DATATYPE_TIMESTAMP) {
    return pooledText(control, static_cast<const char*>(value));
  }
  char text[kTextLength + 1] = "";
  if (isDateType(type)) {
    gfEditDateTimeText(text, sizeof text, *static_cast<const DateTimeValue*>(value), type);
  } else if (isNumberType(type)) {
    numberText(text, control->defaultNumberFormat, value, type);
  }
  return pooledText(control, text);
}

char* gfRowFormatValue(ReportObject* control, const void* value, uint8_t type, ObjectRecord* object) {
  if (value == nullptr) return pooledText(control, "");
  const ColumnObject* column = objectAs<ColumnObject>(object);
  const DisplayFormat* format = editFormatOf(control, column);
  if (type == DATATYPE_CHAR || type == DATATYPE_TIMESTAMP) {
    return stringText(control, static_cast<const char*>(value), format);
  }
  if (isDateType(type)) {
    // editFormatOf gives null for an edit mask column, so the mask has to be asked for separately
    // or the value would fall through to the default format.
    const bool masked = column != nullptr && gfEditColumnStyleCode(control, column) == EDITSTYLE_EDITMASK;
    return dateText(control, *static_cast<const DateTimeValue*>(value), type, format, masked);
  }
  char text[kTextLength + 1] = "";
  if (isNumberType(type)) numberText(text, format != nullptr ? format : control->defaultNumberFormat, value, type);
  return pooledText(control, text);
}
