// Window-handle operations that do more than read or set one value: check
// that an expression compiles, find the first required item still empty,
// change the control's window style, and write the control's memory blocks
// to a file for diagnosis. Each takes the control's window first and
// answers with the window-handle result codes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// 0 when `expression` compiles for the control as an expression of any
// result type (the compiled form is freed at once); -7 when it does not,
// the user being shown the error unless the control keeps quiet; -5 for a
// null text or a window that is no control.
int32_t gfApiVerifyExpression(HWND window, const char* expression);

// Finds the first required item that is still empty in `buffer` (0 primary,
// 2 filter; any other buffer has no rows to search) from `*row` and
// `*column` on (below 1 counts as 1; a column past the last starts at the
// next row), skipping rows that are not modified and columns that are not
// updatable when `modifiedOnly` is set. In query mode the criteria's
// required columns are checked instead. On return `*row` and `*column` hold
// the item (1-based) and `name` the column object's name, cut to fit
// `nameSize` bytes; or 0, 0 and "" when there is none. 0, or -5 for a null
// pointer, a zero `nameSize` or a window that is no control.
int32_t gfApiFindRequired(HWND window, int16_t buffer, int32_t* row, int16_t* column, char* name, size_t nameSize,
                          int16_t modifiedOnly);

// Makes `style` the control's window style: the scroll-bar children are made
// or destroyed when the scroll bits change, the window's own vertical bar is
// hidden when the control has none or shows a child bar instead, and the
// scroll bars are worked out again. 0, or -5 for a window that is no
// control.
int32_t gfApiSetStyle(HWND window, uint32_t style);

// Writes every block of the control's pool to the new file `fileName`,
// with the control's connection texts blanked, for they may hold a log-on
// name and a password. The file must lie where the untrusted-content policy
// allows files, and pool dumps must be allowed for the process. 0, or -5
// for a window that is no control, a file that is refused or cannot be
// written, or dumps that are forbidden.
int32_t gfApiDumpPool(HWND window, const char* fileName);

// Sizes column `column` to its widest text: the texts of rows 1 to
// `lastRow` (no further than the row count), in grid and crosstab reports
// also the texts of the column's heading objects (a heading compute with
// its value in row 1), measured in the column's fonts on the printer when
// `printer` is set, else on the window; the width starts at 4 pixels and
// `extra`, when given, is added. The width is applied with Modify. 0; -2
// for a column that does not exist or has no column object; -5 for a
// window that is no control, or when there is no printer DC or the Modify
// is refused.
int32_t gfApiAutosizeColumn(HWND window, int16_t column, int32_t lastRow, int16_t printer, const char* extra);

// Throws rows `first` to `last` (1-based; `last` lowered to the row count)
// of `buffer` (0 primary, 1 delete, 2 filter) away: they are freed, not
// moved to the delete buffer, and leave no trace for the update. A control
// that shows another control's rows works on that control's rows. After
// primary rows went the groups, aggregates, layout and scroll bars follow,
// and a current row after the range moves up with its row while one inside
// it becomes the row just before the range (the first row when there is
// none). 0, or -5 for a window that is no control, a bad buffer, or a
// range that is empty after the lowering.
int32_t gfApiRowsDiscard(HWND window, int32_t first, int32_t last, int16_t buffer);
