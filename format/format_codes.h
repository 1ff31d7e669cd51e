// The byte code of a compiled display format: section markers, end-of-section
// bytes, element codes and colour groups of the three families (numbers,
// dates and times, strings). The compilers write these bytes and the
// formatters read them; no other module needs to know them.
#pragma once

#include <cstdint>

// A display format compiled into a NUL-terminated string of these bytes.
// No byte but the terminator is 0: counts are stored plus one.
using DisplayFormat = uint8_t;

// Section markers. Numbers use all five, dates and strings 29 to 31.
constexpr uint8_t FMT_MARKER_POSITIVE = 27;  // numbers: positive, and the fallback
constexpr uint8_t FMT_MARKER_NEGATIVE = 28;
constexpr uint8_t FMT_MARKER_ZERO = 29;      // dates and strings: the value section
constexpr uint8_t FMT_MARKER_NULL = 30;
constexpr uint8_t FMT_MARKER_FIFTH = 31;     // dates and strings: the third section

// Byte codes of number sections. The header follows the marker and is
// followed by its count; groups of placeholders are followed by the count of
// `0` placeholders + 1 and the count of `#` placeholders + 1.
namespace NumberCode {
constexpr uint8_t EXPONENT_SIGN = 2;         // always shown
constexpr uint8_t EXPONENT_MINUS = 3;        // shown only when negative
constexpr uint8_t GROUPED_INTEGER = 5;       // + counts
constexpr uint8_t INTEGER = 6;               // + counts
constexpr uint8_t DECIMALS = 7;              // + counts
constexpr uint8_t DECIMAL_POINT = 9;
constexpr uint8_t COLOUR_OPEN = 10;
constexpr uint8_t COLOUR_CLOSE = 11;
constexpr uint8_t ENGLISH = 12;
constexpr uint8_t GENERAL = 13;
constexpr uint8_t HEADER_DIGIT_MASK = 14;    // count: 1 + digit positions
constexpr uint8_t HEADER_PERCENT = 15;
constexpr uint8_t HEADER_SCIENTIFIC = 16;
constexpr uint8_t HEADER_PLAIN = 17;
constexpr uint8_t END = 18;
constexpr uint8_t MANTISSA_GROUPED = 19;     // + counts
constexpr uint8_t MANTISSA_INTEGER = 20;     // + counts
constexpr uint8_t MANTISSA_DECIMALS = 21;    // + counts
constexpr uint8_t EXPONENT_DIGITS = 22;      // + counts
constexpr uint8_t MASK_POSITIONS = 23;       // a, b: a + b - 2 digit positions
}  // namespace NumberCode

// Byte codes of date and time sections.
namespace DateCode {
constexpr uint8_t MONTH = 1;
constexpr uint8_t MONTH_2 = 2;
constexpr uint8_t MONTH_SHORT_NAME = 3;
constexpr uint8_t MONTH_LONG_NAME = 4;
constexpr uint8_t DAY = 5;
constexpr uint8_t DAY_2 = 6;
constexpr uint8_t DAY_SHORT_NAME = 7;
constexpr uint8_t DAY_LONG_NAME = 8;
constexpr uint8_t YEAR_2 = 9;
constexpr uint8_t YEAR_4 = 10;
constexpr uint8_t HOUR_24 = 11;
constexpr uint8_t HOUR_24_2 = 12;
constexpr uint8_t HOUR_12 = 13;
constexpr uint8_t HOUR_12_2 = 14;
constexpr uint8_t MINUTE = 15;
constexpr uint8_t MINUTE_2 = 16;
constexpr uint8_t SECOND = 17;
constexpr uint8_t SECOND_2 = 18;
constexpr uint8_t AM_PM_UPPER = 19;          // AM/PM
constexpr uint8_t AM_PM_LOWER = 20;          // am/pm
constexpr uint8_t A_P_UPPER = 21;            // A/P
constexpr uint8_t A_P_LOWER = 22;            // a/p
constexpr uint8_t COLOUR_OPEN = 23;
constexpr uint8_t COLOUR_CLOSE = 24;
constexpr uint8_t CURRENT = 25;
constexpr uint8_t MICROSECONDS = 26;         // + number of digits, 1..6, not plus one
constexpr uint8_t END = 28;
}  // namespace DateCode

// Byte codes of string sections.
namespace StringCode {
constexpr uint8_t CHARACTER = 1;             // @
constexpr uint8_t GENERAL = 2;               // the whole value
constexpr uint8_t COLOUR_OPEN = 3;
constexpr uint8_t COLOUR_CLOSE = 4;
constexpr uint8_t END = 5;
}  // namespace StringCode
