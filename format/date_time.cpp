// Calendar arithmetic on DateTimeValue (proleptic Gregorian throughout) and
// gfParseDateTime, which reads dates, times and datetimes typed or stored as
// text in the field order of WIN.INI [intl] iDate.
#include "format/date_time.h"

#include <algorithm>
#include <cstring>

#include "format/display_format.h"
#include "format/locale.h"
#include "format/value_format.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/profile.h"

namespace {

constexpr int DAYS_IN_MONTH[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
constexpr int DAYS_BEFORE_MONTH[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};
constexpr int64_t DAYS_PER_400_YEARS = 146097;

bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 January of year 0 to 1 January of `year`.
int64_t daysBeforeYear(int64_t year) {
  return 365 * year + floorDiv(year + 3, 4) - floorDiv(year + 99, 100) + floorDiv(year + 399, 400);
}

// Month fields beyond December are read as December, so that no table is
// overrun; the arithmetic does not check its input otherwise.
int monthIndex(const DateTimeValue* value) { return std::min<int>(value->month, 11); }

// The day number of a value's date: days from 1 January of year 0.
int64_t dayNumber(const DateTimeValue* value) {
  const int64_t year = value->year + 1900;
  return daysBeforeYear(year) + DAYS_BEFORE_MONTH[isLeapYear(year)][monthIndex(value)] + value->day - 1;
}

// Writes the date of a day number into out's year, month and day. Returns
// false, writing nothing, when the year does not fit the 16-bit year field
// (whose lowest values are the null marker and below).
bool setDate(DateTimeValue* out, int64_t number) {
  const int64_t cycles = floorDiv(number, DAYS_PER_400_YEARS);
  const int64_t inCycle = number - cycles * DAYS_PER_400_YEARS;
  int64_t year = inCycle / 366;
  while (daysBeforeYear(year + 1) <= inCycle) ++year;
  const int dayOfYear = static_cast<int>(inCycle - daysBeforeYear(year));
  const int64_t yearField = cycles * 400 + year - 1900;
  if (yearField <= kNoDatePart || yearField > INT16_MAX) return false;
  const int leap = isLeapYear(year);
  int month = 0;
  while (DAYS_BEFORE_MONTH[leap][month + 1] <= dayOfYear) ++month;
  out->year = static_cast<int16_t>(yearField);
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(dayOfYear - DAYS_BEFORE_MONTH[leap][month] + 1);
  return true;
}

// The text fields of a parse: three date fields in text order, then hour,
// minute, second and fraction.
enum Field { DATE_1, DATE_2, DATE_3, HOUR, MINUTE, SECOND, FRACTION, FIELD_COUNT };
enum DatePart { MONTH, DAY, YEAR };

constexpr DatePart DATE_ORDERS[3][3] = {{MONTH, DAY, YEAR}, {DAY, MONTH, YEAR}, {YEAR, MONTH, DAY}};
constexpr int MAX_NUMBER_DIGITS = 19;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '-' || c == '/' || c == ',' || c == '.' || c == ':'; }

struct Parse {
  const DatePart* order;  // null until a field needs it: see dateOrder
  int first;  // the first field of the mode
  int last;   // its last field
  int field;  // the field the next number fills
  bool set[FIELD_COUNT] = {};
  uint64_t value[FIELD_COUNT] = {};
  int16_t month = 0;  // 1..12, when the date part MONTH is set
  int16_t day = 0;
  int32_t year = 0;   // full year
};

// Checks and stores a date-part number of `digits` digits.
int setDatePart(Parse& parse, DatePart part, uint64_t number, int digits) {
  switch (part) {
    case MONTH:
      if (number < 1 || number > 12) return DT_ERROR_MONTH;
      parse.month = static_cast<int16_t>(number);
      return 0;
    case DAY:
      if (number < 1 || number > 31) return DT_ERROR_DAY;
      parse.day = static_cast<int16_t>(number);
      return 0;
    case YEAR:
      if (digits != 2 && digits != 4) return DT_ERROR_YEAR;
      parse.year = static_cast<int32_t>(digits == 4 ? number : number + (number >= 50 ? 1900 : 2000));
      return 0;
  }
  return DT_ERROR_TEXT;
}

// Checks a time-field number; the fraction becomes microseconds, its digits
// read as a decimal fraction of a second.
int checkTimeField(int field, uint64_t& number, int digits) {
  switch (field) {
    case HOUR: return number <= 23 ? 0 : DT_ERROR_HOUR;
    case MINUTE: return number <= 59 ? 0 : DT_ERROR_MINUTE;
    case SECOND: return number <= 59 ? 0 : DT_ERROR_SECOND;
    default: break;
  }
  if (number >= 1000000) return DT_ERROR_FRACTION;
  for (int d = digits; d < 6; ++d) number *= 10;
  for (int d = digits; d > 6; --d) number /= 10;
  return 0;
}

int datePartOrder() {
  const UINT order = GetProfileInt("intl", "iDate", 0);
  return order == 1 || order == 2 ? static_cast<int>(order) : 0;
}

// The order of the date fields, read from WIN.INI the first time a field
// needs it; a date that starts with a four-digit year never reads it.
const DatePart* dateOrder(Parse& parse) {
  if (parse.order == nullptr) parse.order = DATE_ORDERS[datePartOrder()];
  return parse.order;
}

int takeNumber(Parse& parse, const char*& p) {
  const char* start = p;
  uint64_t number = 0;
  while (isDigit(*p)) {
    if (p - start >= MAX_NUMBER_DIGITS) return DT_ERROR_TEXT;
    number = number * 10 + static_cast<uint64_t>(*p++ - '0');
  }
  const int digits = static_cast<int>(p - start);
  const int field = parse.field;
  if (field > parse.last) return DT_ERROR_TEXT;
  if (field == DATE_1 && digits == 4) parse.order = DATE_ORDERS[2];
  int error = field <= DATE_3 ? setDatePart(parse, dateOrder(parse)[field], number, digits)
                              : checkTimeField(field, number, digits);
  if (error != 0) return error;
  parse.value[field] = number;
  parse.set[field] = true;
  parse.field = field + 1;
  return 0;
}

// A month name in the month field, looked up among the parse names without
// regard to case.
int takeMonthName(Parse& parse, const char*& p) {
  const char* start = p;
  while (IsCharAlpha(*p)) ++p;
  const int field = parse.field;
  if (field > DATE_3 || dateOrder(parse)[field] != MONTH) return DT_ERROR_TEXT;
  const size_t length = static_cast<size_t>(p - start);
  char name[LOCALE_NAME_SIZE];
  if (length >= sizeof name) return DT_ERROR_TEXT;
  std::memcpy(name, start, length);
  name[length] = '\0';
  for (const MonthParseName& entry : fmtLocale().monthParseNames) {
    if (entry.name[0] != '\0' && lstrcmpi(entry.name, name) == 0) {
      parse.month = entry.month;
      parse.set[field] = true;
      parse.field = field + 1;
      return 0;
    }
  }
  return DT_ERROR_TEXT;
}

// "AM" or "PM" after an hour; a further number then fills the mode's last
// field.
int takeMeridiem(Parse& parse, bool pm) {
  if (!parse.set[HOUR]) return DT_ERROR_TEXT;
  uint64_t& hour = parse.value[HOUR];
  if (!pm) {
    if (hour == 0 && parse.value[MINUTE] == 0) return DT_ERROR_HOUR;
    if (hour == 12) hour = 0;
    parse.field = parse.last;
    return 0;
  }
  if (hour == 12) return 0;
  hour += 12;
  if (hour > 23) return DT_ERROR_HOUR;
  parse.field = parse.last;
  return 0;
}

bool isMeridiem(const char* p, char letter) {
  return (p[0] | 0x20) == letter && (p[1] | 0x20) == 'm';
}

int parseText(Parse& parse, const char* text) {
  for (const char* p = text; *p != '\0';) {
    if (*p == ' ') {
      ++p;
    } else if (isDigit(*p)) {
      if (int error = takeNumber(parse, p)) return error;
    } else if (isSeparator(*p)) {
      if (!parse.set[parse.first]) return DT_ERROR_TEXT;
      ++p;
    } else if (parse.set[HOUR] && (isMeridiem(p, 'a') || isMeridiem(p, 'p'))) {
      if (int error = takeMeridiem(parse, isMeridiem(p, 'p'))) return error;
      p += 2;
    } else if (IsCharAlpha(*p)) {
      if (int error = takeMonthName(parse, p)) return error;
    } else {
      return DT_ERROR_TEXT;
    }
  }
  return 0;
}

}  // namespace

