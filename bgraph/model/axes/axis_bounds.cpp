// The axis bounds: number bounds, date bounds from payloads and texts, both
// bounds from texts, and the bounds as texts. A setter that makes new
// values keeps them only when it succeeds and deletes them otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_number_text.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/number_value.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

bool isDateType(int16_t type) { return type >= BGR_TYPE_DATETIME && type <= BGR_TYPE_TIME; }

BgrDateTimeValue* newDate(BgrAxis* axis) {
  DateTimeValue empty = bgrDateTimeWithoutParts();
  return bgrAllocLike<BgrDateTimeValue>(axis, axis->labelPart, &empty);
}

// Replaces *slot by `value`, deleting the old one.
void replace(BgrValue** slot, BgrValue* value) {
  bgrDeleteObject(*slot);
  *slot = value;
}

// Whether `high` compares above `low`.
bool above(const BgrValue* high, const BgrValue* low) { return high->compare(low) > 0; }

// A new date value set by `set`; *code gets `noMemory` or `refused` when it
// cannot be had.
template <typename Set>
BgrDateTimeValue* makeDate(BgrAxis* axis, Set set, int16_t noMemory, int16_t refused, int16_t* code) {
  BgrDateTimeValue* value = newDate(axis);
  if (!value) {
    *code = noMemory;
    return nullptr;
  }
  if (set(value) != 0) {
    bgrDeleteObject(value);
    *code = refused;
    return nullptr;
  }
  return value;
}

// The lower date bound: no memory `noMemory`, refused `refused`, not below
// the upper bound `notBelow`.
template <typename Set>
int16_t setLowDate(BgrAxis* axis, Set set, int16_t noMemory, int16_t refused, int16_t notBelow) {
  int16_t code = 0;
  BgrDateTimeValue* value = makeDate(axis, set, noMemory, refused, &code);
  if (!value) return code;
  if (axis->highValue && !above(axis->highValue, value)) {
    bgrDeleteObject(value);
    return notBelow;
  }
  replace(&axis->lowValue, value);
  return 0;
}

// The upper date bound, which needs a lower one: -1 without it, then the
// codes as for the lower bound.
template <typename Set>
int16_t setHighDate(BgrAxis* axis, Set set, int16_t noMemory, int16_t refused, int16_t notAbove) {
  if (!axis->lowValue) return -1;
  int16_t code = 0;
  BgrDateTimeValue* value = makeDate(axis, set, noMemory, refused, &code);
  if (!value) return code;
  if (!above(value, axis->lowValue)) {
    bgrDeleteObject(value);
    return notAbove;
  }
  replace(&axis->highValue, value);
  return 0;
}

auto fromPayload(const DateTimeValue* payload) {
  return [payload](BgrValue* value) { return value->setDateTime(payload); };
}

auto fromText(const char* text) {
  return [text](BgrValue* value) { return value->setFromText(text); };
}

// Keeps two new values as both bounds when high is above low; else deletes
// them: -3.
int16_t keepRange(BgrValue* low, BgrValue* high, BgrAxis* axis) {
  if (!above(high, low)) {
    bgrDeleteObject(low);
    bgrDeleteObject(high);
    return -3;
  }
  replace(&axis->lowValue, low);
  replace(&axis->highValue, high);
  return 0;
}

// A bound as text: a number axis through the general number format, a date
// axis through the bound value's own text.
char* boundText(char* buffer, int size, double number, BgrValue* value, BgrAxis* axis) {
  if (!buffer || size < 1) return nullptr;
  if (axis->dataType == BGR_TYPE_NUMBER) return bgrFormatNumberGeneral(axis, buffer, size, number);
  if (isDateType(axis->dataType) && value) return value->formatText(buffer, size, 0, nullptr);
  return nullptr;
}

}  // namespace

int16_t bgrAxisSetMinimum(double minimum, BgrAxis* axis) {
  if (axis->dataType != BGR_TYPE_NUMBER) return 1;
  if (!(minimum < axis->maximum)) return -1;
  axis->minimum = minimum;
  return 0;
}

int16_t bgrAxisSetMaximum(double maximum, BgrAxis* axis) {
  if (axis->dataType != BGR_TYPE_NUMBER) return 1;
  if (!(maximum > axis->minimum)) return -1;
  axis->maximum = maximum;
  return 0;
}

int16_t bgrAxisSetRange(double low, double high, BgrAxis* axis) {
  if (axis->dataType != BGR_TYPE_NUMBER) return 1;
  if (!(high > low)) return -1;
  axis->minimum = low;
  axis->maximum = high;
  return 0;
}

int16_t bgrAxisSetMinimumText(const char* text, BgrAxis* axis) {
  if (axis->dataType == BGR_TYPE_NUMBER) {
    double number = 0;
    if (bgrParseNumber(text, &number) != 0) return -1;
    return bgrAxisSetMinimum(number, axis) == 0 ? 0 : -2;
  }
  if (!isDateType(axis->dataType)) return 1;
  return setLowDate(axis, fromText(text), -8, -1, -2);
}

