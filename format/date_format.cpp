// The date and time formatter: runs a date section of a compiled display
// format over a DateTimeValue. Parts of the value that are null or out of
// range show question marks instead of failing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/date_time.h"
#include "format/format_output.h"
#include "format/format_sections.h"
#include "format/locale.h"
#include "format/value_format.h"
#include "platform/kernel/profile.h"

namespace {

// Walks one section of compiled format code element by element, sending each piece of text to a
// shared FormatOutput, and hands back the section's colour. The elements work on a copy of the
// caller's value, which a CURRENT element overwrites for the elements after it. Years are held as
// an offset from 1900 and months from 0, so both are shifted before they are shown. A separate
// routine adds the fraction of a second to time text that is already in a buffer.
constexpr FormatFamily DATE = FormatFamily::DateTime;

// A null date is marked in the year alone and a null time in the hour alone, so a value can have
// either part without the other.
bool dateIsNull(const DateTimeValue& value) { return value.year == kNoDatePart; }
bool monthValid(const DateTimeValue& value) { return !dateIsNull(value) && value.month <= 11; }
bool dayValid(const DateTimeValue& value) { return !dateIsNull(value) && value.day >= 1 && value.day <= 31; }
bool timeIsNull(const DateTimeValue& value) { return value.hour == kNoTimePart; }

// A whole date, as the day of the week needs it.
bool fullDateValid(const DateTimeValue& value) { return monthValid(value) && dayValid(value); }

// Writes `number` as printf's "%N.Nld" does for N = `digits`: a minus sign
// for a negative number, then at least `digits` digits, zeros in front.
// Returns the length; `text` holds 24 bytes.
int printPadded(char* text, long number, int digits) {
  char reversed[24];
  // Negating in unsigned arithmetic keeps the lowest long from overflowing.
  unsigned long rest = number < 0 ? 0UL - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
  int length = 0;
  do {
    // Digits come out lowest first, so they are collected backwards and turned round below: -5
    // with two digits gathers "50" and ends as "-05".
    reversed[length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  while (length < digits) reversed[length++] = '0';
  int n = 0;
  if (number < 0) text[n++] = '-';
  while (length > 0) text[n++] = reversed[--length];
  text[n] = '\0';
  return n;
}

void putNumber(FormatOutput& out, long number, int digits) {
  char text[24];
  printPadded(text, number, digits);
  out.putText(text);
}

// Midnight and noon both read 12: 0 gives 12, 12 stays 12 and 13 gives 1.
int twelveHour(int hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

void putElement(FormatOutput& out, uint8_t code, const DisplayFormat* element, DateTimeValue& value) {
  const LocaleSettings& locale = fmtLocale();
  // Worked out afresh for each element, so a time filled in by CURRENT counts from the next
  // element on.
  const bool noTime = timeIsNull(value);
  switch (code) {
    case DateCode::MONTH:
    case DateCode::MONTH_2:
      if (!monthValid(value)) return out.putText("??");
      return putNumber(out, value.month + 1, code == DateCode::MONTH_2 ? 2 : 1);
    case DateCode::MONTH_SHORT_NAME:
      // The month indexes the name table directly, so the range check has to come first.
      return out.putText(monthValid(value) ? locale.shortMonthNames[value.month] : "??");
    case DateCode::MONTH_LONG_NAME:
      return out.putText(monthValid(value) ? locale.longMonthNames[value.month] : "???");
    case DateCode::DAY:
    case DateCode::DAY_2:
      if (!dayValid(value)) return out.putText("??");
      return putNumber(out, value.day, code == DateCode::DAY_2 ? 2 : 1);
    case DateCode::DAY_SHORT_NAME:
      return out.putText(fullDateValid(value) ? locale.shortDayNames[fmtDayOfWeek(&value)] : "???");
    case DateCode::DAY_LONG_NAME:
      return out.putText(fullDateValid(value) ? locale.longDayNames[fmtDayOfWeek(&value)] : "??");
    case DateCode::YEAR_2:
      if (dateIsNull(value)) return out.putText("??");
      // A year field of 105 is 2005 and shows "05". The remainder of a negative year is negative,
      // and labs drops its sign.
      return putNumber(out, std::labs((value.year + 1900L) % 100), 2);
    case DateCode::YEAR_4:
      if (dateIsNull(value)) return out.putText("????");
      return putNumber(out, value.year + 1900L, 4);
    case DateCode::HOUR_24:
    case DateCode::HOUR_24_2:
      if (noTime) return out.putText("??");
      return putNumber(out, value.hour, code == DateCode::HOUR_24_2 ? 2 : 1);
    case DateCode::HOUR_12:
    case DateCode::HOUR_12_2:
      if (noTime) return out.putText("??");
      return putNumber(out, twelveHour(value.hour), code == DateCode::HOUR_12_2 ? 2 : 1);
    case DateCode::MINUTE:
    case DateCode::MINUTE_2:
      if (noTime) return out.putText("??");
      return putNumber(out, value.minute, code == DateCode::MINUTE_2 ? 2 : 1);
    case DateCode::SECOND:
    case DateCode::SECOND_2:
      if (noTime) return out.putText("??");
      return putNumber(out, value.second, code == DateCode::SECOND_2 ? 2 : 1);
    case DateCode::AM_PM_UPPER:
    case DateCode::AM_PM_LOWER: {
      if (noTime) return out.putText("??");
      const bool pm = value.hour >= 12 && value.hour <= 23;
      if (code == DateCode::AM_PM_UPPER) return out.putText(pm ? "PM" : "AM");
      return out.putText(pm ? "pm" : "am");
    }
    case DateCode::A_P_UPPER:
    case DateCode::A_P_LOWER: {
      if (noTime) return out.putText("?");
      const bool pm = value.hour >= 12 && value.hour <= 23;
      if (code == DateCode::A_P_UPPER) return out.put(pm ? 'P' : 'A');
      return out.put(pm ? 'p' : 'a');
    }
    case DateCode::MICROSECONDS: {
      // The byte after the code is the digit count that the compiler stored from the run of f's.
      const int digits = element[1] <= 6 ? element[1] : 6;
      if (noTime) return out.putRepeated('?', digits);
      char text[24];
      // Padding to six digits gives each digit its decimal place: 50000 becomes "050000", and two
      // digits of it show "05". Further digits are cut off, not rounded.
      const int length = printPadded(text, value.microseconds, 6);
      for (int i = 0; i < digits && i < length; ++i) out.put(text[i]);
      return;
    }
    case DateCode::CURRENT:
      fmtNow(&value);
      return;
    case DateCode::COLOUR_OPEN:
      // A colour writes no text; gfFormatDateTime picks it up in its loop.
      return;
    default:
      // Any other code is a literal. The compiler refuses control characters as literals because
      // they would read as element codes.
      return out.put(static_cast<char>(code));
  }
}

}  // namespace

COLORREF gfFormatDateTime(char* out, int size, const DisplayFormat* format, const DateTimeValue* value, int choice) {
  FormatOutput output(out, size);
  const uint8_t wanted = fmtChoiceMarker(choice, FMT_MARKER_ZERO);
  const DisplayFormat* section = fmtFindSection(DATE, format, wanted);
  if (section == nullptr) return 0;
  // A copy, because CURRENT writes to the value and the caller's is const.
  DateTimeValue working{};
  if (value != nullptr) {
    working = *value;
  } else {
    // Both markers are needed: a zeroed value would read as a date in 1900 at midnight.
    working.year = kNoDatePart;
    working.hour = kNoTimePart;
  }
  COLORREF colour = 0;
  // Stepping by element length keeps operand bytes, such as the microsecond digit count, from
  // being read as codes.
  for (const DisplayFormat* p = section; *p != 0 && *p != DateCode::END; p += fmtElementLength(DATE, p)) {
    // With several colours in a section the last one wins; with none the result stays 0.
    if (*p == DateCode::COLOUR_OPEN) colour = fmtColourValue(p);
    putElement(output, *p, p, working);
  }
  return colour;
}

// Extends the string already in `out` and returns its new length. `size` counts characters without
// the terminator: a full text puts its null at out[size].
int fmtAppendTimeFraction(char* out, int size, const DateTimeValue* value) {
  int length = static_cast<int>(std::strlen(out));
  // A zero fraction adds nothing, not even the separator.
  if (value == nullptr || value->microseconds == 0) return length;
  char separator[FMT_TIME_SEPARATOR_MAX + 1] = "";
  GetProfileString("intl", "sTime", ":", separator, sizeof separator);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%6.6ld", static_cast<long>(value->microseconds % 1000000));
  // Only zeros on the right are dropped, since those in front hold decimal places: 50000 gives
  // "050000", then "05", so "12:30:15" becomes "12:30:15:05" with the default separator.
  std::size_t used = std::strlen(digits);
  while (used > 0 && digits[used - 1] == '0') digits[--used] = '\0';
  const char* parts[] = {separator, digits};
  for (const char* part : parts) {
    for (; *part != '\0' && length < size; ++part) out[length++] = *part;
  }
  out[length] = '\0';
  return length;
}
