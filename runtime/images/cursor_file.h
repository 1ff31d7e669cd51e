// Monochrome cursors read from .cur files or library entries: the directory
// entry of the system's cursor size, its two masks turned top row first,
// made into a cursor for the window's instance. Cursor files are named by
// downloaded reports: every offset and extent is checked against the file.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// The cursor in `name` (an entry of the first of `libraries` that has one,
// else a file where the untrusted-content policy allows it), or 0 when it
// cannot be read, is not a cursor file of type 2, has no entry of the system
// cursor size (SM_CXCURSOR x SM_CYCURSOR), holds a colour cursor, or its
// image does not fit the file. With `showErrors` the reason is boxed over
// `window`. `heap` and `tag` are the caller's and hold nothing afterwards.
// The caller destroys the cursor with DestroyCursor.
HCURSOR shLoadCursorFile(PoolHeap* heap, uint32_t tag, HWND window, const char* name, BOOL showErrors,
                         const char* const* libraries);

// Reverse the byte order of a cursor directory head (three words) or of an
// entry's hotspot words, size and offset; each returns the pointer past it.
uint8_t* shSwapCursorHeader(uint8_t* head);
uint8_t* shSwapCursorEntry(uint8_t* entry);
