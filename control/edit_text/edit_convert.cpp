// Typed text to stored values.
#include "control/edit_text/edit_convert.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "composite/code_table.h"
#include "control/edit_text/edit_options.h"
#include "control/edit_text/item_error.h"
#include "control/edit_text/item_text.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluators.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/number_text.h"
#include "runtime/values/date_time_value.h"

namespace {

// A converted value before it is placed in the pool; `valid` tells whether
// the column's type takes the text. The value is filled either way, for a
// host that accepts a failed text anyway.
struct Converted {
  bool valid = false;
  double number = 0;
  float real = 0;
  int32_t longValue = 0;
  uint32_t ulongValue = 0;
  DateTimeValue moment{};
  DEC decimal{};
};

std::string normalNumber(const char* text) {
  std::string normal(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(normal.data(), text);
  normal.resize(std::strlen(normal.c_str()));
  return normal;
}

int parseMode(uint8_t type) {
  if (type == DATATYPE_DATETIME) return DT_PARSE_DATETIME;
  return type == DATATYPE_DATE ? DT_PARSE_DATE : DT_PARSE_TIME;
}

// Long and unsigned long texts take the whole part of the number they read
// as, so that an exponent counts ("1e3" is 1000, where reading the digits
// alone would give 1); a number outside the type's range is refused rather
// than cut to it, and so is a negative one for unsigned long, which would
// wrap round to a large value.
void convertLong(Converted* out) {
  const double whole = std::trunc(out->number);
  const bool fits = whole >= static_cast<double>(INT32_MIN) && whole <= static_cast<double>(INT32_MAX);
  out->valid = out->valid && fits;
  out->longValue = fits ? static_cast<int32_t>(whole) : 0;
}

void convertUnsigned(Converted* out) {
  const double whole = std::trunc(out->number);
  const bool fits = !(out->number < 0) && whole <= static_cast<double>(UINT32_MAX);
  out->valid = out->valid && fits;
  out->ulongValue = fits ? static_cast<uint32_t>(whole) : 0;
}

// The text in the column's type.
Converted convert(const TableColumn& column, const char* text) {
  Converted out;
  switch (column.type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP:
      out.valid = column.length <= 1 || static_cast<int32_t>(std::strlen(text)) < column.length;
      return out;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      out.moment = DateTimeValue{0, kNoDatePart, 0, 0, kNoTimePart, 0, 0, 0};
      out.valid = gfParseDateTime(&out.moment, text, parseMode(column.type)) == 0;
      return out;
    case DATATYPE_NUMBER:
    case DATATYPE_DECIMAL:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG:
      break;
    default:
      out.valid = true;
      return out;
  }
  out.valid = fmtIsGroupedNumberText(text) != 0;
  const std::string normal = normalNumber(text);
  shAtof(&out.number, normal.c_str());
  switch (column.type) {
    case DATATYPE_DECIMAL: {
      DEC read{};
      const bool readable = CONVASCIITODECIMAL(&read, normal.c_str()) != nullptr;
      out.valid = out.valid && readable;
      if (readable) shDecRound(&out.decimal, &read, static_cast<int16_t>(column.scale));
      break;
    }
    case DATATYPE_REAL: {
      const bool fits = std::fabs(out.number) - FLT_EPSILON <= FLT_MAX;
      out.valid = out.valid && fits;
      out.real = static_cast<float>(fits ? out.number : std::copysign(static_cast<double>(FLT_MAX), out.number));
      break;
    }
    case DATATYPE_LONG: convertLong(&out); break;
    case DATATYPE_ULONG: convertUnsigned(&out); break;
    default: break;
  }
  return out;
}

// The bytes of the converted value in the column's form: the text itself
// for strings, null for the types typed text never sets.
struct ValueBytes {
  const void* bytes;
  std::size_t size;
};

ValueBytes valueBytes(const TableColumn& column, const Converted& converted, const char* text) {
  switch (column.type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP: return {text, text != nullptr ? std::strlen(text) + 1 : 0};
    case DATATYPE_NUMBER: return {&converted.number, sizeof converted.number};
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return {&converted.moment, sizeof converted.moment};
    case DATATYPE_DECIMAL: return {&converted.decimal, sizeof converted.decimal};
    case DATATYPE_REAL: return {&converted.real, sizeof converted.real};
    case DATATYPE_LONG: return {&converted.longValue, sizeof converted.longValue};
    case DATATYPE_ULONG: return {&converted.ulongValue, sizeof converted.ulongValue};
    default: return {nullptr, 0};
  }
}

// True when the column's validation rule holds for `text` (converted to
// `converted`) in `row`. The rule reads the new value under the column's
// own name, so that a rule such as "qty <= 1000" tests what was typed.
bool passesRule(ReportObject* control, int16_t number, const Converted& converted, char* text, int32_t row) {
  const TableColumn& column = control->table->columns[number];
  CompiledExpr* rule = column.validation;
  if (rule == nullptr) return true;
  control->pendingValidationText = text;
  control->validationRow = row;
  control->validationColumn = number;
  control->validationValue = text != nullptr ? valueBytes(column, converted, text).bytes : nullptr;
  int16_t result;
  if (rule->tree != nullptr) {
    const EvalContext context{control, row, control->table};
    result = gfEvalBooleanNode(rule->tree, &context);
  } else {
    result = gfEvalBoolean(control, rule);
  }
  control->pendingValidationText = nullptr;
  control->validationColumn = 0;
  control->validationValue = nullptr;
  return result == 1;
}

// True when the column's edit only takes data values of its code table and
// `text` is none of them.
bool failsCodeCheck(ReportObject* control, const ColumnObject* object, int16_t column, const char* text) {
  if (object == nullptr || text == nullptr) return false;
  const uint32_t word = gfEditStyleWord(control, object);
  if ((word & EDITSTYLE_CODE_MASK) != EDITSTYLE_EDIT || (word & EDITFLAG_EDIT_VALIDATECODE) == 0) return false;
  return gfCodeFindData(gfCodeTableOf(control, column), text) == nullptr;
}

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
      return *static_cast<const double*>(stored) == converted.number;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      return sameMoment(column.type, *static_cast<const DateTimeValue*>(stored), converted.moment);
    case DATATYPE_DECIMAL:
      return shDecCompare(static_cast<const DEC*>(stored), &converted.decimal) == 0;
    case DATATYPE_REAL:
      return *static_cast<const float*>(stored) == converted.real;
    case DATATYPE_LONG:
      return *static_cast<const int32_t*>(stored) == converted.longValue;
    case DATATYPE_ULONG:
      return *static_cast<const uint32_t*>(stored) == converted.ulongValue;
    default:
      return false;
  }
}