void fmtMakeDateTime(DateTimeValue* out, int year, int month, int day, int hour, int minute, int second,
                     int32_t microseconds) {
  *out = DateTimeValue{static_cast<uint32_t>(microseconds),
                       static_cast<int16_t>(year - 1900),
                       static_cast<uint8_t>(month - 1),
                       static_cast<uint8_t>(day),
                       static_cast<uint8_t>(hour),
                       static_cast<uint8_t>(minute),
                       static_cast<uint8_t>(second),
                       0};
}

void fmtNow(DateTimeValue* out) {
  const LocalTime now = clockLocalTime();
  fmtMakeDateTime(out, now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond * 1000);
}

int32_t fmtDaysBetween(const DateTimeValue* a, const DateTimeValue* b) {
  return static_cast<int32_t>(dayNumber(a) - dayNumber(b));
}

int32_t fmtSecondsBetween(const DateTimeValue* a, const DateTimeValue* b) {
  return (a->hour - b->hour) * 3600 + (a->minute - b->minute) * 60 + (a->second - b->second);
}

int32_t fmtMicrosecondsBetween(const DateTimeValue* a, const DateTimeValue* b) {
  return static_cast<int32_t>(a->microseconds) - static_cast<int32_t>(b->microseconds);
}

int fmtDayOfWeek(const DateTimeValue* value) {
  DateTimeValue sunday{};
  fmtMakeDateTime(&sunday, 1899, 1, 1, 0, 0, 0, 0);
  const int64_t days = dayNumber(value) - dayNumber(&sunday);
  return static_cast<int>(days - floorDiv(days, 7) * 7);
}

