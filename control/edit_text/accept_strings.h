// The messages the control shows when an edited item is refused, in the
// engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_MSG_VALUE_REQUIRED = 14034;    // "Value required for this item."
constexpr unsigned GF_MSG_FAILS_VALIDATION = 14062;  // "Item '%s' does not pass validation test."
constexpr unsigned GF_MSG_BAD_CRITERIA = 14101;      // "Specified criteria is invalid."

extern const StringResource acceptStringTable[];
extern const std::size_t acceptStringTableCount;
