// Mapping values to pixels on an axis. Results that are not finite (an
// infinite or not-a-number value, a range beyond the doubles) lie at the
// first pixel end.
#include "bgraph/model/scale/value_positions.h"

#include <algorithm>
#include <cmath>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/values/date_steps.h"
#include "bgraph/values/value.h"
#include "format/date_time.h"
#include "format/edit_mask/mask_calendar.h"

namespace {

// Compared with a span in the step unit's own measure, which is days, months or seconds. A span
// nearer to 0 is never divided by.
constexpr double kSmallestDateSpan = 1e-7;
// The common logarithms of 2 to 9, so multiplier m is at index m - 2. The multipliers 1 and 10 are
// the decade's own ends and need no entry.
constexpr double kLog10Of[] = {0.301029995, 0.477121254, 0.602059991, 0.698970004,
                               0.77815125,  0.84509804,  0.903089987, 0.95424509};

// bgrAxisScale changes its argument in place. Working on the by-value copy leaves the axis' bounds
// and the caller's number unscaled.
double scaled(double value, const BgrAxis* axis) {
  bgrAxisScale(&value, axis);
  return value;
}

// The half takes the sign of the direction from p0 to p1, so that cutting off the fraction also
// rounds a falling axis to the nearest pixel. From 100 to 0 with share 0.256 the offset is -25.6 -
// 0.5 = -26.1, cut to -26, which is pixel 74.
double roundingFor(int32_t p0, int32_t p1) { return p1 < p0 ? -0.5 : 0.5; }

// p0 + the share of the way from p0 to p1, rounded away from p0.
int32_t along(int32_t p0, int32_t p1, double share) {
  // The ends are subtracted as doubles, since two distant int32 ends could overflow in integer
  // arithmetic.
  const double offset = share * (static_cast<double>(p1) - p0) + roundingFor(p0, p1);
  return std::isfinite(offset) ? static_cast<int32_t>(p0 + static_cast<int64_t>(bgrTruncate(offset))) : p0;
}

// The share of the way from the minimum of number's scaled position; false
// when it has none (a zero range or not finite).
bool numberShare(const BgrAxis* axis, double number, double* share) {
  const double lo = scaled(axis->minimum, axis), hi = scaled(axis->maximum, axis);
  // Clamping happens on the scaled values. The ends are ordered first because std::clamp needs its
  // lower bound not above its upper one, and a minimum above the maximum would break that.
  const double v = std::clamp(scaled(number, axis), std::min(lo, hi), std::max(lo, hi));
  if (hi - lo == 0 || std::isnan(number)) return false;
  *share = (v - lo) / (hi - lo);
  // Where hi - lo and v - lo both overflow, infinity by infinity is not a number and is refused
  // here.
  return std::isfinite(*share);
}

bool hasDate(const DateTimeValue& value) { return value.year != kNoDatePart; }
bool hasTime(const DateTimeValue& value) { return value.hour != kNoTimePart; }

// x measured from lo in seconds: the days when both have dates, the times
// of day (with `timesOnlyWithBoth` only when both have one) and, when asked,
// the microseconds.
double secondsFrom(const DateTimeValue& x, const DateTimeValue& lo, bool timesOnlyWithBoth, bool microseconds) {
  // Without a date on both sides the days count as 0, and only the times of day are measured.
  double span = hasDate(x) && hasDate(lo) ? fmtDaysBetween(&x, &lo) * 86400.0 : 0.0;
  if (!timesOnlyWithBoth || (hasTime(x) && hasTime(lo))) span += fmtSecondsBetween(&x, &lo);
  if (microseconds) span += (static_cast<double>(x.microseconds) - lo.microseconds) / 1000000.0;
  return span;
}

// x measured from lo in the unit; false for another unit.
bool dateDistance(int16_t unit, const DateTimeValue& x, const DateTimeValue& lo, double* out) {
  switch (unit) {
    // Years are measured in days. The caller only divides two distances of the same unit, so the
    // measure cancels out.
    case BGR_UNIT_YEARS:
      *out = fmtDaysBetween(&x, &lo);
      return true;
    // Whole months plus the share of x's month already gone. From 1 January to 16 March of one
    // year that is 2 + 15/31, about 2.48.
    case BGR_UNIT_MONTHS:
      *out = (x.year - lo.year) * 12.0 - lo.month + x.month +
             (x.day - 1) / static_cast<double>(emDaysInMonthOf(x.year + 1900, x.month));
      return true;
    case BGR_UNIT_DAYS:
      *out = secondsFrom(x, lo, true, false);
      return true;
    // These four units share one measure, seconds with microseconds, because only the ratio of two
    // distances is used.
    case BGR_UNIT_HOURS:
    case BGR_UNIT_MINUTES:
    case BGR_UNIT_SECONDS:
    case BGR_UNIT_MICROSECONDS:
      *out = secondsFrom(x, lo, false, true);
      return true;
    default:
      return false;
  }
}

// Start never lies after end for a length not below 0. With position 100 and length 5, style 1
// gives 95..100 for direction 1 and 100..105 otherwise; style 2 gives the reverse, style 3
// 95..105, and any other style the empty span 100..100.
int16_t tickSpan(int16_t style, int32_t length, int32_t position, int16_t direction, int32_t* start, int32_t* end) {
  const bool up = direction == 1;
  *start = *end = position;
  switch (style) {
    case 1: *(up ? start : end) = up ? position - length : position + length; break;
    case 2: *(up ? end : start) = up ? position + length : position - length; break;
    case 3:
      *start = position - length;
      *end = position + length;
      break;
    default: break;
  }
  return 0;
}

}  // namespace

