// The graph text code's strings in the engine module's string table: the
// default display format and the default face of graph texts.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned BGR_STR_DEFAULT_FORMAT = 5191;  // "[General]"
constexpr unsigned BGR_STR_DEFAULT_FACE = 5192;    // "Arial"

extern const StringResource bgrTextStringTable[];
extern const std::size_t bgrTextStringTableCount;
