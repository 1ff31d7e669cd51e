// The window-handle entries the drop-down child look-ups call on a child
// control, in their simplest honest form until the control's row API is
// built: the fixed text of a date-time value, and the first row for which a
// boolean expression is true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

struct DateTimeValue;

// Writes a date-time value of type `type` (3 datetime, 4 date, 5 time) in
// its fixed form: yyyy-mm-dd hh:mm:ss.ffffff, yyyy-mm-dd or hh:mm:ss.ffffff.
void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type);

// The first 1-based row from `start` (0 counts as 1) to `end` of the control
// of `window` for which the boolean `expression` is true; 0 when none, -1
// when the expression does not compile, -5 when the window has no control.
int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end);