int16_t bgrAxisSetMaximumText(const char* text, BgrAxis* axis) {
  if (axis->dataType == BGR_TYPE_NUMBER) {
    double number = 0;
    if (bgrParseNumber(text, &number) != 0) return -1;
    return bgrAxisSetMaximum(number, axis) == 0 ? 0 : -2;
  }
  if (!isDateType(axis->dataType)) return 1;
  int16_t code = 0;
  BgrDateTimeValue* value = makeDate(axis, fromText(text), -8, -1, &code);
  if (!value) return code;
  if (axis->lowValue && !above(value, axis->lowValue)) {
    bgrDeleteObject(value);
    return -2;
  }
  replace(&axis->highValue, value);
  return 0;
}

// -1 no memory, -2 payload refused, -3 not below the upper bound.
int16_t bgrAxisSetMinimumDate(const DateTimeValue* payload, BgrAxis* axis) {
  return setLowDate(axis, fromPayload(payload), -1, -2, -3);
}

// -1 no lower bound, -2 no memory, -3 payload refused, -4 not above.
int16_t bgrAxisSetMaximumDate(const DateTimeValue* payload, BgrAxis* axis) {
  return setHighDate(axis, fromPayload(payload), -2, -3, -4);
}

int16_t bgrAxisSetMinimumDateText(const char* text, BgrAxis* axis) {
  return setLowDate(axis, fromText(text), -1, -2, -3);
}

int16_t bgrAxisSetMaximumDateText(const char* text, BgrAxis* axis) {
  return setHighDate(axis, fromText(text), -2, -3, -4);
}

// -5 and -6 no memory for the low and high value, -1 and -2 their payload
// refused, -3 high not above low.
int16_t bgrAxisSetDateRange(const DateTimeValue* low, const DateTimeValue* high, BgrAxis* axis) {
  int16_t code = 0;
  BgrDateTimeValue* lowValue = makeDate(axis, fromPayload(low), -5, -1, &code);
  if (!lowValue) return code;
  BgrDateTimeValue* highValue = makeDate(axis, fromPayload(high), -6, -2, &code);
  if (!highValue) {
    bgrDeleteObject(lowValue);
    return code;
  }
  return keepRange(lowValue, highValue, axis);
}

int16_t bgrAxisSetRangeText(const char* low, const char* high, BgrAxis* axis) {
  if (isDateType(axis->dataType)) {
    int16_t code = 0;
    BgrDateTimeValue* lowValue = makeDate(axis, fromText(low), -8, -1, &code);
    if (!lowValue) return code;
    BgrDateTimeValue* highValue = makeDate(axis, fromText(high), -9, -2, &code);
    if (!highValue) {
      bgrDeleteObject(lowValue);
      return code;
    }
    return keepRange(lowValue, highValue, axis);
  }
  if (axis->dataType != BGR_TYPE_NUMBER) return -1;
  auto* lowValue = bgrAllocLike<BgrNumberValue>(axis, axis->labelPart, 0.0);
  if (!lowValue) return -10;
  if (lowValue->setFromText(low) != 0) {
    bgrDeleteObject(lowValue);
    return -1;
  }
  auto* highValue = bgrAllocLike<BgrNumberValue>(axis, axis->labelPart, 0.0);
  if (!highValue) {
    bgrDeleteObject(lowValue);
    return -11;
  }
  if (highValue->setFromText(high) != 0) {
    bgrDeleteObject(lowValue);
    bgrDeleteObject(highValue);
    return -2;
  }
  const double lowNumber = lowValue->number, highNumber = highValue->number;
  const int16_t kept = keepRange(lowValue, highValue, axis);
  if (kept == 0) {
    axis->minimum = lowNumber;
    axis->maximum = highNumber;
  }
  return kept;
}

int16_t bgrAxisParseRoundTo(const char* text, BgrAxis* axis) {
  double number = 0;
  const int parsed = bgrParseNumber(text, &number);
  if (parsed != 0) return static_cast<int16_t>(parsed);
  axis->roundTo = number;
  return 0;
}

char* bgrAxisNumberFormat(char* buffer, const BgrAxis* axis) {
  constexpr int kSize = 64;
  const char* own = axis->labelPart && axis->labelPart->displayFormat.text ? axis->labelPart->displayFormat.text : "";
  if (std::strcmp(own, bgrDefaultFormatTextInit()) != 0) {
    std::snprintf(buffer, kSize, "%s", own);
    return buffer;
  }
  LoadString(shGetLibraryInstance(), BGR_STR_AXIS_NUMBER_FORMAT, buffer, kSize);
  // The span's integer digits as a five-decimal fixed conversion counts
  // them: 0 for spans below 1 down to 0.1, fewer below that.
  const double span = std::fabs(axis->maximum - axis->minimum);
  const double rounded = std::round(span * 1e5) / 1e5;
  const int digits = rounded == 0 ? 0 : static_cast<int>(std::floor(std::log10(rounded))) + 1;
  if (digits < 2) {
    std::string decimals = ".0" + std::string(static_cast<size_t>(std::min(2 - digits, 20)), '0');
    std::strncat(buffer, decimals.c_str(), static_cast<size_t>(kSize) - std::strlen(buffer) - 1);
  }
  return buffer;
}

char* bgrAxisMinimumText(char* buffer, int size, BgrAxis* axis) {
  return boundText(buffer, size, axis->minimum, axis->lowValue, axis);
}

char* bgrAxisMaximumText(char* buffer, int size, BgrAxis* axis) {
  return boundText(buffer, size, axis->maximum, axis->highValue, axis);
}
