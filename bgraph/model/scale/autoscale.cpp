// Number, date and discrete axis scaling. Besides the rounding of bounds to
// steps, every step here is kept at one unit or more and every count is
// bounded, so that no data can give an axis a walk that does not end.
#include "bgraph/model/scale/autoscale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/date_steps.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/string_value.h"
#include "format/date_time.h"

namespace {

constexpr double kBoundTolerance = 0.99999;
constexpr int kLargestAutoDivisions = 7;

double scaled(double value, const BgrAxis* axis) {
  bgrAxisScale(&value, axis);
  return value;
}

double unscaled(double value, const BgrAxis* axis) {
  bgrAxisUnscale(&value, axis);
  return value;
}

void dropBounds(BgrAxis* axis) {
  bgrDeleteObject(axis->lowValue);
  bgrDeleteObject(axis->highValue);
  axis->lowValue = nullptr;
  axis->highValue = nullptr;
}

// The first significant digit d and the decimal position e of the range
// (range = 0.d... x 10^e) from its fixed-point text with 7 decimals; both 0
// when that text has no digit but zeros.
void leadingDigit(double range, int* d, int* e) {
  char text[400];
  std::snprintf(text, sizeof text, "%.7f", std::fabs(range));
  const char* point = std::strchr(text, '.');
  const int pointAt = point ? static_cast<int>(point - text) : static_cast<int>(std::strlen(text));
  *d = 0;
  *e = 0;
  for (int i = 0; text[i]; ++i) {
    if (text[i] < '1' || text[i] > '9') continue;
    *d = text[i] - '0';
    *e = i < pointAt ? pointAt - i : pointAt - i + 1;
    return;
  }
}

// The basic step from the range's leading digit.
double basicStep(double range, const BgrAxis* axis) {
  if (axis->scaleType == 1) return 1.0;
  const bool linear = axis->scaleType != 2;
  int d = 0, e = 0;
  leadingDigit(range, &d, &e);
  double step = 1.0;
  if (e > 0) {
    step = std::pow(10.0, e - 1);
    if (linear && d < 4) step /= 2;
  } else if (e < 0) {
    step = std::pow(10.0, e + 1);
  }
  if (e <= 0 && linear) {
    if (d == 1) step /= 10;
    else if (d == 2) step /= 5;
    else if (d == 3) step /= 2;
  }
  return step;
}

// Brings n to at most seven divisions by its smallest divisor (5 when it
// has none up to 7), doubling it (and halving the step) while it is below
// three.
void reduceDivisions(int32_t* n, double* s) {
  while (*n > kLargestAutoDivisions) {
    if (*n % 2 == 0) *n /= 2;
    else if (*n % 3 == 0) *n /= 3;
    else if (*n % 5 == 0) *n /= 5;
    else if (*n % 7 == 0) *n /= 7;
    else *n = 5;
    while (2 * *n < 5) {
      *n *= 2;
      *s /= 2;
    }
  }
}

int16_t toDivisions(int64_t n) { return static_cast<int16_t>(std::clamp<int64_t>(n, SHRT_MIN, SHRT_MAX)); }

DateTimeValue* payloadOf(BgrValue* value) {
  DateTimeValue* payload = nullptr;
  return value && value->dateTimePointer(&payload) == 0 ? payload : nullptr;
}

void clearTime(DateTimeValue* value) {
  value->hour = value->minute = value->second = 0;
  value->microseconds = 0;
}

// The step count for a span of S seconds in hours, minutes, seconds or
// microseconds; the unit into *unit. A span in minutes starts, like one in
// seconds, at 1 or 5 and doubles twice while it leaves more than ten
// divisions.
int32_t timeStep(int64_t S, const DateTimeValue& lo, const DateTimeValue& hi, int16_t* unit) {
  if (S > 3600) {
    *unit = BGR_UNIT_HOURS;
    return S > 43200 ? 4 : (S > 21600 ? 2 : 1);
  }
  const int64_t span = S > 60 ? S / 60 : S;
  if (S >= 5) {
    *unit = S > 60 ? BGR_UNIT_MINUTES : BGR_UNIT_SECONDS;
    int32_t n = span > 10 ? 5 : 1;
    for (int twice = 0; twice < 2; ++twice)
      if (span / n > 10) n *= 2;
    return n;
  }
  *unit = BGR_UNIT_MICROSECONDS;
  const int64_t M = S * 1000000 + (static_cast<int64_t>(hi.microseconds) - lo.microseconds);
  int32_t n = 1;
  while (M / n > 10 && n < 1000000000) n *= 10;
  return n;
}

// Aligns the bounds to n units of u: the lower bound down (years, months)
// and the upper bound up. A step the calendar refuses leaves the bound as
// it is.
void alignBounds(int16_t type, int16_t u, int32_t n, BgrAxis* axis) {
  auto* low = static_cast<BgrDateTimeValue*>(axis->lowValue);
  auto* high = static_cast<BgrDateTimeValue*>(axis->highValue);
  DateTimeValue* lo = &low->payload;
  DateTimeValue* hi = &high->payload;
  if (u <= BGR_UNIT_DAYS && type != BGR_TYPE_DATE) {
    clearTime(lo);
    clearTime(hi);
  }
  int32_t r = 0;
  switch (u) {
    case BGR_UNIT_YEARS:
      lo->month = 0;
      lo->day = 1;
      if (hi->month != 0 || hi->day != 1) {
        hi->month = 0;
        hi->day = 1;
        bgrDateAddYears(1, high);
      }
      return;
    case BGR_UNIT_MONTHS:
      lo->day = 1;
      lo->month = static_cast<uint8_t>(lo->month - lo->month % n);
      if (hi->day != 1) {
        hi->day = 1;
        bgrDateAddMonths(1, high);
      }
      r = hi->month % n;
      break;
    case BGR_UNIT_DAYS:
      r = fmtDaysBetween(hi, lo) % n;
      break;
    case BGR_UNIT_HOURS:
      hi->microseconds = 0;
      hi->second = hi->minute = 0;
      r = hi->hour % n;
      break;
    case BGR_UNIT_MINUTES:
      hi->microseconds = 0;
      hi->second = 0;
      r = hi->minute % n;
      break;
    case BGR_UNIT_SECONDS:
      hi->microseconds = 0;
      r = hi->second % n;
      break;
    case BGR_UNIT_MICROSECONDS:
      r = static_cast<int32_t>(hi->microseconds % static_cast<uint32_t>(n));
      break;
    default:
      return;
  }
  if (r != 0) bgrDateAddUnits(u, n - r, high);
}

// The span from lo to hi in seconds: the days between the dates when the
// axis has dates and they are a day or more apart, and the times of day.
int64_t spanSeconds(int16_t type, const DateTimeValue& lo, const DateTimeValue& hi) {
  int64_t S = fmtSecondsBetween(&hi, &lo);
  if (type == BGR_TYPE_DATETIME) S += static_cast<int64_t>(fmtDaysBetween(&hi, &lo)) * 86400;
  return S;
}

}  // namespace

