// Writing a row's values into update statements, as literals or bound
// parameters.
#include "data/update/update_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/sharing/share_access.h"
#include "data/update/update_context.h"
#include "format/value_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/containers/list.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr double kGeneralLimit = 2147483647.0;
constexpr int kFormatBuffer = 35;
constexpr int kLiteralBuffer = 256;
constexpr int kBoundNumberText = 36;

const TableColumn& columnOf(const UpdateContext* context, int16_t column) { return context->table->columns[column]; }

// The number literal of `value` (a double, or a float when `isReal`), then
// the locale's comma made a point and the driver's rewrite when it asks. A
// double is written as the shortest text that reads back as the same double
// (the general form's sixteen digits would change some values); a float
// takes the general form up to 2147483647 in magnitude, else the exponent
// form, whose digits are more than a float holds.
void numberText(UpdateContext* context, const void* value, bool isReal, char* out, int size) {
  if (isReal) {
    const auto* real = static_cast<const float*>(value);
    const DisplayFormat* format =
        std::fabs(*real) <= kGeneralLimit ? context->numberFormat : context->exponentFormat;
    char formatted[kFormatBuffer];
    fmtFormatReal(formatted, kFormatBuffer - 1, format, real, FMT_CHOICE_VALUE);
    std::snprintf(out, static_cast<std::size_t>(size), "%s", formatted);
  } else {
    std::to_chars_result written = std::to_chars(out, out + size - 1, *static_cast<const double*>(value));
    *written.ptr = '\0';
  }
  if (context->decimalCharacter != '\0' || context->numericAnswer != 0) {
    dbiNumericLiteral(context->transaction->block, out, size, context->decimalCharacter, context->numericAnswer, 0);
  }
}

// False, with the reason in the block (error -3), when `value` of `column`
// is a number or real that is not finite: no database keeps NaN or an
// infinity as the number it stands for, and a literal of one is no number.
bool writableNumber(UpdateContext* context, int16_t column, const void* value) {
  uint8_t type = columnOf(context, column).type;
  double number = 0;
  if (type == DATATYPE_NUMBER) number = *static_cast<const double*>(value);
  else if (type == DATATYPE_REAL) number = *static_cast<const float*>(value);
  if (std::isfinite(number)) return true;
  DbiBlock* block = context->transaction->block;
  const char* name = columnOf(context, column).dbName;
  std::snprintf(block->message, kDbiMessageSize, "The value of column %s is not a finite number.",
                name != nullptr ? name : "?");
  block->error = -3;
  return false;
}

// A whole number in the general form: its digits, a minus sign in front
// when negative, nothing else.
void integerText(int64_t value, char* out) { std::snprintf(out, kLiteralBuffer, "%lld", static_cast<long long>(value)); }

void decimalText(UpdateContext* context, const DEC* value, char* out) {
  char text[DEC_TEXT_SIZE];
  shDecToText(text, value);
  std::snprintf(out, kLiteralBuffer, "%s", text);
  DbiBlock* block = context->transaction->block;
  if (context->numericAnswer != 0) dbiNumericLiteral(block, out, kLiteralBuffer, '\0', 1, 0);
  if (context->decimalAnswer != 0) dbiDecimalLiteral(block, out);
}

// The driver's literal of a date, time or datetime value, marked by the
// column's type; false when the driver has none.
bool dateTimeText(UpdateContext* context, uint8_t type, const DateTimeValue* value, std::string* out) {
  DateTimeValue marked = *value;
  if (type == DATATYPE_DATE) marked.hour = kNoTimePart;
  if (type == DATATYPE_TIME) marked.year = kNoDatePart;
  DbiBlock* block = context->transaction->block;
  const char* text = dbiFormatString(block, &marked);
  if (text == nullptr || block->error != 0) return false;
  *out = text;
  return true;
}

