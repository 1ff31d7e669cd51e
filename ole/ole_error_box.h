// The OLE layer's error box: a result of the layer shown to the user with
// its message text, its code and the marker beside it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Shows `result` in a box owned by `owner`: nothing for 0 and for codes
// outside -6000..6000 (which have no message texts). A result whose high
// word is 0 or -1 is a plain code; otherwise the code is the high word and
// the detail the low word. Returns 1 when `result` is negative, else 0.
int16_t ztoleErrorBox(HWND owner, int32_t result);
