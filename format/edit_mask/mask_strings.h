// The edit masks' strings in the engine module's string table: the month
// abbreviations of three-letter month fields.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned EM_STR_MONTHS = 800;  // 800-811, January first

extern const StringResource emStringTable[];
extern const std::size_t emStringTableCount;
