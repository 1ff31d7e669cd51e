// Monochrome cursors read from .cur files: the directory entry of the
// system's cursor size, its two masks turned top row first, made into a
// cursor for the window's instance.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// The cursor in cursor file `fileName` (a Windows path), or 0 when the file
// cannot be read, is not a cursor file of type 2, has no entry of the system
// cursor size (SM_CXCURSOR x SM_CYCURSOR), or holds a colour cursor. Reports
// nothing to the user. The caller destroys the cursor with DestroyCursor.
HCURSOR shLoadCursorFile(HWND window, const char* fileName);
