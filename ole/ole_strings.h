// The OLE container's strings in the engine module's string table: the
// error box's two formats and the messages of the session codes. The
// message of code c is string 6000 - c for -6000 <= c <= 0 and 8000 + c for
// 1 <= c <= 6000.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned OLE_STR_INFORMATION_FORMAT = 8021;
constexpr unsigned OLE_STR_ERROR_FORMAT = 8022;

extern const StringResource oleStringTable[];
extern const std::size_t oleStringTableCount;
