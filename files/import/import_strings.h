// The strings of import in the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned IMPORT_STR_CONTINUE = 14095;  // a field failed validation: go on?
constexpr unsigned IMPORT_STR_TITLE = 14147;     // the file dialog's title
constexpr unsigned IMPORT_STR_FILTERS = 14150;   // its file types, TAB-separated

extern const StringResource importStringTable[];
extern const std::size_t importStringTableCount;
