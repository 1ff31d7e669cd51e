// The print job's strings of the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_MSG_PRINT_PROGRESS = 14132;        // "Preparing page %ld of %ld."
constexpr unsigned GF_MSG_PRINT_TITLE = 14133;           // "Print: %s on %s"
constexpr unsigned GF_MSG_PRINT_PROGRESS_COPY = 14148;   // "... Copy %ld."

// The id of the abort dialog's progress text.
constexpr int GF_ID_PRINT_PROGRESS = 14132;

extern const StringResource printStringTable[];
extern const std::size_t printStringTableCount;
