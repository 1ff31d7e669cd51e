// The Save-As dialog's file types in the engine module's string table: four
// strings of "description|pattern|" pairs that join into one filter list.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned SAVEAS_STR_FILTERS_1 = 14270;  // CSV .. DIF
constexpr unsigned SAVEAS_STR_FILTERS_2 = 14271;  // Excel .. SQL
constexpr unsigned SAVEAS_STR_FILTERS_3 = 14272;  // SYLK .. Text
constexpr unsigned SAVEAS_STR_FILTERS_4 = 14273;  // WKS .. Windows Metafile

extern const StringResource saveAsStringTable[];
extern const std::size_t saveAsStringTableCount;
