// The library manager's strings in the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned LM_STR_TITLE = 21300;       // "Library Manager"
constexpr unsigned LM_STR_DISK_ERROR = 21301;  // "Fatal disk error, retry?"
constexpr unsigned LM_STR_DISK_FULL = 21302;   // "Out of space on disk, retry?"

extern const StringResource lmStringTable[];
extern const std::size_t lmStringTableCount;
