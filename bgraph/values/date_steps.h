// Calendar steps on date/time values, by which axis scaling moves its ticks:
// years, months, days, hours, minutes, seconds and microseconds, each unit
// carrying into the next larger one. Each step takes a count of either sign
// (a negative count steps back, borrowing from the larger units) and
// changes the value's record in place; a step that fails changes nothing.
#pragma once

#include <cstdint>

class BgrDateTimeValue;

// Calendar units as axes number them.
constexpr int16_t BGR_UNIT_YEARS = 1;
constexpr int16_t BGR_UNIT_MONTHS = 2;
constexpr int16_t BGR_UNIT_DAYS = 3;
constexpr int16_t BGR_UNIT_HOURS = 4;
constexpr int16_t BGR_UNIT_MINUTES = 5;
constexpr int16_t BGR_UNIT_SECONDS = 6;
constexpr int16_t BGR_UNIT_MICROSECONDS = 7;

// The year field moves by n, wrapping at 16 bits; 29 February becomes 28
// February outside leap years. Returns 0.
int bgrDateAddYears(int32_t n, BgrDateTimeValue* value);

// Months carry into (and borrow from) years; a day past the end of the new month becomes its
// last day (31 January + 1 month is 29 February in a leap year). Returns 0.
int bgrDateAddMonths(int32_t n, BgrDateTimeValue* value);

// The calendar day step, carrying into months and years. Returns 0.
int bgrDateAddDays(int32_t n, BgrDateTimeValue* value);

// Hours carry into days. A value without a date counts hours past 23
// without wrapping, up to 128: beyond that, or below 0, the step fails with
// -1.
int bgrDateAddHours(int32_t n, BgrDateTimeValue* value);

// Minutes, seconds and microseconds carry into the next unit; -1 when the
// hour step they reach fails.
int bgrDateAddMinutes(int32_t n, BgrDateTimeValue* value);
int bgrDateAddSeconds(int32_t n, BgrDateTimeValue* value);
int bgrDateAddMicroseconds(int32_t n, BgrDateTimeValue* value);
