// The texts a crosstab calculation shows: its failure and overflow boxes and
// the status texts of its progress notifications.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned CROSSTAB_STR_REFRESH = 14100;    // the definition no longer fits
constexpr unsigned CROSSTAB_STR_OVERFLOW = 14102;   // more columns than the limit
constexpr unsigned CROSSTAB_STR_COLUMNS = 14153;
constexpr unsigned CROSSTAB_STR_ROWS = 14154;
constexpr unsigned CROSSTAB_STR_POPULATING = 14155;
constexpr unsigned CROSSTAB_STR_BUILDING = 14156;
constexpr unsigned CROSSTAB_STR_READING = 14157;  // the source rows are read again
constexpr unsigned CROSSTAB_STR_READY = 14158;
constexpr unsigned CROSSTAB_STR_NOT_CROSSTAB_ONLY = 14159;  // the definition is not used

extern const StringResource crosstabStringTable[];
extern const std::size_t crosstabStringTableCount;
