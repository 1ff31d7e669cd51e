// The window-handle entries the drop-down child look-ups call on a child
// control, in their simplest honest form until the control's API is built:
// a column's number by name, its item type, an item as text, and the first
// row for which a boolean expression is true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

struct DateTimeValue;
struct ReportObject;

// gfApiGetItemString's answer for a null item.
constexpr int32_t GF_API_NOT_FOUND = -6;

// Writes a date-time value of type `type` (3 datetime, 4 date, 5 time) in
// its fixed form: yyyy-mm-dd hh:mm:ss.ffffff, yyyy-mm-dd or hh:mm:ss.ffffff.
void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type);

// The number of the column named `name` (ignoring case) in the control of
// `window`; 0 when unknown, -5 when the window has no control.
int16_t gfApiGetColumnNumber(HWND window, const char* name);

// The data type code of column `column` of the control of `window`; 0 when
// there is no such column.
uint8_t gfApiGetItemType(HWND window, int16_t column);

// Writes the text of the item of 1-based row `row` and column `column` into
// `buffer` (`size` bytes): texts as stored, numbers with up to 15 significant
// digits, dates, times and datetimes in their fixed forms. Returns the
// length, GF_API_NOT_FOUND for a null item (buffer emptied), -1 for a row or
// column outside the table, -5 when the window has no control.
int32_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int size);

// The same for the control's report record itself.
int32_t gfReportItemString(ReportObject* report, int32_t row, int16_t column, char* buffer, int size);

// The first 1-based row from `start` (0 counts as 1) to `end` of the control
// of `window` for which the boolean `expression` is true; 0 when none, -1
// when the expression does not compile, -5 when the window has no control.
int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end);
