// Describe requests: the text a control answers about its report and
// objects, as the expression function DESCRIBE asks for it.
#pragma once

#include "platform/win_types.h"

// The answer to Describe request `request` for the control of `window`, a
// NUL-terminated text in the report's pool that the caller frees, or null
// when there is no answer.
char* gfDescribe(HWND window, const char* request);
