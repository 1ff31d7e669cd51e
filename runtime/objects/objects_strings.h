// The runtime's strings in the engine module's string table: the release
// caption and the not-supported message.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned SH_STR_RELEASE_CAPTION = 407;  // "Release %d.%d"
constexpr unsigned SH_STR_NOT_SUPPORTED = 408;

extern const StringResource shObjectsStringTable[];
extern const std::size_t shObjectsStringTableCount;
