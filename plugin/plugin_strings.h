// The plug-in host's messages in the engine module's string table. The host
// shows 1, 2, 3 and 7; the others belong to the table all the same.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned NP_STR_ERROR_LOADING = 1;
constexpr unsigned NP_STR_RUNTIME_NOT_LOADED = 2;
constexpr unsigned NP_STR_ROUTINES_MISSING = 3;
constexpr unsigned NP_STR_NO_THREAD = 4;
constexpr unsigned NP_STR_START_TIMED_OUT = 5;
constexpr unsigned NP_STR_NO_WINDOW_OBJECT = 6;
constexpr unsigned NP_STR_VERSION_MISMATCH = 7;
constexpr unsigned NP_STR_UNEXPECTED_ERROR = 8;

extern const StringResource npStringTable[];
extern const std::size_t npStringTableCount;
