// The values an update writes: a row's current or original value of a
// column, written into the statement as a literal (text with quotes doubled,
// doubles as the shortest text that reads back the same, the driver's date
// and time literals) or bound to a parameter marker.
#pragma once

#include <cstdint>
#include <string>

#include "data/row_records.h"

struct UpdateContext;

// The current value of `column` in row `row` of `rows`, or with `original`
// set the row's saved original when it keeps one; null for NULL. Read
// through the share value hooks when the table's rows pass through them.
void* gfUpdateCellValue(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original);

// 1 when that value is NULL, else 0.
int gfUpdateValueIsNull(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original);

// 1 when the row keeps an original value of `column` (it was modified).
int gfUpdateColumnModified(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column);

// Appends the value of `column` (original or current, as above) to the
// statement: bound through gfUpdateBindValue when parameters are used, else
// as a literal. 1, or 0 with the reason in the block (error -3) when the
// value is a number that is not finite (NaN, an infinity) or the driver
// gives no literal for a date or time value.
int gfUpdateAppendValue(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original);

// Writes the marker of the next parameter (":n" or "?") and binds `value`,
// a value of `column`, to the parameter of that number (made on first use,
// its buffer reused when the type stays and the value was not NULL); the
// next parameter number then goes up by one.
void gfUpdateBindValue(UpdateContext* context, int16_t column, const void* value);

// Drops the parameters numbered from the next parameter number on, which
// the statement just built does not use.
void gfUpdateTrimParams(UpdateContext* context);

// Appends `text` to the statement being built.
void gfUpdateAppend(UpdateContext* context, const char* text);

// `text` as a string literal: in single quotes, every single quote inside
// doubled.
std::string gfUpdateQuotedText(const char* text);
