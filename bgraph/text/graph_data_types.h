// The data types of graph values, used alike by values, text parts, axes and
// the hidden label report: what a datum is and how its display format is
// compiled.
#pragma once

#include <cstdint>

constexpr int16_t BGR_TYPE_STRING = 1;
constexpr int16_t BGR_TYPE_NUMBER = 2;
constexpr int16_t BGR_TYPE_DATETIME = 3;
constexpr int16_t BGR_TYPE_DATE = 4;
constexpr int16_t BGR_TYPE_TIME = 5;