void bgrAxisTakeLabelHolder(BgrValue* value, BgrAxis* axis) {
  if (value->ownsFormat) bgrDeleteObject(value->format);
  value->format = axis->labelPart;
  value->ownsFormat = 0;
}

BgrValue* bgrAxisValueCopy(const BgrValue* value, BgrAxis* axis) {
  BgrValue* copy = value->cloneFor(axis);
  if (copy) bgrAxisTakeLabelHolder(copy, axis);
  return copy;
}

int32_t bgrTruncate(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (x <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

bool bgrAxisIsLogarithmic(const BgrAxis* axis) { return axis->scaleType == 1 || axis->scaleType == 2; }

void bgrAxisScale(double* value, const BgrAxis* axis) {
  if (axis->scaleType == 1) *value = *value > 0 ? std::log10(*value) : 0.0;
  else if (axis->scaleType == 2) *value = *value > 0 ? std::log(*value) : 0.0;
}

void bgrAxisUnscale(double* value, const BgrAxis* axis) {
  if (axis->scaleType == 1) *value = std::pow(10.0, *value);
  else if (axis->scaleType == 2) *value = std::exp(*value);
  else if (axis->scaleType != 0) *value = 0.0;
}

int16_t bgrAutoscaleNumber(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis) {
  if (axis->dataType != BGR_TYPE_NUMBER ||
      (axis->role == BGR_AXIS_CATEGORY && axis->graph->family != BGR_FAMILY_SCATTER))
    return bgrAutoscaleAxis(dataMin, dataMax, axis);
  const bool autoscale = axis->autoscale != 0;
  double dmin = 0.0, dmax = 0.0;
  if (dataMin) dataMin->getNumber(&dmin);
  if (dataMax) dataMax->getNumber(&dmax);
  double lo = 0, hi = 0;
  if (autoscale) {
    if (!std::isfinite(dmin) || !std::isfinite(dmax)) return BGR_SCALE_REFUSED;
    lo = scaled(dmin, axis);
    hi = scaled(dmax, axis);
    if (lo > 0) lo = 0;
    if (hi < 0) hi = 0;
    if (lo == 0 && hi == 0) hi = bgrAxisIsLogarithmic(axis) ? 1.0 : 10.0;
  } else {
    lo = scaled(axis->minimum, axis);
    hi = scaled(axis->maximum, axis);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return BGR_SCALE_REFUSED;
  }
  double range = hi - lo;
  const double step = basicStep(range, axis);
  double s = step;
  if (autoscale && axis->roundTo > 0) {
    // A rounding step must be positive (a round-to of 1 or less is not on
    // a logarithmic axis) and leave a countable number of divisions.
    const double rounding = scaled(axis->roundTo, axis);
    if (rounding > 0 && std::isfinite(rounding) && range / rounding <= BGR_TICK_CAP) s = rounding;
  }
  if (autoscale) {
    hi = s * bgrTruncate(hi / s + kBoundTolerance);
    lo = s * bgrTruncate(lo / s - kBoundTolerance);
    if (lo == 0 && hi == 0) hi = scaled(100.0, axis);
    range = hi - lo;
  }
  int32_t n = axis->majorDivisions;
  if (n <= 0) {
    n = bgrTruncate(range / s + 0.5);
    if (n == 1) n = 4;
    reduceDivisions(&n, &s);
  }
  axis->divisions = toDivisions(n);
  const double minors = axis->minorDivisions;
  if (!autoscale) {
    axis->majorStep = n <= 0 ? range / 5 : range / n;
    axis->minorStep = minors > 0 ? axis->majorStep / minors : 0.0;
    return 0;
  }
  if (lo >= 0 || hi <= 0) {
    axis->majorStep = n <= 0 ? 0.0 : range / n;
  } else {
    n = std::max(n, 2);
    axis->divisions = toDivisions(n);
    const double above = hi / (hi - lo) * n;
    const int32_t whole = bgrTruncate(above + 0.5);
    if (whole == n) {
      axis->majorStep = hi / (n - 1);
      lo = -axis->majorStep;
    } else if (whole == 0) {
      axis->majorStep = -lo / (n - 1);
      hi = axis->majorStep;
    } else if (whole < above) {
      axis->majorStep = hi / whole;
      lo = -(n - whole) * axis->majorStep;
    } else {
      axis->majorStep = -lo / (n - whole);
      hi = axis->majorStep * whole;
    }
  }
  axis->maximum = unscaled(hi, axis);
  axis->minimum = unscaled(lo, axis);
  axis->minorStep = minors > 0 ? axis->majorStep / minors : 0.0;
  return 0;
}

int16_t bgrAutoscaleAxis(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis) {
  if (axis->autoscale) {
    if (!dataMin || !dataMax) return 1;
    dropBounds(axis);
  }
  BgrGraph* graph = axis->graph;
  const BgrValue* first = nullptr;
  if (axis->role == BGR_AXIS_SERIES) {
    BgrSeries* series = bgrGraphSeries(1, graph);
    if (!series) return -2;
    if (!series->nameValue) return -3;
    first = series->nameValue;
  } else if (axis->role == BGR_AXIS_CATEGORY && graph->family != BGR_FAMILY_SCATTER) {
    if (!graph->categories) return -3;
    BgrValue* category = nullptr;
    if (bgrCategoryAt(1, &category, graph->categories) != 0) return -4;
    first = category;
  } else if (axis->dataType == BGR_TYPE_NUMBER) {
    return bgrAutoscaleNumber(dataMin, dataMax, axis);
  } else if (axis->dataType >= BGR_TYPE_DATETIME && axis->dataType <= BGR_TYPE_TIME) {
    return bgrAutoscaleDate(dataMin, dataMax, axis);
  } else {
    return -1;
  }
  bgrDeleteObject(axis->lowValue);
  axis->lowValue = bgrAxisValueCopy(first, axis);
  return 0;
}

int16_t bgrAutoscaleDate(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis) {
  const int16_t type = axis->dataType;
  const bool autoscale = axis->autoscale != 0;
  if (autoscale || !axis->lowValue || !axis->highValue) {
    if (!dataMin || !dataMax) return 1;
    BgrValue* low = dataMin->cloneFor(axis);
    BgrValue* high = dataMax->cloneFor(axis);
    if (!payloadOf(low) || !payloadOf(high)) {
      bgrDeleteObject(low);
      bgrDeleteObject(high);
      return BGR_SCALE_REFUSED;
    }
    dropBounds(axis);
    axis->lowValue = low;
    axis->highValue = high;
    if (type != BGR_TYPE_DATE) clearTime(payloadOf(low));
  }
  DateTimeValue* lo = payloadOf(axis->lowValue);
  DateTimeValue* hi = payloadOf(axis->highValue);
  if (!lo || !hi) return BGR_SCALE_REFUSED;
  bgrAxisTakeLabelHolder(axis->lowValue, axis);
  bgrAxisTakeLabelHolder(axis->highValue, axis);
  auto* high = static_cast<BgrDateTimeValue*>(axis->highValue);
  if (axis->lowValue->compare(axis->highValue) == 0) {
    if (type == BGR_TYPE_TIME) bgrDateAddHours(10, high);
    else bgrDateAddMonths(6, high);
  }

  // The step: at least one unit, so that a round-to below 1 still moves.
  int32_t n = 0;
  int16_t u = 0;
  int32_t D = 0;
  if (type == BGR_TYPE_DATE || type == BGR_TYPE_DATETIME) D = fmtDaysBetween(hi, lo);
  if (axis->roundTo > 0) {
    n = std::max(1, bgrTruncate(axis->roundTo));
    u = axis->roundToUnit;
  } else {
    if (type == BGR_TYPE_DATE || type == BGR_TYPE_DATETIME) {
      if (D > 365) {
        u = BGR_UNIT_YEARS;
        n = D / (365 * 11) + 1;
      } else if (D > 30) {
        u = BGR_UNIT_MONTHS;
        n = D / (30 * 11) + 1;
      } else if (D > 7) {
        u = BGR_UNIT_DAYS;
        n = D / 11 + 1;
      } else if (type == BGR_TYPE_DATE) {
        u = BGR_UNIT_DAYS;
        n = 1;
      }
    }
    if (n == 0) n = timeStep(spanSeconds(type, *lo, *hi), *lo, *hi, &u);
  }
  axis->stepUnit = u;

  if (autoscale) alignBounds(type, u, n, axis);

  if (axis->majorDivisions != 0) {
    axis->divisions = axis->majorDivisions;
  } else {
    const int64_t S = spanSeconds(type, *lo, *hi);
    int64_t span = 0;
    bool counted = true;
    switch (u) {
      case BGR_UNIT_YEARS: span = hi->year - lo->year; break;
      case BGR_UNIT_MONTHS: span = (hi->year - lo->year) * 12 - lo->month + hi->month; break;
      case BGR_UNIT_DAYS: span = fmtDaysBetween(hi, lo); break;
      case BGR_UNIT_HOURS: span = S / 3600; break;
      case BGR_UNIT_MINUTES: span = S / 60; break;
      case BGR_UNIT_SECONDS: span = S; break;
      case BGR_UNIT_MICROSECONDS: span = S * 1000000 + hi->microseconds; break;
      default: counted = false;
    }
    if (counted) axis->divisions = toDivisions(span / n);
  }
  axis->majorStep = n;
  if (axis->minorDivisions > 0) axis->minorStep = static_cast<double>(n) / axis->minorDivisions;
  return 0;
}
