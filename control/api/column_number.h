// A column's number by name, as host programs, the in-place edit, the
// drop-down children and the graph's label reports look columns up.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// The number of the column named `name` in the control of `window`
// (letter case ignored, the name cut at its first tab and to 49
// characters); for the name of a compute object its computed-field id (from
// 1001, registered by the call), for a column object its column's number;
// 0 for any other name. GF_API_BAD_ARGUMENT for a null name or a window
// that is no control.
int16_t gfApiGetColumnNumber(HWND window, const char* name);
