// Typed text to stored values.
#include "control/edit_convert.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluators.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/number_text.h"
#include "runtime/values/date_time_value.h"

namespace {

// A converted value before it is placed in the pool.
struct Converted {
  // Stays false unless `convert` accepts the text. Of the members below, just the one for the
  // column's type is stored; string columns use none of them, because their text is itself the
  // value.
  bool valid = false;
  double number = 0;
  float real = 0;
  int32_t longValue = 0;
  uint32_t ulongValue = 0;
  DateTimeValue moment{};
  DEC decimal{};
};

// The buffer is as long as the input plus its terminator, so the normalized form must not be
// longer than the text. The string is then cut at the first null byte.
std::string normalNumber(const char* text) {
  std::string normal(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(normal.data(), text);
  normal.resize(std::strlen(normal.c_str()));
  return normal;
}

// Whatever is neither a datetime nor a date is parsed as a time, so callers must pass one of the
// three moment types.
int parseMode(uint8_t type) {
  if (type == DATATYPE_DATETIME) return DT_PARSE_DATETIME;
  return type == DATATYPE_DATE ? DT_PARSE_DATE : DT_PARSE_TIME;
}

// The text in the column's type, or invalid when the type refuses it.
Converted convert(const TableColumn& column, const char* text) {
  Converted out;
  switch (column.type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP:
      // `length` counts the terminator: a length of 11 takes up to 10 characters. A length of 1 or
      // less means no limit.
      out.valid = column.length <= 1 || static_cast<int32_t>(std::strlen(text)) < column.length;
      return out;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      // Starts with the date and the time both marked absent, so a part the parser does not fill
      // in is not mistaken for a real one.
      out.moment = DateTimeValue{0, kNoDatePart, 0, 0, kNoTimePart, 0, 0, 0};
      out.valid = gfParseDateTime(&out.moment, text, parseMode(column.type)) == 0;
      return out;
    default:
      break;
  }
  if (fmtIsNumberText(text) == 0) return out;
  const std::string normal = normalNumber(text);
  // The double is read for every numeric type, since the integer cases below use it to check for
  // overflow.
  shAtof(&out.number, normal.c_str());
  switch (column.type) {
    case DATATYPE_NUMBER:
      out.valid = true;
      break;
    case DATATYPE_DECIMAL: {
      DEC read{};
      out.valid = CONVASCIITODECIMAL(&read, normal.c_str()) != nullptr;
      // Rounding to the column's scale happens before the comparison with the stored value, so
      // digits the column cannot keep do not count as a change.
      if (out.valid) shDecRound(&out.decimal, &read, static_cast<int16_t>(column.scale));
      break;
    }
    case DATATYPE_REAL:
      // The range is tested on the double: 1e39 is refused.
      out.valid = std::fabs(out.number) - FLT_EPSILON <= FLT_MAX;
      out.real = static_cast<float>(out.number);
      break;
    case DATATYPE_LONG: {
      errno = 0;
      const long read = std::strtol(normal.c_str(), nullptr, 10);
      // A result at either limit may be exact or cut off, and the double tells which: 2147483647
      // is accepted, while 2147483648 is clamped to the same number, differs from its double and
      // is refused. A fraction is dropped, so 12.7 gives 12.
      const bool saturated = read >= INT32_MAX || read <= INT32_MIN;
      out.longValue = static_cast<int32_t>(read < INT32_MIN ? INT32_MIN : read > INT32_MAX ? INT32_MAX : read);
      out.valid = !saturated || out.number == static_cast<double>(out.longValue);
      break;
    }
    case DATATYPE_ULONG: {
      const unsigned long long read = std::strtoull(normal.c_str(), nullptr, 10);
      out.ulongValue = static_cast<uint32_t>(read > UINT32_MAX ? UINT32_MAX : read);
      // `strtoull` accepts a minus sign and wraps the number around, so a leading minus is refused
      // outright. At the upper limit the double decides again: 4294967295 passes, 4294967296 does
      // not.
      out.valid = normal[0] != '-' && (out.ulongValue != UINT32_MAX || out.number == static_cast<double>(UINT32_MAX));
      break;
    }
    default:
      break;
  }
  return out;
}

// True when the column's validation rule holds for `text` in `row`.
bool passesRule(ReportObject* control, const TableColumn& column, char* text, int32_t row) {
  CompiledExpr* rule = column.validation;
  if (rule == nullptr) return true;
  // The text is reachable through the control only while the rule runs. The pointer is cleared
  // afterwards because the caller may free the text next.
  control->pendingValidationText = text;
  int16_t result;
  if (rule->tree != nullptr) {
    const EvalContext context{control, row, control->table};
    result = gfEvalBooleanNode(rule->tree, &context);
  } else {
    result = gfEvalBoolean(control, rule);
  }
  control->pendingValidationText = nullptr;
  // Only a result of 1 passes; any other result refuses the text.
  return result == 1;
}

// Compares the parts the column type uses, so a date column ignores differences in the time and a
// time column those in the date.
bool sameMoment(uint8_t type, const DateTimeValue& a, const DateTimeValue& b) {
  const bool date = a.year == b.year && a.month == b.month && a.day == b.day;
  const bool time =
      a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.microseconds == b.microseconds;
  if (type == DATATYPE_DATE) return date;
  if (type == DATATYPE_TIME) return time;
  return date && time;
}

// True when `stored` (non-null) holds what `converted` does.
bool equalsStored(const TableColumn& column, const Converted& converted, const char* text, const void* stored) {
  switch (column.type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP:
      return std::strcmp(static_cast<const char*>(stored), text) == 0;
    case DATATYPE_NUMBER:
      // A comparison of bytes, not of numbers: 0.0 and -0.0 count as different.
      return std::memcmp(stored, &converted.number, sizeof(double)) == 0;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: {
      DateTimeValue moment;
      std::memcpy(&moment, stored, sizeof moment);
      return sameMoment(column.type, moment, converted.moment);
    }
    case DATATYPE_DECIMAL:
      return shDecCompare(static_cast<const DEC*>(stored), &converted.decimal) == 0;
    case DATATYPE_REAL:
      return std::memcmp(stored, &converted.real, sizeof(float)) == 0;
    case DATATYPE_LONG:
      return std::memcmp(stored, &converted.longValue, sizeof(int32_t)) == 0;
    case DATATYPE_ULONG:
      return std::memcmp(stored, &converted.ulongValue, sizeof(uint32_t)) == 0;
    default:
      return false;
  }
}

// Gives null, with nothing copied, when the pool has no room. Otherwise the piece belongs to
// whoever receives it.
void* pooled(ReportObject* control, const void* bytes, std::size_t size) {
  void* piece = shPoolAlloc(control->heap, static_cast<uint32_t>(size), control->allocTag);
  if (piece != nullptr) std::memcpy(piece, bytes, size);
  return piece;
}

// The converted value as a new pool piece of the column's type.
void* newValue(ReportObject* control, const TableColumn& column, const Converted& converted) {
  switch (column.type) {
    case DATATYPE_NUMBER:
      return pooled(control, &converted.number, sizeof converted.number);
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      return pooled(control, &converted.moment, sizeof converted.moment);
    case DATATYPE_DECIMAL:
      return pooled(control, &converted.decimal, sizeof converted.decimal);
    case DATATYPE_REAL:
      return pooled(control, &converted.real, sizeof converted.real);
    case DATATYPE_LONG:
      return pooled(control, &converted.longValue, sizeof converted.longValue);
    case DATATYPE_ULONG:
      return pooled(control, &converted.ulongValue, sizeof converted.ulongValue);
    // String types end here too, but the caller hands their text back before asking for a new
    // value.
    default:
      return nullptr;
  }
}

}  // namespace

// The order matters: the rule runs only on text that already fits the column's type, and the
// comparison comes last, so a text equal to the stored value is still refused when the rule fails.
void* gfEditConvertText(ReportObject* control, char* text, int32_t row, int16_t column, int16_t /*slot*/,
                        int16_t* ok) {
  *ok = 1;
  if (text == nullptr) return nullptr;
  TableRecord* table = control->table;
  const TableColumn& entry = table->columns[column];
  const Converted converted = convert(entry, text);
  if (!converted.valid || !passesRule(control, entry, text, row)) {
    *ok = 0;
    shPoolFree(control->heap, text);
    return nullptr;
  }
  // A row outside the primary rows has no stored value, and neither has a null cell. In both cases
  // a text that converts counts as a change.
  const void* stored = row >= 0 && row < table->primary.count ? rowSlot(table->primary.rows[row], column) : nullptr;
  if (stored != nullptr && equalsStored(entry, converted, text, stored)) {
    shPoolFree(control->heap, text);
    return nullptr;
  }
  // The text itself becomes the value and passes to the caller, so this path must not free it.
  if (entry.type == DATATYPE_CHAR || entry.type == DATATYPE_TIMESTAMP) return text;
  void* value = newValue(control, entry, converted);
  shPoolFree(control->heap, text);
  return value;
}
