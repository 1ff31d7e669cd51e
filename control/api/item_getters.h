// Reading items (one value of a row, a column and a buffer) of a control by
// window handle: typed getters with their conversions, the item length,
// the column's raw type code, and computed fields from id 1001. Rows count
// from 1; buffers are 0 primary, 1 delete, 2 filter; a non-zero `original`
// asks for the value as it was before the row was changed. Every getter
// reads the real rows also while the control is in query mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

struct DateTimeValue;
struct DEC;
struct ReportObject;

// The item as text in `buffer` (`length` bytes, cut to length - 1 and
// terminated): texts as stored, other types under the control's default
// display format. 0, or GF_API_NULL (empty buffer) for a null item, or the
// codes of a bad window, buffer, row, column or a blob column.
int16_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int16_t length,
                           int16_t bufferNumber, int16_t original);

// The same on the current values of the primary buffer, answering the
// length of the text copied instead of 0.
int32_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int size);

// As gfApiGetItemString into `*text`. With `length` 0 and a heap, the text
// is allocated from `heap` under `tag` (its length + 1 bytes), the pointer
// stored in `*text` and the allocated length in `*outLength`; with `length`
// 0 and no heap nothing is copied.
int16_t gfApiGetItemStringAlloc(HWND window, int32_t row, int16_t column, char** text, int16_t length,
                                int16_t bufferNumber, int16_t original, int16_t* outLength, PoolHeap* heap,
                                AllocMark tag);

// Number columns (number, decimal, real, long, ulong) as a double or a
// decimal; date, time and datetime columns as their 12 bytes.
int16_t gfApiGetItemNumber(HWND window, int32_t row, int16_t column, double* out, int16_t bufferNumber,
                           int16_t original);
int16_t gfApiGetItemDecimal(HWND window, int32_t row, int16_t column, DEC* out, int16_t bufferNumber,
                            int16_t original);
int16_t gfApiGetItemDateTime(HWND window, int32_t row, int16_t column, DateTimeValue* out, int16_t bufferNumber,
                             int16_t original);

// The item's length in bytes: a text's length (GF_API_NULL when null), the
// fixed size of the other types; GF_API_BAD_COLUMN for a blob column.
int16_t gfApiGetItemLength(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t original);

// The raw type code of column `column` (1..13); a computed field's type
// class. Exported under this name.
extern "C" int16_t GFGETITEMTYPE(HWND window, int16_t column);

// The type code of column `column`, 0 when there is no such column or the
// window is no control (for callers that only branch on the type).
uint8_t gfApiGetItemType(HWND window, int16_t column);

// Writes a date-time value of type `type` (3 datetime, 4 date, 5 time) in
// its fixed form: yyyy-mm-dd hh:mm:ss.ffffff, yyyy-mm-dd or hh:mm:ss.ffffff.
void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type);

// The value of column `column` of 1-based primary row `row` of `report` in
// its fixed data form (texts as stored, numbers with up to 15 significant
// digits, dates, times and datetimes as yyyy-mm-dd hh:mm:ss.ffffff or its
// date or time part), for comparing and finding values. Returns the length,
// GF_API_NULL for a null item (buffer emptied), GF_API_BAD_ROW for a row or
// column outside the table.
int32_t gfReportItemString(ReportObject* report, int32_t row, int16_t column, char* buffer, int size);