// The literal of a non-NULL value of `column`; false with the reason in the
// block when there is none.
bool literalOf(UpdateContext* context, int16_t column, const void* value, std::string* out) {
  char text[kLiteralBuffer] = {};
  uint8_t type = columnOf(context, column).type;
  switch (type) {
    case DATATYPE_CHAR:
      *out = gfUpdateQuotedText(static_cast<const char*>(value));
      return true;
    case DATATYPE_NUMBER:
      numberText(context, value, false, text, sizeof text);
      break;
    case DATATYPE_REAL:
      numberText(context, value, true, text, sizeof text);
      break;
    case DATATYPE_LONG:
      integerText(*static_cast<const int32_t*>(value), text);
      break;
    case DATATYPE_ULONG:
      integerText(*static_cast<const uint32_t*>(value), text);
      break;
    case DATATYPE_DECIMAL:
      decimalText(context, static_cast<const DEC*>(value), text);
      break;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      if (dateTimeText(context, type, static_cast<const DateTimeValue*>(value), out)) return true;
      std::snprintf(context->transaction->block->message, kDbiMessageSize,
                    "The database driver gave no literal for a date or time value.");
      context->transaction->block->error = -3;
      return false;
    default:
      return true;  // timestamp and blob values are never written this way
  }
  *out = text;
  return true;
}

// The parameter numbered `number`, made zero-filled at the end of the list
// when the list holds none of that number yet.
BoundParameter* parameterNumbered(UpdateContext* context, int16_t number) {
  DbiBlock* block = context->transaction->block;
  if (context->parameters == nullptr) context->parameters = shListCreate(block->heap, block->ownerTag);
  int16_t index = 1;
  for (void* item = shListFirst(context->parameters); item != nullptr; item = shListNext(context->parameters)) {
    if (index++ == number) return static_cast<BoundParameter*>(item);
  }
  auto* parameter = static_cast<BoundParameter*>(shPoolAlloc(block->heap, sizeof(BoundParameter), block->ownerTag));
  std::memset(parameter, 0, sizeof *parameter);
  shListAppend(context->parameters, parameter);
  return parameter;
}

// Copies `size` bytes into the parameter's buffer, reusing the buffer when
// the parameter held a value of the same type that was not NULL and it is
// large enough.
void setParameterData(DbiBlock* block, BoundParameter* parameter, DriverTypeCode code, const void* bytes,
                      int32_t size) {
  bool reuse = parameter->data != nullptr && parameter->typeCode == code && parameter->dataLength != -1 &&
               parameter->capacity >= size;
  if (!reuse) {
    shPoolFree(block->heap, parameter->data);
    parameter->data = shPoolAlloc(block->heap, static_cast<uint32_t>(size), block->ownerTag);
    parameter->capacity = size;
  }
  std::memcpy(parameter->data, bytes, static_cast<std::size_t>(size));
  parameter->typeCode = code;
}

struct BoundShape {
  uint8_t columnType;
  DriverTypeCode typeCode;
  int32_t size;
};

const BoundShape kBoundShapes[] = {
    {DATATYPE_NUMBER, DTC_NUMBER, kDbiDoubleBound},     {DATATYPE_REAL, DTC_REAL, kDbiFourByteBound},
    {DATATYPE_DATETIME, DTC_DATETIME, kDbiDateTimeBound}, {DATATYPE_DATE, DTC_DATE, kDbiDateTimeBound},
    {DATATYPE_TIME, DTC_TIME, kDbiDateTimeBound},       {DATATYPE_DECIMAL, DTC_DECIMAL, kDbiDecimalBound},
    {DATATYPE_LONG, DTC_LONG, kDbiFourByteBound},       {DATATYPE_ULONG, DTC_ULONG, kDbiFourByteBound},
};

void bindText(DbiBlock* block, BoundParameter* parameter, const char* text) {
  auto length = static_cast<int32_t>(std::strlen(text));
  setParameterData(block, parameter, DTC_TEXT, text, length + 1);
  parameter->dataLength = length;
  parameter->textLength = length;
}

}  // namespace

