// The result codes every window-handle function answers with: 0 or more is
// success (some functions return a number, a count or a length), the
// negative codes name what went wrong. No window-handle function unwinds
// into its caller.
#pragma once

#include <cstdint>

// Row outside the buffer's rows; or an error thrown under a catch point.
constexpr int16_t GF_API_BAD_ROW = -1;
// Column outside the table, without the column object or code table the
// function needs, or no computed field; a column setter on a crosstab.
constexpr int16_t GF_API_BAD_COLUMN = -2;
// No current cell or no rows where they are needed; not for nested members.
constexpr int16_t GF_API_NO_CELL = -3;
// The column's type does not fit the item function.
constexpr int16_t GF_API_WRONG_TYPE = -4;
// Not a live control; a null pointer; a length, index, style or buffer out
// of range; a nested member not entered; a state the function refuses.
constexpr int16_t GF_API_BAD_ARGUMENT = -5;
// The item or result is null; a named object does not exist.
constexpr int16_t GF_API_NULL = -6;
// An expression does not compile; the database interface reported an error.
constexpr int16_t GF_API_NO_COMPILE = -7;

// Column ids from here on address the report's computed fields.
constexpr int16_t GF_API_FIRST_COMPUTE_ID = 1001;
