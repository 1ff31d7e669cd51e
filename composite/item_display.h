// The display text of an item (a value of a row and column) as a cell shows
// it: the value under the column's display format, replaced by its code
// table's display value when the column has one. Painting, the expression
// function LOOKUPDISPLAY and the exports of displayed values read it here.
#pragma once

#include <cstdint>

struct ReportObject;

// Writes the display text of column `column` of primary row `row` (from 0)
// into `buffer` (`size` bytes, at least 1). In query mode the raw criteria
// text is copied. Otherwise the value is formatted with the column object's
// display format (the report's default format of its type without a column
// object) and looked up in the column's code table (built on first use): a
// null item first by "null!", a number on a miss again in the report's
// default number format. A hit gives the entry's display text, a miss the
// formatted text.
void gfItemDisplayText(ReportObject* report, char* buffer, int size, int32_t row, int16_t column);

// Writes `value` (the stored form of a value of column type `type`, or
// null) under the report's default display format of its type into
// `buffer`, at most `width` characters and a NUL; a text is copied, a null
// value and a type without a default format give an empty text.
void gfItemDefaultText(ReportObject* report, char* buffer, int width, uint8_t type, const void* value);
