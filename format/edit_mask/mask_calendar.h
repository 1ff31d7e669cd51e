// The calendar the mask rules use (leap years, days in a month, day of the
// year) and the month abbreviations of three-letter month fields, read from
// the engine's string table each time they are needed.
#pragma once

#include "format/edit_mask/mask_record.h"

struct DateTimeValue;

// The Gregorian leap rule on a full year.
bool emIsLeapYear(int year);

// The full year of a value: its stored year + 1900, or + 2000 when the mask
// shows two year digits and the stored year is below 50.
int emValueYear(const EditMaskRecord* record, const DateTimeValue* value);

// The days of `month` (0-11) in a full year; 31 for a month outside 0-11,
// so that a day can be typed before its month.
int emDaysInMonthOf(int year, int month);

// The days in the value's month, in its year.
int emDaysInMonth(const EditMaskRecord* record, const DateTimeValue* value);

// Day of the year (1 on 1 January) of the value.
int emDateToDayOfYear(const EditMaskRecord* record, const DateTimeValue* value);

// Sets the value's month and day from a day of the year in the value's year.
void emDayOfYearToDate(const EditMaskRecord* record, int dayOfYear, DateTimeValue* value);

// A pool copy (record's pool and tag; the caller frees it) of the
// abbreviation of the value's month; null for a month outside 0-11.
char* emMonthName(const EditMaskRecord* record, const DateTimeValue* value);

// The month 0-11 whose abbreviation equals `name` without regard to case,
// -1 when none.
int emMonthIndex(const char* name);

// A pool copy of the abbreviation of the first month, in calendar order,
// that begins with `prefix` without regard to case; null when none.
char* emMatchMonthName(const char* prefix, const EditMaskRecord* record);

// A pool copy of the next month after the month `name`, in calendar order,
// whose first n + 1 letters equal those of `name` without regard to case;
// null when none.
char* emNextMonthName(const EditMaskRecord* record, const char* name, int n);
