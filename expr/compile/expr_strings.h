// The messages of the expression compiler in the engine module's string
// table, by the numbers its errors carry.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

extern const StringResource exprStringTable[];
extern const std::size_t exprStringTableCount;
