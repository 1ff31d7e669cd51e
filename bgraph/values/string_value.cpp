// The string value's operations.
#include "bgraph/values/string_value.h"

#include <cstring>

#include "bgraph/text/graph_data_types.h"
#include "control/api/item_setters.h"
#include "format/value_format.h"

namespace {

// Holds a text of its own and gives it the common value operations. The text may be null inside;
// storing to a cell, getText and plain formatting turn that into the empty text, while comparison
// and the compiled format see it as it is. Number and date operations answer BGR_VALUE_FAILS, and
// assign takes only another string value.
const char* textOrEmpty(const ShString& text) { return text.text ? text.text : ""; }

}  // namespace

// In the initialiser the outer `text` is the member and the inner one the parameter, which hides
// it.
BgrStringValue::BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder, const char* text)
    : BgrValue(heap, ownerTag, holder), text(heap, ownerTag, text) {}

BgrStringValue::BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder)
    : BgrValue(heap, ownerTag, holder), text(heap, ownerTag) {}

BgrStringValue::BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own, const char* text)
    : BgrValue(heap, ownerTag, own), text(heap, ownerTag, text) {}

// The text is copied into the new heap and tag, so the copy does not depend on the source staying
// alive.
BgrStringValue::BgrStringValue(PoolHeap* heap, uint32_t ownerTag, const BgrStringValue& source)
    : BgrValue(heap, ownerTag, source), text(heap, ownerTag, source.text) {}

// A null text is written as an empty string, so the difference between the two is lost in the
// cell.
int16_t BgrStringValue::storeToCell(HWND window, int32_t row, int16_t column) {
  return gfApiSetItemString(window, row, column, textOrEmpty(text));
}

int16_t BgrStringValue::loadFromCell(HWND window, int32_t row, int16_t column) {
  return static_cast<int16_t>(shStringAssignItemText(window, row, column, &text));
}

// Equality is what remains when neither strict test holds. The strings are compared without
// textOrEmpty, so a null text and an empty one stay distinct.
int16_t BgrStringValue::compare(const BgrValue* other) const {
  if (int16_t byType = bgrCompareTypes(this, other)) return byType;
  const ShString& otherText = static_cast<const BgrStringValue*>(other)->text;
  if (shStringGreater(&text, &otherText)) return 1;
  if (shStringLess(&text, &otherText)) return -1;
  return 0;
}

char* BgrStringValue::formatText(char* buffer, int size, int, COLORREF* resultOut) {
  if (resultOut) *resultOut = 0;
  if (size < 1) return buffer;
  const DisplayFormat* compiled = bgrValueCompiledFormat(this);
  if (!compiled) {
    std::strncpy(buffer, textOrEmpty(text), static_cast<size_t>(size - 1));
    // strncpy writes no terminator when the text fills the space: with size 4, "north" copies as
    // "nor" and this line ends it.
    buffer[size - 1] = '\0';
    return buffer;
  }
  const COLORREF colour = fmtFormatString(buffer, size - 1, compiled, text.text, FMT_CHOICE_VALUE);
  if (resultOut) *resultOut = colour;
  return buffer;
}

int16_t BgrStringValue::setDateTime(const DateTimeValue*) { return BGR_VALUE_FAILS; }

int16_t BgrStringValue::setNumber(double) { return BGR_VALUE_FAILS; }

// Any text is a valid string value, so unlike the number and date/time versions this one reports
// no failure.
int16_t BgrStringValue::setFromText(const char* newText) {
  shStringAssignText(newText, &text);
  return 0;
}

// The type test must come before the cast. The text is assigned into this value's own string, and
// the format holder is left as it was.
int16_t BgrStringValue::assign(const BgrValue* other) {
  if (other->type() != BGR_TYPE_STRING) return BGR_VALUE_FAILS;
  shStringAssign(&static_cast<const BgrStringValue*>(other)->text, &text);
  return 0;
}

int16_t BgrStringValue::dateTimePointer(DateTimeValue** out) {
  *out = nullptr;
  return BGR_VALUE_FAILS;
}

int16_t BgrStringValue::getDateTime(DateTimeValue* out) const { return bgrValueNoDateTime(out); }

int16_t BgrStringValue::getNumber(double* out) const {
  *out = 0.0;
  return BGR_VALUE_FAILS;
}

// The pointer refers to this value's own text or to a constant empty string. The caller must not
// free it, nor keep it after the value is changed or deleted.
int16_t BgrStringValue::getText(const char** out) const {
  *out = textOrEmpty(text);
  return 0;
}

BgrValue* BgrStringValue::cloneFor(const ShObject* object) const {
  return bgrValueCopyInto(*this, object->heap, object->ownerTag);
}

BgrValue* BgrStringValue::clone() const { return bgrValueCopyInto(*this, heap, ownerTag); }

int16_t BgrStringValue::type() const { return BGR_TYPE_STRING; }
