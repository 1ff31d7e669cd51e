// Formatting values with compiled display formats: doubles, reals, decimals,
// date-time values and strings. Each entry selects a section of the format,
// writes the display text into the caller's buffer and returns the colour
// that the section names. Formatting never fails and never allocates.
//
// Every entry writes at most `size` characters and then a NUL, so `out` must
// hold `size` + 1 bytes: pass sizeof(buffer) - 1. Text that does not fit is
// cut; a `size` below 0 counts as 0.
#pragma once

#include <cstdint>

#include "format/format_codes.h"
#include "platform/win_types.h"

struct DEC;
struct DateTimeValue;

// Section choices.
constexpr int FMT_CHOICE_VALUE = 0;  // chosen by the value (numbers: positive, negative or zero)
constexpr int FMT_CHOICE_NULL = 1;   // the null section; callers pass a zero or null value
constexpr int FMT_CHOICE_FIFTH = 2;  // the section callers ask for by number (marker 31)

// The colour results are the COLORREF of the last colour group of the section
// used, or 0 when it names none (0 is also black). A section that the format
// lacks gives empty text and 0, except as each entry says.

// Numbers. Choice 0 uses the positive section for a value above 0, the
// negative one below 0 and the zero section at 0 (a negative zero too);
// without a negative or zero section the positive one is used, with a minus
// sign for a negative value. A null value pointer stands for zero.
COLORREF fmtFormatDouble(char* out, int size, const DisplayFormat* format, double value, int choice);
COLORREF fmtFormatReal(char* out, int size, const DisplayFormat* format, const float* value, int choice);
COLORREF fmtFormatDecimal(char* out, int size, const DisplayFormat* format, const DEC* value, int choice);

// The number formatter behind the three entries: `value` points to a DEC when
// `isDecimal`, to a float when `isReal`, else to a double.
COLORREF gfFormatNumber(char* out, int size, const DisplayFormat* format, const void* value, int choice,
                        bool isDecimal, bool isReal);

// Dates and times: choice 0 uses the value section. A null value pointer
// stands for a value with a null date and a null time; parts that are null or
// out of range show question marks.
COLORREF gfFormatDateTime(char* out, int size, const DisplayFormat* format, const DateTimeValue* value, int choice);

// The fraction a time shows after its formatted text when its microseconds
// are not 0: the time separator of WIN.INI [intl] sTime (":" by default, at
// most FMT_TIME_SEPARATOR_MAX characters), then the microseconds as six
// digits without their trailing zeros. Appends it to the text already in
// `out`, keeping the whole within `size` characters, and returns the new
// length; nothing is added for microseconds of 0 or a null value. Whether
// the value has a time part at all is the caller's test.
constexpr int FMT_TIME_SEPARATOR_MAX = 9;
constexpr int FMT_TIME_FRACTION_MAX = FMT_TIME_SEPARATOR_MAX + 6;
int fmtAppendTimeFraction(char* out, int size, const DateTimeValue* value);

// Strings: choice 0 uses the value section. A null format, or a format
// without the section, shows the text itself for choice 0 and empty text
// otherwise. `text` may be null.
COLORREF fmtFormatString(char* out, int size, const DisplayFormat* format, const char* text, int choice);
