// Writing items of a control by window handle. Every setter works on the
// primary buffer, converts the value to the column's storage type, stores
// it as an edit (the original kept, the row flagged modified) and repaints
// the cell; a null source pointer stores a null item. A control that shows
// another control's rows passes the call to that control. The column's
// validation rule is not run and no item notification is sent.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct DateTimeValue;
struct DEC;

// Char and timestamp columns; the text is stored as given, whatever the
// column's declared length (fixed-width consumers cut it themselves).
int16_t gfApiSetItemString(HWND window, int32_t row, int16_t column, const char* text);

// Number, decimal, real, long and ulong columns. Into long and ulong
// columns fractions are cut toward zero.
int16_t gfApiSetItemNumber(HWND window, int32_t row, int16_t column, const double* value);
int16_t gfApiSetItemDecimal(HWND window, int32_t row, int16_t column, const DEC* value);
int16_t gfApiSetItemLong(HWND window, int32_t row, int16_t column, const int32_t* value);
int16_t gfApiSetItemReal(HWND window, int32_t row, int16_t column, const float* value);
int16_t gfApiSetItemULong(HWND window, int32_t row, int16_t column, const uint32_t* value);

// Datetime, date and time columns: a date keeps no time (hour byte 255), a
// time no date (year 0x8001), and a datetime given without a time becomes
// midnight.
int16_t gfApiSetItemDateTime(HWND window, int32_t row, int16_t column, const DateTimeValue* value);