int fmtDayName(int dayOfWeek, char* buffer) {
  if (dayOfWeek < 0 || dayOfWeek > 6 || buffer == nullptr) return 0;
  std::strcpy(buffer, fmtLocale().longDayNames[dayOfWeek]);
  return 1;
}

void fmtAddDays(DateTimeValue* out, const DateTimeValue* in, int32_t days) {
  *out = *in;
  if (days == 0) return;
  // A date whose year the year field cannot hold becomes a null date rather
  // than wrapping round to another one.
  if (!setDate(out, dayNumber(in) + days)) out->year = kNoDatePart;
}

int gfParseDateTime(DateTimeValue* out, const char* text, int mode) {
  Parse parse{};
  parse.first = mode == DT_PARSE_TIME ? HOUR : DATE_1;
  parse.last = mode == DT_PARSE_DATETIME || mode == DT_PARSE_TIME ? FRACTION : DATE_3;
  parse.field = parse.first;
  if (int error = parseText(parse, text != nullptr ? text : "")) return error;

  if (mode == DT_PARSE_TIME) {
    if (!parse.set[HOUR]) return DT_ERROR_TEXT;
  } else {
    if (!(parse.set[DATE_1] && parse.set[DATE_2] && parse.set[DATE_3])) return DT_ERROR_TEXT;
    if (parse.day > DAYS_IN_MONTH[isLeapYear(parse.year)][parse.month - 1]) return DT_ERROR_DAY;
  }
  const auto hour = static_cast<int>(parse.value[HOUR]);
  const auto minute = static_cast<int>(parse.value[MINUTE]);
  const auto second = static_cast<int>(parse.value[SECOND]);
  const auto microseconds = static_cast<int32_t>(parse.value[FRACTION]);
  if (mode == DT_PARSE_TIME) {
    out->year = kNoDatePart;
    out->hour = static_cast<uint8_t>(hour);
    out->minute = static_cast<uint8_t>(minute);
    out->second = static_cast<uint8_t>(second);
    out->microseconds = static_cast<uint32_t>(microseconds);
    return 0;
  }
  if (mode == DT_PARSE_DATE) {
    fmtMakeDateTime(out, parse.year, parse.month, parse.day, kNoTimePart, 0, 0, 0);
    return 0;
  }
  fmtMakeDateTime(out, parse.year, parse.month, parse.day, hour, minute, second, microseconds);
  return 0;
}

namespace {

// `now` formatted with the date-time format `formatText` into `out`.
void formatNow(char* out, const char* formatText, const DateTimeValue& now) {
  if (out == nullptr) return;
  DisplayFormat code[256];
  out[0] = '\0';
  if (gfCompileDateTimeFormat(code, formatText, sizeof code) != FMT_VALID) return;
  gfFormatDateTime(out, FMT_NOW_TEXT_MAX, code, &now, FMT_CHOICE_VALUE);
}

}  // namespace

void fmtNowText(char* dateText, char* timeText) {
  DateTimeValue now;
  fmtNow(&now);
  formatNow(dateText, "[SHORTDATE]", now);
  formatNow(timeText, "hh:mm:ss", now);
}
