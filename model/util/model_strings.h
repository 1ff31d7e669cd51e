// The report-syntax strings of the engine module's string table: the syntax
// error with its position, the release error and the caption of error boxes.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_MSG_SYNTAX_ERROR = 14093;  // "Line %d  Column %d: incorrect syntax."
constexpr unsigned GF_MSG_BAD_RELEASE = 14104;
constexpr unsigned GF_MSG_SYNTAX_ERROR_CAPTION = 14130;  // "Gridform Error", over the compiler's boxes

extern const StringResource modelStringTable[];
extern const std::size_t modelStringTableCount;
