// The strings of the row and database code in the engine module's string
// table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

extern const StringResource dataStringTable[];
extern const std::size_t dataStringTableCount;
