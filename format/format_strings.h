// The strings of the display-format and locale code in the engine module's
// string table: month names the date parser accepts, the month and day names
// of date output, and the messages of the display-format compile results.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

// First ids of each run of names.
constexpr unsigned FMT_STR_PARSE_MONTHS_LOW = 700;   // 700-709
constexpr unsigned FMT_STR_PARSE_MONTHS_HIGH = 720;  // 720-733
constexpr unsigned FMT_STR_SHORT_MONTHS = 734;       // 734-745, January first
constexpr unsigned FMT_STR_LONG_MONTHS = 746;        // 746-757
constexpr unsigned FMT_STR_SHORT_DAYS = 758;         // 758-764, Sunday first
constexpr unsigned FMT_STR_LONG_DAYS = 765;          // 765-771
constexpr unsigned FMT_STR_COMPILE_RESULTS = 7010;     // 7010-7019, results 0-9
constexpr unsigned FMT_STR_DATE_COMPILE_RESULTS = 400;  // 400-406, results 10-16

extern const StringResource fmtStringTable[];
extern const std::size_t fmtStringTableCount;
