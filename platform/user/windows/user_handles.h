// The one source of USER handles: windows, menus and cursors draw their
// 16-bit values from it, in increasing order, and a value is never given out
// twice, so a handle kept after its object is gone can never name another.
#pragma once

#include "platform/win_types.h"

// A fresh handle, or 0 once the 16-bit range is used up. Values below 0x10
// and the top two are never given, so HWND_BOTTOM (1) and the topmost
// markers (0xFFFF, 0xFFFE) never name a window.
HANDLE allocateUserHandle();
