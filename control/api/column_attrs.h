// A column's type class and its display attributes by window handle: the
// display format, the border style and the validation rule, each read as
// its source text and set by compiling a new one (a text that does not
// compile leaves the old attribute in place); and the repaint of one
// column over the visible rows.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ApiRecords;

// Border styles run from 0 to this.
constexpr int16_t GF_API_LAST_BORDER_STYLE = 6;

// The column's type class: 1 char and timestamp, 2 number, 3 datetime,
// 4 date, 5 time, 10 decimal, 11 real, 12 long, 13 ulong; a computed
// field's class from its result; GF_API_BAD_ARGUMENT for a blob column.
int16_t gfApiGetColumnType(HWND window, int16_t column);

// The display format's source text in `buffer` (`length` bytes), empty
// when the column object has none; its length.
int16_t gfApiGetColumnFormat(HWND window, int16_t column, char* buffer, int16_t length);
int16_t gfApiGetColumnFormatLength(HWND window, int16_t column);
// Compiles `format` as the column's display format and repaints the column.
int16_t gfApiSetColumnFormat(HWND window, int16_t column, const char* format);

// The border attribute's default value (0 when none), and setting it; the
// style comes before the column, as in the control's private message.
int16_t gfApiGetBorderStyle(HWND window, int16_t column);
int16_t gfApiSetBorderStyle(HWND window, int16_t style, int16_t column);

// The validation rule's source text (empty when none) and its length;
// setting a rule ("" removes it). The rule is checked when edited text is
// accepted. Not for crosstab reports or nested members.
int16_t gfApiGetValidation(HWND window, int16_t column, char* buffer, int16_t length);
int16_t gfApiGetValidationLength(HWND window, int16_t column);
int16_t gfApiSetValidation(HWND window, int16_t column, const char* rule);

// Repaints column `column`'s object for all visible rows (with graph and
// OLE refresh), updating the window at once when `update` is non-zero.
// Nothing while the control shows no rows or its redraw is off.
void gfApiRepaintColumn(const ApiRecords& records, int16_t column, int update);
