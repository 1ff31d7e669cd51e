// Retrieving a control's rows by window handle, as the retrieve message
// does.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Sends GFM_RETRIEVE to `window` with `flag` as wParam and `arguments` as
// lParam, and answers what the message answered.
int32_t gfApiRetrieve(HWND window, int32_t arguments, int16_t flag);
