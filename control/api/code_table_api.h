// A column's code-table entries by window handle. An entry's text is its
// display text, followed by a tab and its data text when it has one; entries
// are numbered from 1.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Entry texts are assembled in, and cut to, this many bytes.
constexpr int16_t GF_API_CODE_TEXT_SIZE = 256;

// The text of entry `entry` in `buffer` (`length` 1..256 bytes); the buffer
// is emptied when the column has no such entry. Its length.
int16_t gfApiGetCodeTableEntry(HWND window, int16_t column, char* buffer, int16_t length, int16_t entry);
int16_t gfApiGetCodeTableEntryLength(HWND window, int16_t column, int16_t entry);

// Sets entry `entry` from `text` (display text before its first tab, data
// text after; without a tab both are the whole text): an entry number past
// the end appends one entry; a column without a code table gets one. The
// indexes follow, the column's drop-down list is refilled and the column
// repainted.
int16_t gfApiSetCodeTableEntry(HWND window, int16_t column, const char* text, int16_t entry);

// Frees the column's code table (Modify does so before it builds one from a
// changed values text), empties the column's drop-down list and repaints.
// GF_API_BAD_COLUMN for a column without a code table, GF_API_BAD_ROW when an
// error was thrown on the way.
int16_t gfApiClearCodeTable(HWND window, int16_t column);
