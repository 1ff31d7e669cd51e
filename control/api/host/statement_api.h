// What the host may read and change while the control tells it of a
// database statement: the last database error during the error
// notification, and the SQL text, row and buffer of the statement being
// executed during its preview.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Copies the last database error's text into `buffer` (cut to `length`
// bytes with its NUL; empty when there is none) and returns the error code,
// which is 0 outside a database-error notification. -5 for a null buffer, a
// length below 1 or a window that is no control; a database code of -5
// reads the same.
int32_t gfApiGetDbError(HWND window, char* buffer, int32_t length);

// The length of that text, 0 when there is none; -5 for a window that is
// no control.
int32_t gfApiGetDbErrorLength(HWND window);

// The SQL text of the statement being executed, which stays the executor's;
// null when there is none, for a window that is no control or a nested
// member that cannot be entered. Exported under this name.
extern "C" __attribute__((visibility("default"))) char* GFSQLGETSYNTAX(HWND window);

// Puts `text` in place of the statement's SQL text. The text must fit the
// capacity the executor gave it (its length below the capacity), because
// the executor owns that buffer. 0; -5 for a text that does not fit, a
// null text, a nested member, no statement being executed, or a window
// that is no control.
int32_t gfApiSetSqlSyntax(HWND window, const char* text);

// The row (from 1) of the statement being executed, and its buffer (0
// primary, 1 delete, 2 filter). -5 when no row is being written, for a
// nested member or a window that is no control.
int32_t gfApiGetSqlRow(HWND window);
int32_t gfApiGetSqlBuffer(HWND window);
