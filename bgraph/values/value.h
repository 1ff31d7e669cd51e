// BgrValue, every datum a graph holds (series names, categories, point
// coordinates, axis limits and ticks): a small pool object that knows its
// data type, compares itself with another value, writes itself as text
// through its display-format holder and moves itself into and out of a
// report cell. The holder is a text part normally shared with the axis,
// series or graph text the value belongs to, and copied into the value's own
// on the first change.
#pragma once

#include <cstdint>

#include "format/format_codes.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"
#include "runtime/values/date_time_value.h"

class BgrTextPart;

// Asks a value constructor for a holder of the value's own: a new default
// text part in the heap and owner tag of `owner`.
struct BgrOwnFormat {
  const ShObject* owner;
};

// Operations that do not apply to a value's class answer this and change
// nothing.
constexpr int16_t BGR_VALUE_FAILS = -1;

class BgrValue : public ShObject {
 public:
  // Sharing `holder` (may be null).
  BgrValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder);
  // Owning a new default text part made in `own.owner`'s heap and tag; a
  // null holder when there is no owner or memory runs out.
  BgrValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own);
  // Sharing `source`'s holder, or owning a copy of it when `source` owns it.
  BgrValue(PoolHeap* heap, uint32_t ownerTag, const BgrValue& source);
  // Deletes the holder when the value owns it.
  ~BgrValue() override;

  // Writes the value into a cell of the report control in `window`;
  // returns the item setter's answer.
  virtual int16_t storeToCell(HWND window, int32_t row, int16_t column) = 0;
  // Replaces the value with the cell's (primary buffer); returns the item
  // getter's answer.
  virtual int16_t loadFromCell(HWND window, int32_t row, int16_t column) = 0;
  // -1, 0 or 1 as the value is less than, equal to or greater than `other`,
  // a total order (sorting by it is safe): values of different types are
  // ordered by their type numbers (bgrCompareTypes), numbers that are not a
  // number come after every number, and a date/time value without a part
  // comes before one with it.
  virtual int16_t compare(const BgrValue* other) const = 0;
  // Writes the value's text (at most `size` - 1 characters) into `buffer`
  // through the holder's compiled format, or in a plain form without one.
  // `*resultOut` (when not null) gets the formatter's colour, 0 when no
  // format was used. Returns `buffer`.
  virtual char* formatText(char* buffer, int size, int reserved, COLORREF* resultOut) = 0;
  virtual int16_t setDateTime(const DateTimeValue* payload) = 0;
  virtual int16_t setNumber(double number) = 0;
  // 0 when the text was taken; a negative code otherwise, nothing changed.
  virtual int16_t setFromText(const char* text) = 0;
  // Takes `other`'s datum when it is of the same class; else fails.
  virtual int16_t assign(const BgrValue* other) = 0;
  virtual int16_t dateTimePointer(DateTimeValue** out) = 0;
  virtual int16_t getDateTime(DateTimeValue* out) const = 0;
  virtual int16_t getNumber(double* out) const = 0;
  virtual int16_t getText(const char** out) const = 0;
  // A copy allocated in `object`'s heap and owner tag, or in the value's
  // own; its holder carries its type. Null when memory runs out.
  virtual BgrValue* cloneFor(const ShObject* object) const = 0;
  virtual BgrValue* clone() const = 0;
  // 1 string, 2 number, or a date/time value's kind (3, 4 or 5).
  virtual int16_t type() const = 0;

  int16_t ownsFormat = 0;
  BgrTextPart* format = nullptr;
};

// The value's holder, made the value's own first: a copy of the shared
// holder, or a new default text part when it has none, in the value's heap
// and tag. Null (with ownsFormat set) when memory runs out.
BgrTextPart* bgrValueFormat(BgrValue* value);

// Makes the holder the value's own and sets `formatText` as its display
// format for the value's type (see bgrSetDisplayFormat); -1 without a
// holder.
int bgrValueSetFormat(const char* formatText, int store, BgrValue* value);

// Unless the holder's data type is `dataType`, gives the value a holder of
// its own with the default format text for that type.
void bgrValueFitHolder(BgrValue* value, int16_t dataType);

// The holder's compiled format (made on demand), null without a holder or
// when the format does not compile.
const DisplayFormat* bgrValueCompiledFormat(BgrValue* value);

// -1 or 1 as `value`'s type number is smaller or greater than `other`'s;
// 0 when the types are the same and the classes compare the data.
int16_t bgrCompareTypes(const BgrValue* value, const BgrValue* other);

// What the number and string classes answer to a date/time request: the
// out record marked as without date and time parts, and a failure.
int16_t bgrValueNoDateTime(DateTimeValue* out);

// A record without date and time parts, otherwise zero.
DateTimeValue bgrDateTimeWithoutParts();

// Allocates a copy of `source` in `heap` and `tag` and fits its holder to
// its type; null when memory runs out.
template <typename Value>
Value* bgrValueCopyInto(const Value& source, PoolHeap* heap, uint32_t tag) {
  Value* copy = shObjectNew<Value>(heap, tag, source);
  if (copy) bgrValueFitHolder(copy, copy->type());
  return copy;
}
