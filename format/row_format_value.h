// The text of a single stored value under a display format, or under the
// control's default display of its type: how the keys of distinct
// aggregates are made.
#pragma once

#include <cstdint>

#include "format/format_codes.h"
struct ReportObject;

// A new string in the report's pool (the caller frees it) holding the text
// of `value` of type `type` (2 a double, 3 a datetime, 5 a time, each a
// DateTimeValue for the last two) under `format`, or under the report's
// default format of the type when `format` is null. A report that has no
// default format yet (one that no window shows) gives the value's full
// text: a number with 17 significant digits, a date-time as
// yyyy-mm-dd hh:mm:ss.ffffff. Any other type gives an empty text.
char* gfRowFormatValue(ReportObject* report, const void* value, uint8_t type, const DisplayFormat* format);
