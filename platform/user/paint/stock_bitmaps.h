// The system's stock bitmaps, loaded by LoadBitmap(0, OBM_*): the check-box
// sheet and the combo-box arrow, drawn in Windows 3.1's look.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/windows/window.h"
#include "platform/win_types.h"

inline const LPCSTR OBM_CHECKBOXES = MAKEINTRESOURCE(32759);  // 4 × 3 cells of 13 × 13
inline const LPCSTR OBM_COMBO = MAKEINTRESOURCE(32738);       // 16 × 16

// A new bitmap of a stock picture (instance 0) or of a module's bitmap
// resource (module_bitmaps.h), which the caller deletes; 0 for any other
// name.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