std::string gfUpdateQuotedText(const char* text) {
  std::string literal(1, '\'');
  for (const char* c = text; *c != '\0'; ++c) {
    literal += *c;
    if (*c == '\'') literal += '\'';
  }
  literal += '\'';
  return literal;
}

void gfUpdateAppend(UpdateContext* context, const char* text) {
  TextBuffer& statement = context->statement;
  shTextAppendHuge(context->heap, context->tag, &statement.text, &statement.capacity, &statement.length, text);
}

void* gfUpdateCellValue(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original) {
  RowRecord* record = rows[row];
  void** originals = record->status->originals;
  void* value = rowSlot(record, column);
  if (original != 0 && originals != nullptr && originals[column] != ROW_ORIGINAL_NOT_SAVED) value = originals[column];
  uint16_t hook = context->table->valueHook;
  return hook != 0 ? gfShareValueIn(context->control, column, hook, value) : value;
}

int gfUpdateValueIsNull(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original) {
  return gfUpdateCellValue(context, rows, row, column, original) == nullptr ? 1 : 0;
}

int gfUpdateColumnModified(UpdateContext*, RowRecord** rows, int32_t row, int16_t column) {
  void** originals = rows[row]->status->originals;
  return originals != nullptr && originals[column] != ROW_ORIGINAL_NOT_SAVED ? 1 : 0;
}

int gfUpdateAppendValue(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original) {
  void* value = gfUpdateCellValue(context, rows, row, column, original);
  if (value != nullptr && !writableNumber(context, column, value)) return 0;
  if (context->parameterMode != 0) {
    gfUpdateBindValue(context, column, value);
    return 1;
  }
  if (value == nullptr) {
    gfUpdateAppend(context, "NULL");
    return 1;
  }
  std::string literal;
  if (!literalOf(context, column, value, &literal)) return 0;
  gfUpdateAppend(context, literal.c_str());
  return 1;
}

void gfUpdateBindValue(UpdateContext* context, int16_t column, const void* value) {
  int16_t number = context->nextParameter;
  if (context->parameterMode == 1) gfUpdateAppend(context, (":" + std::to_string(number)).c_str());
  if (context->parameterMode == 2) gfUpdateAppend(context, "?");
  DbiBlock* block = context->transaction->block;
  BoundParameter* parameter = parameterNumbered(context, number);
  std::snprintf(parameter->markerName, sizeof parameter->markerName, ":%d", number);
  const TableColumn& described = columnOf(context, column);
  parameter->columnLength = described.length;
  context->nextParameter = static_cast<int16_t>(number + 1);
  uint8_t type = described.type;
  if (value == nullptr) {
    parameter->dataLength = -1;
    return;
  }
  if (type == DATATYPE_CHAR) {
    bindText(block, parameter, static_cast<const char*>(value));
    parameter->columnLength = described.length - 1;
    return;
  }
  if ((type == DATATYPE_NUMBER || type == DATATYPE_REAL) && context->numbersAsText != 0) {
    char text[kBoundNumberText] = {};
    numberText(context, value, type == DATATYPE_REAL, text, sizeof text);
    bindText(block, parameter, text);
    return;
  }
  for (const BoundShape& shape : kBoundShapes) {
    if (shape.columnType != type) continue;
    setParameterData(block, parameter, shape.typeCode, value, shape.size);
    parameter->dataLength = 0;
    return;
  }
}

void gfUpdateTrimParams(UpdateContext* context) {
  if (context->parameters == nullptr) return;
  DbiBlock* block = context->transaction->block;
  while (shListCount(context->parameters) >= static_cast<uint32_t>(context->nextParameter)) {
    auto* parameter = static_cast<BoundParameter*>(shListLast(context->parameters));
    shListRemoveCurrent(context->parameters);
    shPoolFree(block->heap, parameter->data);
    shPoolFree(block->heap, parameter);
  }
}
