// The display text of an item (a value of a row and column) as a cell shows
// it, for the expression function LOOKUPDISPLAY.
#pragma once

#include <cstdint>

struct ReportObject;

// Writes the display text of column `column` of primary row `row` into
// `buffer` (`size` bytes, at least 1): the value under the report's default
// display format for its type, and the empty text for a null value. Code
// tables, drop-down child reports and edit masks are not applied yet.
void gfItemDisplayText(ReportObject* report, char* buffer, int size, int32_t row, int16_t column);
