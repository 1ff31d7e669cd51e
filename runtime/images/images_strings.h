// The image and cursor loaders' strings in the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned SH_STR_CURSOR_CANNOT_OPEN = 7003;  // "Cannot open cursor file '%s'."
constexpr unsigned SH_STR_CURSOR_NOT_VALID = 7004;    // "File '%s' is not a valid cursor."
constexpr unsigned SH_STR_CURSOR_COLOUR = 7008;       // "... Only monochrome cursors supported."

extern const StringResource shImagesStringTable[];
extern const std::size_t shImagesStringTableCount;
