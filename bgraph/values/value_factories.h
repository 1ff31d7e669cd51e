// Making graph values: from text (guessing the type or asking for one),
// from a typed datum handed in by the report binding or the graph
// interface, and from a cell of a report control such as the hidden label
// report. Each value is allocated in its owner's heap and owner tag and is
// the caller's to delete.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrTextPart;
class BgrValue;
class ShObject;

// Type codes of a typed datum.
constexpr uint16_t BGR_DATUM_SHORT = 1;    // 16-bit signed, held in the datum
constexpr uint16_t BGR_DATUM_LONG = 2;     // 32-bit signed, held
constexpr uint16_t BGR_DATUM_REAL = 3;     // 4-byte real, held
constexpr uint16_t BGR_DATUM_DOUBLE = 4;   // pointed to
constexpr uint16_t BGR_DATUM_DECIMAL = 5;  // pointed to
constexpr uint16_t BGR_DATUM_TEXT = 6;     // NUL-terminated, pointed to
constexpr uint16_t BGR_DATUM_USHORT = 9;   // 16-bit unsigned, held
constexpr uint16_t BGR_DATUM_ULONG = 10;   // 32-bit unsigned, held
constexpr uint16_t BGR_DATUM_DATE = 12;    // date-time record, pointed to
constexpr uint16_t BGR_DATUM_TIME = 13;
constexpr uint16_t BGR_DATUM_DATETIME = 14;

// Bit of BgrTypedData::flags marking a null datum.
constexpr uint8_t BGR_DATUM_NULL = 0x01;

// One datum with its type, as the report binding and the graph interface
// hand it in.
struct BgrTypedData {
  union {
    int16_t shortValue;
    int32_t longValue;
    float realValue;
    uint16_t ushortValue;
    uint32_t ulongValue;
    const void* pointer;
  } datum;
  uint8_t flags;
  uint8_t reserved;
  uint16_t type;
};

// A value from `text`. `wantedType` 0 guesses: a date/time when the text
// parses as one (a time only when it has a colon), else a number when the
// whole text is one without overflow (the empty text is 0), else a string.
// 3, 4 or 5 ask for a date/time (its kind still follows the text), 2 for a
// number, 1 or any other code for a string. 0 and `*out` set, or -1.
int bgrValueFromText(const ShObject* owner, BgrTextPart* holder, const char* text, BgrValue** out,
                     int16_t wantedType);

// A value from a typed datum: numbers for types 1 to 5, 9 and 10, a string
// for 6, a date/time for 12 to 14 (12 taken as a date only, 13 as a time
// only; the caller's record is not changed). 0 and `*out` set, or the
// negative code of the failure: -1 no owner, -2 no datum, -3 no result
// pointer, -4 a null datum, -5 / -15 / -7 / -9 / -10 / -11 a null pointer
// for type 4 / 5 / 6 / 12 / 13 / 14, -6 / -8 / -13 no memory for the
// number / string / date-time value, -14 an unknown type.
int bgrValueFromData(const ShObject* owner, BgrTextPart* holder, const BgrTypedData* datum, BgrValue** out);

// A value from the primary-buffer cell at `row` and `column` of the report
// control in `window`, its class chosen by the column's type: 1 a string,
// 2 a number, 3 to 5 a date/time. 0 and `*out` set, or -1 no owner, -2 no
// window, -3 no result pointer, -4 a column of another type, -8 / -6 / -10
// no memory for the string / number / date-time value.
int bgrValueFromCell(const ShObject* owner, BgrTextPart* holder, HWND window, int32_t row, int16_t column,
                     BgrValue** out);