void* pooled(ReportObject* control, const void* bytes, std::size_t size) {
  void* piece = shPoolAlloc(control->heap, static_cast<uint32_t>(size), control->allocTag);
  if (piece != nullptr) std::memcpy(piece, bytes, size);
  return piece;
}

// The converted value as a new pool piece of the column's type; null for
// strings (the text becomes the value) and the types typed text never sets.
void* newValue(ReportObject* control, const TableColumn& column, const Converted& converted) {
  if (column.type == DATATYPE_CHAR || column.type == DATATYPE_TIMESTAMP) return nullptr;
  const ValueBytes value = valueBytes(column, converted, nullptr);
  return value.bytes != nullptr ? pooled(control, value.bytes, value.size) : nullptr;
}

}  // namespace

void* gfEditConvertText(ReportObject* control, char* text, int32_t row, int16_t column, int16_t slot,
                        int16_t* ok) {
  *ok = 1;
  TableRecord* table = control->table;
  if (table == nullptr || column < 1 || column >= table->slotCount) {
    shPoolFree(control->heap, text);
    return nullptr;
  }
  const TableColumn& entry = table->columns[column];
  ObjectRecord* object = entry.object;
  const ColumnObject* columnObject = objectAs<ColumnObject>(object);
  Converted converted;
  bool failed = false;
  int16_t required = 0;
  if (text != nullptr) {
    converted = convert(entry, text);
    failed = !converted.valid;
  }
  if (!failed && slot >= 0 && control->processing != PROCESSING_RICH_TEXT) {
    if (text == nullptr && gfEditRequired(control, columnObject)) {
      failed = true;
      required = 1;
    } else {
      failed = failsCodeCheck(control, columnObject, column, text);
    }
  }
  if (!failed) failed = !passesRule(control, column, converted, text, row);
  if (failed) {
    const int16_t result = gfEditItemError(control, text, object, row, column, required);
    if (result != GF_ITEMERROR_ACCEPT) {
      *ok = result == GF_ITEMERROR_DROP ? 1 : 0;
      return nullptr;
    }
  }
  if (text == nullptr) return nullptr;
  const void* stored = gfEditStoredValue(control, row, column);
  if (stored != nullptr && equalsStored(entry, converted, text, stored)) {
    shPoolFree(control->heap, text);
    return nullptr;
  }
  if (entry.type == DATATYPE_CHAR || entry.type == DATATYPE_TIMESTAMP) return text;
  void* value = newValue(control, entry, converted);
  shPoolFree(control->heap, text);
  return value;
}
