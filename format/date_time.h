// The calendar arithmetic on DateTimeValue, the one record in which the
// engine holds dates, times and datetimes (row values, expression results,
// retrieval arguments, graph values), and the parser that turns typed or
// stored text into a value under the locale's day-month-year order.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

// gfParseDateTime modes.
constexpr int DT_PARSE_DATE_MIDNIGHT = 0;  // a date, time 00:00:00
constexpr int DT_PARSE_DATETIME = 1;
constexpr int DT_PARSE_DATE = 2;           // a date, time part null
constexpr int DT_PARSE_TIME = 3;           // a time, date part null

// gfParseDateTime results other than 0.
constexpr int DT_ERROR_DAY = 1;
constexpr int DT_ERROR_MONTH = 2;
constexpr int DT_ERROR_SECOND = 3;
constexpr int DT_ERROR_MINUTE = 4;
constexpr int DT_ERROR_HOUR = 5;
constexpr int DT_ERROR_TEXT = 6;  // unexpected text or a missing field
constexpr int DT_ERROR_YEAR = 7;
constexpr int DT_ERROR_FRACTION = 8;

// Fills out from a full year and a month 1..12, without checking anything.
void fmtMakeDateTime(DateTimeValue* out, int year, int month, int day, int hour, int minute, int second,
                     int32_t microseconds);

// The current local date and time from the platform clock, the fraction
// being its milliseconds x 1000.
void fmtNow(DateTimeValue* out);

// The longest text fmtNowText writes into each buffer, without its NUL.
constexpr int FMT_NOW_TEXT_MAX = 11;

// The current date as "[SHORTDATE]" formats it and the current time as
// "hh:mm:ss", each at most FMT_NOW_TEXT_MAX characters and a NUL; either
// buffer may be null.
void fmtNowText(char* dateText, char* timeText);

// Days from date b to date a (a - b) on the Gregorian calendar, extended to
// years before its introduction; the time parts are ignored. Neither this nor
// the other arithmetic tests for null parts: callers test the markers first.
int32_t fmtDaysBetween(const DateTimeValue* a, const DateTimeValue* b);

// (hour, minute, second of a) - (those of b) in seconds; dates and
// fractions are ignored.
int32_t fmtSecondsBetween(const DateTimeValue* a, const DateTimeValue* b);

// Microseconds of a - microseconds of b.
int32_t fmtMicrosecondsBetween(const DateTimeValue* a, const DateTimeValue* b);

// 0 (Sunday)..6 (Saturday), for any year.
int fmtDayOfWeek(const DateTimeValue* value);

// Copies the locale's long name of the day (0 Sunday..6 Saturday) into
// buffer, which holds at least 30 bytes, and returns 1; 0 for a day outside
// 0..6 or a null buffer.
int fmtDayName(int dayOfWeek, char* buffer);

// out = in moved by a signed number of days; the time part is unchanged. A
// date whose year the year field cannot hold (beyond 34667 or before -30866)
// is a null date.
void fmtAddDays(DateTimeValue* out, const DateTimeValue* in, int32_t days);

// Parses text as the mode asks. The date fields come in the order of WIN.INI
// [intl] iDate (0 month-day-year, 1 day-month-year, 2 year-month-day), read at
// each call, unless the first field has four digits, which makes it
// year-month-day. Returns 0 and fills out, or the first DT_ERROR_ code met
// with out unchanged. Mode DT_PARSE_TIME leaves out's month and day as they
// were.
int gfParseDateTime(DateTimeValue* out, const char* text, int mode);
