// The date/time value's operations, its kind and format rules, and the
// parsing of graph date texts.
#include "bgraph/values/datetime_value.h"

#include <cstdio>
#include <cstring>

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"
#include "control/api/item_getters.h"
#include "control/api/item_setters.h"
#include "format/date_time.h"
#include "format/value_format.h"

namespace {

// Keeps a date, a time or both in one record, where a year of kNoDatePart or an hour of
// kNoTimePart marks the missing part. The constructors, loadFromCell, assign, setDateTime and a
// successful setFromText put a record in place and then call bgrDateTimeDefaultFormat, which
// derives the kind from the parts present and refits the display format. Comparison and formatting
// then rely on that kind and format. Text comes in through bgrParseDateTimeText, which tries a
// time first, then a date, then both.
bool hasDate(const DateTimeValue& value) { return value.year != kNoDatePart; }
bool hasTime(const DateTimeValue& value) { return value.hour != kNoTimePart; }

// Equal flags mean both parts or neither, and both cases count as date and time. A record with
// only a year, month and day gives BGR_TYPE_DATE.
int16_t kindOf(const DateTimeValue& value) {
  if (hasDate(value) == hasTime(value)) return BGR_TYPE_DATETIME;
  return hasDate(value) ? BGR_TYPE_DATE : BGR_TYPE_TIME;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
template <typename Field>
int16_t order(Field a, Field b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// The first field that differs decides, from the largest unit down: 31 January 2001 comes before 1
// February 2001 because the day is never reached.
int16_t compareDates(const DateTimeValue& a, const DateTimeValue& b) {
  if (int16_t result = order(a.year, b.year)) return result;
  if (int16_t result = order(a.month, b.month)) return result;
  return order(a.day, b.day);
}

int16_t compareTimes(const DateTimeValue& a, const DateTimeValue& b) {
  if (int16_t result = order(a.hour, b.hour)) return result;
  if (int16_t result = order(a.minute, b.minute)) return result;
  if (int16_t result = order(a.second, b.second)) return result;
  return order(a.microseconds, b.microseconds);
}

}  // namespace

BgrDateTimeValue::BgrDateTimeValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder,
                                   const DateTimeValue* payload)
    : BgrValue(heap, ownerTag, holder) {
  // The holder is fitted for type 3 first, whatever the payload holds. The closing
  // bgrDateTimeDefaultFormat call then narrows it, so a payload with only a date ends with kind 4
  // and a format compiled for dates.
  bgrValueFitHolder(this, BGR_TYPE_DATETIME);
  if (payload) this->payload = *payload;
  bgrDateTimeDefaultFormat(this);
}

BgrDateTimeValue::BgrDateTimeValue(PoolHeap* heap, uint32_t ownerTag, const BgrDateTimeValue& source)
    : BgrValue(heap, ownerTag, source), payload(source.payload), kind(source.kind) {
  bgrDateTimeDefaultFormat(this);
}

int16_t BgrDateTimeValue::storeToCell(HWND window, int32_t row, int16_t column) {
  return gfApiSetItemDateTime(window, row, column, &payload);
}

int16_t BgrDateTimeValue::loadFromCell(HWND window, int32_t row, int16_t column) {
  const int16_t result = gfApiGetItemDateTime(window, row, column, &payload, 0, 0);
  // This runs even when the read failed, so that kind and format match whatever the record now
  // holds. The cell API's code is still the one returned.
  bgrDateTimeDefaultFormat(this);
  return result;
}

int16_t BgrDateTimeValue::compare(const BgrValue* other) const {
  // This must stay ahead of the cast below, which is valid only when both values are of the same
  // date/time kind.
  if (int16_t byType = bgrCompareTypes(this, other)) return byType;
  const DateTimeValue& otherPayload = static_cast<const BgrDateTimeValue*>(other)->payload;
  // Lexicographic over (has a date, the date, has a time, the time), so
  // that a kind-3 value without either part is not equal both to earlier
  // and to later ones.
  if (int16_t result = order(hasDate(payload), hasDate(otherPayload))) return result;
  // The flags are equal here, so one test covers both records. Without a date on either side the
  // date fields mean nothing and are skipped.
  if (hasDate(payload)) {
    if (int16_t result = compareDates(payload, otherPayload)) return result;
  }
  if (int16_t result = order(hasTime(payload), hasTime(otherPayload))) return result;
  if (!hasTime(payload)) return 0;
  return compareTimes(payload, otherPayload);
}

// A size below 1 leaves the buffer untouched. The formatter is given size - 1, which keeps one
// byte back for the terminator.
char* BgrDateTimeValue::formatText(char* buffer, int size, int, COLORREF* resultOut) {
  if (resultOut) *resultOut = 0;
  if (size < 1) return buffer;
  const DisplayFormat* compiled = bgrValueCompiledFormat(this);
  if (!compiled) {
    // Years count from 1900 and months from 0, hence the additions. Nothing is padded: year 101,
    // month 1, day 3, 4:05, 6 seconds and 7 microseconds print as "2001/2/3 4:5 6.7", so the last
    // number is a count and not a decimal fraction.
    std::snprintf(buffer, static_cast<size_t>(size), "%d/%d/%d %d:%d %d.%lu", payload.year + 1900,
                  payload.month + 1, payload.day, payload.hour, payload.minute, payload.second,
                  static_cast<unsigned long>(payload.microseconds));
    return buffer;
  }
  const COLORREF colour = gfFormatDateTime(buffer, size - 1, compiled, &payload, FMT_CHOICE_VALUE);
  if (resultOut) *resultOut = colour;
  return buffer;
}

int16_t BgrDateTimeValue::setDateTime(const DateTimeValue* newPayload) {
  payload = *newPayload;
  bgrDateTimeDefaultFormat(this);
  return 0;
}

int16_t BgrDateTimeValue::setNumber(double) { return 0; }

int16_t BgrDateTimeValue::setFromText(const char* text) {
  if (bgrParseDateTimeText(text, false, &payload) != 0) return -1;
  bgrDateTimeDefaultFormat(this);
  return 0;
}

// The three types share this class, which makes the cast valid. The kind is not kept: assigning a
// time to a value that held a date turns it into a time.
int16_t BgrDateTimeValue::assign(const BgrValue* other) {
  const int16_t otherType = other->type();
  if (otherType != BGR_TYPE_DATETIME && otherType != BGR_TYPE_DATE && otherType != BGR_TYPE_TIME)
    return BGR_VALUE_FAILS;
  payload = static_cast<const BgrDateTimeValue*>(other)->payload;
  bgrDateTimeDefaultFormat(this);
  return 0;
}

// The caller gets the value's own record, not a copy. Writing through the pointer does not update
// kind or format; that takes a later bgrDateTimeDefaultFormat call.
int16_t BgrDateTimeValue::dateTimePointer(DateTimeValue** out) {
  *out = &payload;
  return 0;
}

int16_t BgrDateTimeValue::getDateTime(DateTimeValue* out) const {
  *out = payload;
  return 0;
}

int16_t BgrDateTimeValue::getNumber(double* out) const {
  *out = 0.0;
  return BGR_VALUE_FAILS;
}

int16_t BgrDateTimeValue::getText(const char** out) const {
  *out = nullptr;
  return BGR_VALUE_FAILS;
}

BgrValue* BgrDateTimeValue::cloneFor(const ShObject* object) const {
  return bgrValueCopyInto(*this, object->heap, object->ownerTag);
}

BgrValue* BgrDateTimeValue::clone() const { return bgrValueCopyInto(*this, heap, ownerTag); }

int16_t BgrDateTimeValue::type() const { return kind; }

int bgrDateTimeDefaultFormat(BgrDateTimeValue* value) {
  // The kind comes first because both tests below compare the format with it. A value without a
  // holder is allowed and counts as having an empty format text.
  value->kind = kindOf(value->payload);
  bgrInitGraphFonts(0);
  const char* current = value->format && value->format->displayFormat.text ? value->format->displayFormat.text : "";
  if (const char* swapped = bgrSwappedTimeFormat(current, value->kind)) {
    bgrValueSetFormat(swapped, 1, value);
  } else if (!value->format || value->format->dataType != value->kind) {
    bgrValueSetFormat(current, 0, value);
  }
  return 0;
}

int bgrParseDateTimeText(const char* text, bool timeNeedsColon, DateTimeValue* out) {
  *out = bgrDateTimeWithoutParts();
  // With timeNeedsColon, "12" is not tried as a time and goes on to the date attempts. The null
  // test keeps strchr from being called without a text.
  const bool timeCounts = !timeNeedsColon || (text && std::strchr(text, ':'));
  DateTimeValue parsed = *out;
  if (timeCounts && gfParseDateTime(&parsed, text, DT_PARSE_TIME) == 0) {
    *out = parsed;
    return 0;
  }
  // Starts again from the record without parts, so that nothing a failed time attempt wrote
  // reaches the date attempt.
  parsed = *out;
  if (gfParseDateTime(&parsed, text, DT_PARSE_DATE) == 0 || gfParseDateTime(&parsed, text, DT_PARSE_DATETIME) == 0) {
    *out = parsed;
    return 0;
  }
  return -1;
}
