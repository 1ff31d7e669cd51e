// The value a column of a new row starts with, from the column's initial
// text: "null" (or none), "spaces", "empty", "today", or a literal of the
// column's type.
#pragma once

#include <cstdint>

struct ReportObject;

// A new piece of the control's pool holding the initial value of column
// `column` in its stored form, or null for a NULL start (no initial text,
// "null", a type the word does not fit, a text that does not parse as a
// date or time, or a column of another type). Words are matched without
// regard to case. "spaces" gives width spaces in a char column, "empty" the
// empty text, "today" the current local date and time (a date column keeps
// no time part, a time column no date part). Other text is copied into a
// char column as it stands, and converted for number, decimal (rescaled to
// the column's scale), real and long or ulong columns (truncated toward
// zero); an unparsable number gives 0.
void* tblInitialValue(ReportObject* report, int16_t column);
