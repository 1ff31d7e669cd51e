// The calendar steps. Each works on a copy of the record and writes it back
// only when the whole step succeeded, so that a failed hour carry leaves
// the smaller units as they were.
#include "bgraph/values/date_steps.h"

#include "bgraph/values/datetime_value.h"
#include "format/date_time.h"

namespace {

// The quotient rounded down and the remainder that goes with it, never
// negative, so that a backward step borrows from the next unit.
struct FloorDivision {
  int64_t quotient;
  int64_t remainder;
};

FloorDivision floorDivide(int64_t value, int64_t base) {
  int64_t quotient = value / base;
  if (value % base < 0) --quotient;
  return {quotient, value - quotient * base};
}

// Months shorter than their day field end on their last day.
void clampDay(DateTimeValue* date) {
  if (date->year == kNoDatePart || date->day <= 28) return;
  DateTimeValue first = *date;
  first.day = 1;
  DateTimeValue next = first;
  if (first.month == 11) {
    next.month = 0;
    next.year = static_cast<int16_t>(first.year + 1);
  } else {
    next.month = static_cast<uint8_t>(first.month + 1);
  }
  const int32_t length = fmtDaysBetween(&next, &first);
  if (date->day > length) date->day = static_cast<uint8_t>(length);
}

void addYears(int32_t n, DateTimeValue* date) {
  date->year = static_cast<int16_t>(date->year + n);
  clampDay(date);
}

void addMonths(int32_t n, DateTimeValue* date) {
  const int64_t month = static_cast<int64_t>(date->month) + n;
  if (month >= 0 && month < 12) {
    date->month = static_cast<uint8_t>(month);
  } else {
    const FloorDivision years = floorDivide(month, 12);
    date->month = static_cast<uint8_t>(years.remainder);
    addYears(static_cast<int32_t>(years.quotient), date);
  }
  clampDay(date);
}

void addDays(int32_t n, DateTimeValue* date) {
  DateTimeValue moved = *date;
  fmtAddDays(&moved, date, n);
  *date = moved;
}

int addHours(int32_t n, DateTimeValue* date) {
  const int64_t hour = static_cast<int64_t>(date->hour) + n;
  if (date->year == kNoDatePart) {
    // A time without a date has no day to borrow from.
    if (hour < 0 || hour > 128) return -1;
    date->hour = static_cast<uint8_t>(hour);
    return 0;
  }
  if (hour >= 0 && hour < 24) {
    date->hour = static_cast<uint8_t>(hour);
    return 0;
  }
  const FloorDivision days = floorDivide(hour, 24);
  date->hour = static_cast<uint8_t>(days.remainder);
  addDays(static_cast<int32_t>(days.quotient), date);
  return 0;
}

// Adds n to a field counted up to `base`; what reaches the base carries
// into the next unit through `carryOn`, and what falls below 0 borrows
// from it.
template <typename Field, typename CarryOn>
int addCarrying(Field* field, int32_t n, int64_t base, CarryOn carryOn) {
  const int64_t sum = static_cast<int64_t>(*field) + n;
  if (sum >= 0 && sum < base) {
    *field = static_cast<Field>(sum);
    return 0;
  }
  const FloorDivision carry = floorDivide(sum, base);
  *field = static_cast<Field>(carry.remainder);
  return carryOn(static_cast<int32_t>(carry.quotient));
}

int addMinutes(int32_t n, DateTimeValue* date) {
  return addCarrying(&date->minute, n, 60, [date](int32_t hours) { return addHours(hours, date); });
}

int addSeconds(int32_t n, DateTimeValue* date) {
  return addCarrying(&date->second, n, 60, [date](int32_t minutes) { return addMinutes(minutes, date); });
}

int addMicroseconds(int32_t n, DateTimeValue* date) {
  return addCarrying(&date->microseconds, n, 1000000, [date](int32_t seconds) { return addSeconds(seconds, date); });
}

// Runs `step` on a copy of the value's record and keeps the copy when the
// step succeeded.
template <typename Step>
int stepValue(BgrDateTimeValue* value, Step step) {
  DateTimeValue date = value->payload;
  const int result = step(&date);
  if (result == 0) value->payload = date;
  return result;
}

}  // namespace

int bgrDateAddYears(int32_t n, BgrDateTimeValue* value) {
  addYears(n, &value->payload);
  return 0;
}

int bgrDateAddMonths(int32_t n, BgrDateTimeValue* value) {
  addMonths(n, &value->payload);
  return 0;
}

int bgrDateAddDays(int32_t n, BgrDateTimeValue* value) {
  addDays(n, &value->payload);
  return 0;
}

int bgrDateAddHours(int32_t n, BgrDateTimeValue* value) {
  return stepValue(value, [n](DateTimeValue* date) { return addHours(n, date); });
}

int bgrDateAddMinutes(int32_t n, BgrDateTimeValue* value) {
  return stepValue(value, [n](DateTimeValue* date) { return addMinutes(n, date); });
}

int bgrDateAddSeconds(int32_t n, BgrDateTimeValue* value) {
  return stepValue(value, [n](DateTimeValue* date) { return addSeconds(n, date); });
}

int bgrDateAddMicroseconds(int32_t n, BgrDateTimeValue* value) {
  return stepValue(value, [n](DateTimeValue* date) { return addMicroseconds(n, date); });
}
