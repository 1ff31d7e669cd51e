// The number value's operations.
#include "bgraph/values/number_value.h"

#include <cmath>
#include <cstdio>

#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_number_text.h"
#include "control/api/item_getters.h"
#include "control/api/item_setters.h"
#include "format/value_format.h"

// Holds a double and gives it the common value operations: cell transfer, ordering, formatting and
// copying. The constructors that take a number fit the format holder to the number type, so that
// formatText finds a format meant for numbers. Operations that need a date or a text answer
// BGR_VALUE_FAILS, and assign takes only another number.
BgrNumberValue::BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder, double number)
    : BgrValue(heap, ownerTag, holder) {
  bgrValueFitHolder(this, BGR_TYPE_NUMBER);
  this->number = number;
}

BgrNumberValue::BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own, double number)
    : BgrValue(heap, ownerTag, own) {
  // A new text part starts with data type 1, so even a holder made just for this value has to be
  // fitted to numbers.
  bgrValueFitHolder(this, BGR_TYPE_NUMBER);
  this->number = number;
}

// No fitting is needed here, since the source was fitted when it was made.
BgrNumberValue::BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, const BgrNumberValue& source)
    : BgrValue(heap, ownerTag, source), number(source.number) {}

int16_t BgrNumberValue::storeToCell(HWND window, int32_t row, int16_t column) {
  return gfApiSetItemNumber(window, row, column, &number);
}

int16_t BgrNumberValue::loadFromCell(HWND window, int32_t row, int16_t column) {
  return gfApiGetItemNumber(window, row, column, &number, 0, 0);
}

int16_t BgrNumberValue::compare(const BgrValue* other) const {
  if (int16_t byType = bgrCompareTypes(this, other)) return byType;
  const double otherNumber = static_cast<const BgrNumberValue*>(other)->number;
  // NaN compares false with everything, so without this step two values could each come out below
  // the other. Here NaN equals NaN and sorts after every number, which keeps the order consistent
  // for sorting and for finding limits.
  const bool ownNan = std::isnan(number), otherNan = std::isnan(otherNumber);
  if (ownNan || otherNan) return ownNan == otherNan ? 0 : (ownNan ? 1 : -1);
  if (number > otherNumber) return 1;
  if (number == otherNumber) return 0;
  return -1;
}

// The rounded value is printed rather than converted to an integer type, so
// that no double is too large for it.
char* BgrNumberValue::formatText(char* buffer, int size, int, COLORREF* resultOut) {
  if (resultOut) *resultOut = 0;
  if (size < 1) return buffer;
  const DisplayFormat* compiled = bgrValueCompiledFormat(this);
  if (!compiled) {
    // Adding 0.0 turns a negative zero into a plain one: -1.2 + 0.5 is -0.7, which truncates to
    // -0.0 and would otherwise print as "-0".
    std::snprintf(buffer, static_cast<size_t>(size), "%.0f", std::trunc(number + 0.5) + 0.0);
    return buffer;
  }
  // One byte of the buffer is held back for the terminator, as the size passed on is size - 1.
  const COLORREF colour = fmtFormatDouble(buffer, size - 1, compiled, number, FMT_CHOICE_VALUE);
  if (resultOut) *resultOut = colour;
  return buffer;
}

int16_t BgrNumberValue::setDateTime(const DateTimeValue*) { return BGR_VALUE_FAILS; }

int16_t BgrNumberValue::setNumber(double newNumber) {
  number = newNumber;
  return 0;
}

int16_t BgrNumberValue::setFromText(const char* text) {
  return static_cast<int16_t>(bgrConvertNumber(text, &number));
}

int16_t BgrNumberValue::assign(const BgrValue* other) {
  // The type test guards the cast below. A text that looks like a number is refused too;
  // setFromText is the way to convert one.
  if (other->type() != BGR_TYPE_NUMBER) return BGR_VALUE_FAILS;
  number = static_cast<const BgrNumberValue*>(other)->number;
  return 0;
}

int16_t BgrNumberValue::dateTimePointer(DateTimeValue** out) {
  *out = nullptr;
  return BGR_VALUE_FAILS;
}

int16_t BgrNumberValue::getDateTime(DateTimeValue* out) const { return bgrValueNoDateTime(out); }

int16_t BgrNumberValue::getNumber(double* out) const {
  *out = number;
  return 0;
}

int16_t BgrNumberValue::getText(const char** out) const {
  *out = nullptr;
  return BGR_VALUE_FAILS;
}

// The copy goes into the heap and owner tag of the given object, so it can outlive this value's
// heap; clone stays in this value's own.
BgrValue* BgrNumberValue::cloneFor(const ShObject* object) const {
  return bgrValueCopyInto(*this, object->heap, object->ownerTag);
}

BgrValue* BgrNumberValue::clone() const { return bgrValueCopyInto(*this, heap, ownerTag); }

int16_t BgrNumberValue::type() const { return BGR_TYPE_NUMBER; }
