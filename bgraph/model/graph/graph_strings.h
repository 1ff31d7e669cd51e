// The graph model's strings in the engine module's string table: the
// legend's label expressions and the names of the sample series.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned BGR_STR_LEGEND_SERIES = 3508;    // "series"
constexpr unsigned BGR_STR_LEGEND_CATEGORY = 3510;  // "category"
constexpr unsigned BGR_STR_SAMPLE_SERIES = 3608;    // "Series 1" .. 3610 "Series 3"

extern const StringResource bgrModelStringTable[];
extern const std::size_t bgrModelStringTableCount;
