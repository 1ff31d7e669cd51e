// BgrDateTimeValue: a graph value holding a date, a time or both in the
// engine's 12-byte date-time record. Its kind (3 date and time, 4 date, 5
// time) follows the parts the record has, and its display format follows
// the kind.
#pragma once

#include "bgraph/values/value.h"

class BgrDateTimeValue : public BgrValue {
 public:
  // Sharing `holder` unless it is not a date-and-time holder (the value then
  // gets one of its own with the default format for type 3), holding a copy
  // of `payload` (all zero when null); kind and format then follow the
  // payload.
  BgrDateTimeValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder, const DateTimeValue* payload);
  BgrDateTimeValue(PoolHeap* heap, uint32_t ownerTag, const BgrDateTimeValue& source);

  int16_t storeToCell(HWND window, int32_t row, int16_t column) override;
  // Also brings kind and format in step with the record read.
  int16_t loadFromCell(HWND window, int32_t row, int16_t column) override;
  // Same kind only: the dates when both have one, then, when both have a
  // time, the times down to the microsecond.
  int16_t compare(const BgrValue* other) const override;
  // Without a compiled format: year/month/day hour:minute second.microseconds
  // in plain decimal numbers.
  char* formatText(char* buffer, int size, int reserved, COLORREF* resultOut) override;
  int16_t setDateTime(const DateTimeValue* newPayload) override;
  // Changes nothing and answers 0.
  int16_t setNumber(double number) override;
  // The text as a time, else a date, else a date and time; -1 when none
  // parses, the record then having neither part.
  int16_t setFromText(const char* text) override;
  int16_t assign(const BgrValue* other) override;
  int16_t dateTimePointer(DateTimeValue** out) override;
  int16_t getDateTime(DateTimeValue* out) const override;
  int16_t getNumber(double* out) const override;
  int16_t getText(const char** out) const override;
  BgrValue* cloneFor(const ShObject* object) const override;
  BgrValue* clone() const override;
  int16_t type() const override;

  DateTimeValue payload{};
  int16_t kind = 3;
};

// Sets the value's kind from its record's parts (both or neither 3, a date
// only 4, a time only 5) and fits its display format to the kind: a time
// whose format text is [General] gets [TIME], any other kind whose text is
// [TIME] gets [General] (ignoring case), any other text is compiled again
// for the kind. A holder that already fits stays shared; one that must
// change becomes the value's own first. Returns 0.
int bgrDateTimeDefaultFormat(BgrDateTimeValue* value);

// Parses `text` into `*out` as a time, else a date, else a date and time,
// in the field order of WIN.INI [intl] iDate, starting from a record
// without date and time parts. With `timeNeedsColon` a time counts only when
// the text has a colon. 0 when something parsed, else -1 and `*out` holds
// the record without parts.
int bgrParseDateTimeText(const char* text, bool timeNeedsColon, DateTimeValue* out);
