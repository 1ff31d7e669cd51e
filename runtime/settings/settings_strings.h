// The settings strings of the engine module's string table: for each product
// of the family, its module prefix, one blank and its WIN.INI section name.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned SH_MSG_FIRST_INI_SECTION = 7029;  // "zt Zanthor"
constexpr unsigned SH_INI_SECTION_COUNT = 3;

extern const StringResource shSettingsStringTable[];
extern const std::size_t shSettingsStringTableCount;
