// The engine's date and time value: stored as it stands in row values of
// date, time and date-time columns and in aggregate results.
#pragma once

#include <cstdint>

struct DateTimeValue {
  uint32_t microseconds;
  int16_t year;     // year - 1900; kNoDatePart when the value has no date
  uint8_t month;    // 0-11
  uint8_t day;
  uint8_t hour;     // kNoTimePart when the value has no time
  uint8_t minute;
  uint8_t second;
  uint8_t reserved;
};
static_assert(sizeof(DateTimeValue) == 12);

constexpr int16_t kNoDatePart = static_cast<int16_t>(0x8001);
constexpr uint8_t kNoTimePart = 255;