int32_t bgrNumberToPixel(const BgrAxis* axis, int32_t p0, int32_t p1, double number) {
  // Such a number has no logarithm. The origin call comes back here with 1.0, which skips this
  // branch, so the recursion ends after one step.
  if (bgrAxisIsLogarithmic(axis) && number <= 0) {
    const int32_t origin = bgrAxisOriginPixel(p0, p1, axis);
    return origin >= 0 ? origin : p0;
  }
  double share = 0;
  return numberShare(axis, number, &share) ? along(p0, p1, share) : p0;
}

double* bgrNumberToPoint(int32_t p0, int32_t p1, double number, double* out, const BgrAxis* axis) {
  if (bgrAxisIsLogarithmic(axis) && number <= 0) {
    if (bgrAxisOriginPoint(p0, p1, out, axis) != 0 || *out < 0) *out = p0;
    return out;
  }
  double share = 0;
  *out = numberShare(axis, number, &share) ? p0 + share * (static_cast<double>(p1) - p0) : p0;
  return out;
}

int32_t bgrAxisOriginPixel(int32_t p0, int32_t p1, const BgrAxis* axis) {
  // The scaled origin is 0 on both kinds of axis, as the logarithm of 1 is 0, so one test serves
  // both.
  if (scaled(axis->minimum, axis) > 0 || scaled(axis->maximum, axis) < 0) return -1;
  return bgrNumberToPixel(axis, p0, p1, bgrAxisIsLogarithmic(axis) ? 1.0 : 0.0);
}

int16_t bgrAxisOriginPoint(int32_t p0, int32_t p1, double* out, const BgrAxis* axis) {
  if (scaled(axis->minimum, axis) > 0 || scaled(axis->maximum, axis) < 0) return -1;
  bgrNumberToPoint(p0, p1, bgrAxisIsLogarithmic(axis) ? 1.0 : 0.0, out, axis);
  return 0;
}

int32_t bgrValueToPixel(const BgrAxis* axis, int32_t p0, int32_t p1, const BgrValue* value) {
  if (!value) return p0;
  double number = 0;
  // Numbers are placed first and need only minimum and maximum; lowValue and highValue matter only
  // to values that have no number.
  if (value->getNumber(&number) == 0) return bgrNumberToPixel(axis, p0, p1, number);
  if (!axis->lowValue || !axis->highValue) return p0;
  if (value->compare(axis->lowValue) < 0) return p0;
  if (value->compare(axis->highValue) > 0) return p1;
  DateTimeValue lo{}, hi{}, x{};
  if (axis->lowValue->getDateTime(&lo) != 0 || axis->highValue->getDateTime(&hi) != 0 ||
      value->getDateTime(&x) != 0)
    return p0;
  double span = 0, position = 0;
  if (!dateDistance(axis->stepUnit, hi, lo, &span) || !dateDistance(axis->stepUnit, x, lo, &position)) return p0;
  // The months' span leaves out the day of hi, unlike the distance just taken. From 1 January to
  // 15 January a year later it is 12, not 12.45.
  if (axis->stepUnit == BGR_UNIT_MONTHS) span = (hi.year * 12.0 + hi.month) - (lo.year * 12.0 + lo.month);
  if (span > -kSmallestDateSpan && span < kSmallestDateSpan) return p0;
  return along(p0, p1, position / span);
}

int32_t bgrLogMinorTickPos(int32_t a, int32_t b, int32_t m, const BgrAxis*) {
  // These two exits also keep the index m - 2 within the table's eight entries.
  if (m < 2) return a;
  if (m > 9) return b;
  const double d = (static_cast<double>(b) - a) * kLog10Of[m - 2];
  // For m = 5 from a = 100 down to b = 0, d is -69.9, less 0.5 is -70.4, cut to -70, so the tick
  // lies at 30.
  return a + bgrTruncate(b - a < 0 ? d - 0.5 : d + 0.5);
}

int16_t bgrMajorTickSpan(int32_t position, int16_t direction, int32_t* startOut, int32_t* endOut,
                         const BgrAxis* axis) {
  return tickSpan(axis->majorTick, axis->majorTickLength, position, direction, startOut, endOut);
}

int16_t bgrMinorTickSpan(int32_t position, int16_t direction, int32_t* startOut, int32_t* endOut,
                         const BgrAxis* axis) {
  return tickSpan(axis->minorTick, axis->minorTickLength, position, direction, startOut, endOut);
}
