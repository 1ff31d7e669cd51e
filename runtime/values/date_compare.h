// Orderings of date and time values, for the expression engine's comparisons
// and for sorting and grouping on date, date-time and time columns.
#pragma once

#include "runtime/values/date_time_value.h"

// Each returns a negative number, 0 or a positive number. Years compare as
// signed numbers, so dates before 1900 come before later ones and a value
// without a date (kNoDatePart) before every date; the other fields compare
// as unsigned bytes, and microseconds give -1, 0 or 1.

// Year, month, day.
int shCompareDate(const DateTimeValue* left, const DateTimeValue* right);

// Year, month, day, hour, minute, second, microseconds.
int shCompareDateTime(const DateTimeValue* left, const DateTimeValue* right);

// Hour, minute, second, microseconds.
int shCompareTime(const DateTimeValue* left, const DateTimeValue* right);
