// Spin steps: numeric (exact for decimals), date-time parts with their
// wrapping and bounds, the AM/PM toggle, and the code-table walk.
#include "format/edit_mask/control/spin_step.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "format/edit_mask/control/code_table.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/mask_calendar.h"
#include "format/edit_mask/mask_elements.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_parse.h"
#include "format/locale.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns a press of the spin into a new value in the control. emSpinStep picks the path by mode and
// value type: a walk through the code table, a numeric step, or a step of the date or time part
// under the caret. The last two read the value out of the current text, step it within the range
// and format it back. Range, increment and code table live in the record and are set by
// emSetSpinOptionsOn. Redrawing is off when a numeric or date step begins, and that step must turn
// it on again on every way out.
constexpr int kSelectAll = 32767;

// Text normalised for the number conversions ("." point, no grouping).
std::string normalised(const char* text) {
  // The buffer has the length of the input plus a terminator, so the normalised text must not be
  // longer; the return cuts it at the terminator.
  std::string out(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(out.data(), text);
  return std::string(out.c_str());
}

// The two parts of a range text: before "~" and after it (absent: none).
struct RangeParts {
  std::string low;
  std::string high;
  bool hasTilde;
};

// Splits at the first "~": "10~20" gives "10" and "20", "10" gives a low part alone, and "~20" has
// an empty low part. Null is read as an empty range.
RangeParts rangeParts(const char* text) {
  std::string range = text != nullptr ? text : "";
  size_t tilde = range.find('~');
  if (tilde == std::string::npos) return RangeParts{range, "", false};
  return RangeParts{range.substr(0, tilde), range.substr(tilde + 1), true};
}

// The edit's value text as emParseText reads it, "" when empty.
std::string valueText(EditMaskRecord* record) {
  // For number types the parsed block is read as text, while dateTimeStep reads it as a
  // DateTimeValue. It belongs to the pool, so it is copied and freed here.
  char* text = static_cast<char*>(emParseText(record));
  if (text == nullptr) return "";
  std::string copy = text;
  shPoolFree(record->pool, text);
  return copy;
}

// Text without a digit gives zero, which is how an absent bound is represented in decimalStep.
DEC decimalOf(const std::string& text) {
  DEC value{};
  shDecZero(&value);
  std::string number = normalised(text.c_str());
  if (number.find_first_of("0123456789") != std::string::npos) CONVASCIITODECIMAL(&value, number.c_str());
  return value;
}

DEC percentOf(const DEC& value) {
  DEC hundred{};
  DEC result{};
  shDecFromShort(&hundred, 100);
  shDecDivide(&result, &value, &hundred);
  return result;
}

// Decimal spin: the value, increment and bounds as DEC, so that no digit is
// lost however long the number is.
bool decimalStep(EditMaskRecord* record, bool up, DEC* out) {
  // Increment and bounds are given in percent, but the value is used as parsed, as a fraction.
  // Dividing the other three by 100 makes an increment of 5 take 0.50 to 0.55.
  const bool percent = (record->modeFlags & EM_MODE_PERCENT) != 0;
  RangeParts range = rangeParts(record->spinRangeText);
  DEC v = decimalOf(valueText(record));
  DEC inc{};
  shDecFromUShort(&inc, record->spinIncrement);
  DEC low = decimalOf(range.low);
  DEC high = decimalOf(range.hasTilde ? range.high : "");
  if (percent) {
    inc = percentOf(inc);
    low = percentOf(low);
    high = percentOf(high);
  }
  // A high bound of zero means no maximum; a missing low bound is zero and still applies.
  const bool hasMax = shDecSign(&high) != 0;
  DEC next{};
  if (up) {
    // With a range of 10 to 20, a value of 25 steps up to 10, and 3 is raised to 10. From 19 an
    // increment of 5 would give 24, so the step is refused and the value stays.
    if (hasMax && shDecCompare(&v, &high) > 0) {
      *out = low;
      return true;
    }
    shDecAdd(&next, &v, &inc);
    if (hasMax && shDecCompare(&next, &high) > 0) return false;
    *out = shDecCompare(&next, &low) < 0 ? low : next;
    return true;
  }
  // The mirror case: below the low bound a step down lands on the high one, or is refused when
  // there is none. From 12 down by 5 is refused in 10 to 20, while 30 down by 5 gives 25 and is
  // cut to 20.
  if (shDecCompare(&v, &low) < 0) {
    if (!hasMax) return false;
    *out = high;
    return true;
  }
  shDecSubtract(&next, &v, &inc);
  if (shDecCompare(&next, &low) < 0) return false;
  *out = hasMax && shDecCompare(&next, &high) > 0 ? high : next;
  return true;
}

// Follows the same rules as decimalStep in floating point, but takes the bounds from spinLow and
// spinHigh, already converted when the options were set.
bool numberStep(EditMaskRecord* record, bool up, double* out) {
  const double scale = (record->modeFlags & EM_MODE_PERCENT) != 0 ? 100.0 : 1.0;
  std::string text = valueText(record);
  double v = text.empty() ? 0 : std::atof(normalised(text.c_str()).c_str());
  double inc = record->spinIncrement / scale;
  double low = record->spinLow / scale;
  double high = record->spinHigh / scale;
  const bool hasMax = record->spinHigh != 0;
  if (up) {
    if (hasMax && v > high) {
      *out = low;
      return true;
    }
    v += inc;
    if (hasMax && v > high) return false;
    *out = v < low ? low : v;
    return true;
  }
  if (v < low) {
    if (!hasMax) return false;
    *out = high;
    return true;
  }
  v -= inc;
  if (v < low) return false;
  *out = hasMax && v > high ? high : v;
  return true;
}

void numericStep(EditMaskRecord* record, bool up) {
  bool stepped;
  if (record->valueType == EM_TYPE_DECIMAL) {
    DEC value{};
    stepped = decimalStep(record, up, &value);
    // Redrawing returns before the value is shown, and also when the step was refused, since
    // emSpinStep turned it off.
    emSetRedraw(record, true);
    if (stepped) emShowValue(record, &value);
  } else {
    double value = 0;
    stepped = numberStep(record, up, &value);
    emSetRedraw(record, true);
    if (stepped) emShowValue(record, &value);
  }
  // Selects the whole text after a refused step too.
  emSelect(record, 0, kSelectAll);
}

// The element of the mask under display position `caret`, with its first
// position; kind Literal when none.
struct PartAt {
  // A copy, so it stays valid after the element list it came from is gone.
  MaskElement element;
  int start;
};

PartAt partAt(const EditMaskRecord* record, int caret) {
  int position = 0;
  // Adds up the cells to find where each element starts: with widths 2, 1 and 2, caret 3 falls in
  // the third element, which starts at 3.
  for (const MaskElement& element : emMaskElements(record)) {
    if (caret >= position && caret < position + element.cells) return PartAt{element, position};
    position += element.cells;
  }
  // The zero width makes the later selection a bare caret, and the Literal kind makes stepPart
  // refuse the step.
  return PartAt{MaskElement{MaskElementKind::Literal, 0, 0}, caret};
}

bool hasDate(const DateTimeValue& v) { return v.year != kNoDatePart; }
bool hasTime(const DateTimeValue& v) { return v.hour != kNoTimePart; }

// Orders two values by their parts, null parts counting as zero.
int compare(const DateTimeValue& a, const DateTimeValue& b) {
  // Packs the parts into one number. Months run 0 to 11 and 32 exceeds any day, so dates order
  // correctly; a day is 86400000000 microseconds, so the time cannot reach into the date.
  auto key = [](const DateTimeValue& v) {
    long long date = hasDate(v) ? (static_cast<long long>(v.year) * 12 + v.month) * 32 + v.day : 0;
    long long time = hasTime(v) ? ((static_cast<long long>(v.hour) * 60 + v.minute) * 60 + v.second) * 1000000LL + v.microseconds : 0;
    return date * 86400000000LL + time;
  };
  long long ka = key(a);
  long long kb = key(b);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

// A bound read through the mask; false when the text is empty or unread.
bool readBound(EditMaskRecord* record, const std::string& text, DateTimeValue* out) {
  if (text.empty()) return false;
  MaskValue value = emReadValueText(record, text.c_str());
  if (value.isNull) return false;
  *out = value.dateTime;
  // A bound with a date but no day counts as the first of its month, as day 0 would not be a date
  // to copy into the value.
  if (hasDate(*out) && out->day == 0) out->day = 1;
  return true;
}

// Copies the parts of a bound that the value type holds; a year at most
// 3000.
void copyBound(const EditMaskRecord* record, const DateTimeValue& bound, DateTimeValue* v) {
  if (record->valueType != EM_TYPE_TIME && hasDate(bound)) {
    // Years are stored counted from 1900, so 3000 is kept as 1100.
    v->year = std::min<int16_t>(bound.year, 3000 - 1900);
    v->month = bound.month;
    v->day = bound.day;
  }
  if (record->valueType != EM_TYPE_DATE && hasTime(bound)) {
    v->hour = bound.hour;
    v->minute = bound.minute;
    v->second = bound.second;
    v->microseconds = bound.microseconds;
  }
}

// Moves `value` by `delta` within [low, high], wrapping; answers whether it
// wrapped.
bool wrapStep(int* value, int delta, int low, int high) {
  // A step past one end lands exactly on the other; any excess is dropped and nothing is carried
  // to a neighbouring part.
  int next = *value + delta;
  bool wrapped = false;
  if (next > high) {
    next = low;
    wrapped = true;
  } else if (next < low) {
    next = high;
    wrapped = true;
  }
  *value = next;
  return wrapped;
}

void toggleAmPm(EditMaskRecord* record, int caret) {
  const MaskLocale& locale = emMaskLocale();
  std::string text = emText(record);
  // Compares as many characters as the AM text has; anything other than that text turns into AM.
  std::string shown = text.substr(static_cast<size_t>(caret), std::strlen(locale.amText));
  char replacement[2] = {shown != locale.amText ? locale.amText[0] : locale.pmText[0], '\0'};
  // One letter is replaced and the rest of the marker stays, so "AM" becomes "PM" by its first
  // character.
  emSelect(record, caret, caret + 1);
  emBase(record, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(replacement));
  emSetRedraw(record, true);
  emSelect(record, caret, caret + 1);
}

// Steps one part of `v`; false when the step is refused. Sets *whole when a
// bound replaced the value.
bool stepPart(EditMaskRecord* record, const MaskElement& element, bool up, bool hasLow, const DateTimeValue& low,
              bool hasHigh, const DateTimeValue& high, DateTimeValue* v, bool* whole) {
  // Works in three stages: step the part itself, send a value that passed a bound to the opposite
  // one, then pull in a value still outside the range. Parts other than the year and the fraction
  // move by 1 whatever the increment.
  const int sign = up ? 1 : -1;
  bool wraps = true;
  bool wrapped = false;
  int part = 0;
  switch (element.kind) {
    case MaskElementKind::Day:
      part = v->day;
      wrapped = wrapStep(&part, sign, 1, emDaysInMonth(record, v));
      v->day = static_cast<uint8_t>(part);
      break;
    case MaskElementKind::DayOfYear: {
      part = emDateToDayOfYear(record, v);
      wrapped = wrapStep(&part, sign, 1, emIsLeapYear(emValueYear(record, v)) ? 366 : 365);
      emDayOfYearToDate(record, part, v);
      break;
    }
    case MaskElementKind::Month:
    case MaskElementKind::MonthName:
      // A month field one cell wide is not stepped.
      if (element.cells == 1) return false;
      part = v->month;
      // Months are stored from 0, so December is 11 and steps up to 0 with the year unchanged.
      wrapped = wrapStep(&part, sign, 0, 11);
      v->month = static_cast<uint8_t>(part);
      break;
    case MaskElementKind::Year: {
      wraps = false;
      int year = emValueYear(record, v) + sign * record->spinIncrement;
      bool bounded = up ? hasHigh : hasLow;
      // Without a bound in the direction of the step, years are held between 1800 and 3000; with
      // one, the range check below decides.
      if (!bounded && ((!up && year < 1800) || (up && year > 3000))) return false;
      v->year = static_cast<int16_t>(year - 1900);
      // The day is cut to the month's new length: 29 February 2024 stepped to 2025 becomes the
      // 28th.
      if (emDaysInMonth(record, v) < v->day) v->day = static_cast<uint8_t>(emDaysInMonth(record, v));
      break;
    }
    case MaskElementKind::Hour:
      part = v->hour;
      wrapped = wrapStep(&part, sign, 0, 23);
      v->hour = static_cast<uint8_t>(part);
      // On a twelve-hour clock the step from 11 to 12 also changes the AM/PM marker, which lies
      // outside the hour field, so the whole text must be rewritten.
      if (record->modeFlags & EM_MODE_TWELVE_HOUR) *whole = true;
      break;
    case MaskElementKind::Minute:
      part = v->minute;
      wrapped = wrapStep(&part, sign, 0, 59);
      v->minute = static_cast<uint8_t>(part);
      break;
    case MaskElementKind::Second:
      part = v->second;
      wrapped = wrapStep(&part, sign, 0, 59);
      v->second = static_cast<uint8_t>(part);
      break;
    case MaskElementKind::Fraction: {
      int step = 1;
      // The step is one unit of the last shown digit: two cells give 10000 microseconds and a top
      // value of 990000.
      for (int i = element.cells; i < 6; ++i) step *= 10;
      part = static_cast<int>(v->microseconds);
      wrapped = wrapStep(&part, sign * step, 0, 1000000 - step);
      v->microseconds = static_cast<uint32_t>(part);
      break;
    }
    default:
      return false;
  }
  if (!wrapped) {
    // Passing a bound in the direction of the step lands on the other bound.
    bool passed = up ? (hasHigh && compare(*v, high) > 0) : (hasLow && compare(*v, low) < 0);
    if (passed) {
      bool opposite = up ? hasLow : hasHigh;
      // The year does not wrap, so with no opposite bound to land on its step is refused.
      if (!opposite && !wraps) return false;
      if (opposite) {
        copyBound(record, up ? low : high, v);
        *whole = true;
      }
    }
  } else if (up && hasLow && compare(*v, low) < 0) {
    // Wrapping can fall below the low bound: with a low of 08:30, minutes stepped up from 08:59
    // give 08:00, which becomes 08:30.
    copyBound(record, low, v);
    *whole = true;
  } else if (!up && hasHigh && compare(*v, high) > 0) {
    // Likewise downwards: with a high of 17:45, minutes stepped down from 17:00 give 17:59, which
    // becomes 17:45.
    copyBound(record, high, v);
    *whole = true;
  }
  // Handles a value that began outside the range on the side it is moving in from. With a low of
  // 08:30, 05:00 stepped up to 05:01 goes straight to 08:30.
  if (!up && hasHigh && compare(*v, high) > 0) {
    copyBound(record, high, v);
    *whole = true;
  } else if (up && hasLow && compare(*v, low) < 0) {
    copyBound(record, low, v);
    *whole = true;
  }
  return true;
}

// Converts the clock to the stored form, with years from 1900 and months from 0; microseconds stay
// zero.
DateTimeValue now() {
  LocalTime time = clockLocalTime();
  DateTimeValue v{};
  v.year = static_cast<int16_t>(time.year - 1900);
  v.month = static_cast<uint8_t>(time.month - 1);
  v.day = static_cast<uint8_t>(time.day);
  v.hour = static_cast<uint8_t>(time.hour);
  v.minute = static_cast<uint8_t>(time.minute);
  v.second = static_cast<uint8_t>(time.second);
  return v;
}

void dateTimeStep(EditMaskRecord* record, bool up) {
  std::string text = emText(record);
  int caret = emSelection(record).start;
  if (text.empty() || caret >= record->displayLength) {
    emSetRedraw(record, true);
    return;
  }
  // The AM/PM marker is changed in the text itself, before any value is parsed or checked against
  // the range.
  if ((record->modeFlags & EM_MODE_TWELVE_HOUR) && caret == record->ampmPos) {
    toggleAmPm(record, caret);
    return;
  }
  DateTimeValue v{};
  if (auto* read = static_cast<DateTimeValue*>(emParseText(record))) {
    v = *read;
    shPoolFree(record->pool, read);
  }
  // Missing parts of a type that has them start at zero, so the null markers never enter the
  // arithmetic.
  if (record->valueType != EM_TYPE_TIME && !hasDate(v)) {
    v.year = 0;
    v.month = 0;
    v.day = 0;
  }
  if (record->valueType != EM_TYPE_DATE && !hasTime(v)) {
    v.hour = 0;
    v.minute = 0;
    v.second = 0;
    v.microseconds = 0;
  }
  RangeParts range = rangeParts(record->spinRangeText);
  DateTimeValue low{};
  DateTimeValue high{};
  bool hasLow = readBound(record, range.low, &low);
  bool hasHigh = range.hasTilde && readBound(record, range.high, &high);
  // A range whose low bound lies above its high one is ignored entirely, since no value could
  // satisfy both.
  if (hasLow && hasHigh && compare(low, high) > 0) hasLow = hasHigh = false;

  bool whole = false;
  PartAt part = partAt(record, caret);
  int fullYear = hasDate(v) ? emValueYear(record, &v) : -1;
  // 1 January of year 0 or 3000 is not stepped from. It is replaced by the low bound going up, the
  // high bound going down, or the current time when that bound is absent.
  bool sentinel = (fullYear == 0 || fullYear == 3000) && v.month == 0 && v.day == 1;
  bool stepped = true;
  if (sentinel) {
    whole = true;
    if (up && hasLow) copyBound(record, low, &v);
    else if (!up && hasHigh) copyBound(record, high, &v);
    else v = now();
  } else {
    stepped = stepPart(record, part.element, up, hasLow, low, hasHigh, high, &v, &whole);
  }
  if (stepped) {
    MaskDisplay* display = emFormatValue(record, &v);
    // A bound or the clock may have changed several fields, so all the text is set. Otherwise just
    // the stepped element is replaced and the rest of the text stays as typed.
    if (whole) {
      emSetText(record, display->text);
    } else {
      std::string shown = display->text;
      // Relies on the formatted text having the same cell positions as the mask elements.
      std::string piece = shown.substr(static_cast<size_t>(part.start), static_cast<size_t>(part.element.cells));
      emSelect(record, part.start, part.start + part.element.cells);
      emBase(record, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(piece.c_str()));
    }
    emFreeDisplay(record, display);
  }
  emSetRedraw(record, true);
  InvalidateRect(record->editWindow, nullptr, TRUE);
  // Selecting the part again leaves the caret at its start, so the next press steps the same part.
  emSelect(record, part.start, part.start + part.element.cells);
}

}  // namespace

int emSetSpinOptionsOn(EditMaskRecord* record, int increment, const char* optionText, const char* codeTableText,
                       DWORD editStyleFlags) {
  if (record->spinRangeText != nullptr) shPoolFree(record->pool, record->spinRangeText);
  // Reset before the allocation, so a null option text or a failed allocation does not leave a
  // freed pointer in the record.
  record->spinRangeText = nullptr;
  if (optionText != nullptr) {
    size_t size = std::strlen(optionText) + 1;
    record->spinRangeText = static_cast<char*>(shPoolAlloc(record->pool, static_cast<uint32_t>(size), record->ownerTag));
    if (record->spinRangeText != nullptr) std::memcpy(record->spinRangeText, optionText, size);
  }
  // Date ranges stay as text and are read through the mask at each step. For other types an empty
  // option text leaves the earlier numeric bounds in place.
  if (!emIsDateType(record->valueType) && optionText != nullptr && optionText[0] != '\0') {
    record->spinLow = 0;
    record->spinHigh = 0;
    RangeParts range = rangeParts(optionText);
    if (!range.low.empty()) record->spinLow = std::atof(normalised(range.low.c_str()).c_str());
    if (range.hasTilde && !range.high.empty()) record->spinHigh = std::atof(normalised(range.high.c_str()).c_str());
  }
  // The record owns its code table, so the old one is freed before its pointer is replaced.
  emFreeCodeTable(record->codeTable);
  record->codeTable = emParseCodeTable(codeTableText);
  // Zero becomes 1 because emSpinStep does nothing with a zero increment. The caller still gets
  // back the value it passed.
  record->spinIncrement = static_cast<uint16_t>(increment == 0 ? 1 : increment);
  // Both mode flags are cleared first, so a style without them switches the modes off.
  record->flags &= static_cast<uint16_t>(~(EM_FLAG_CODE_TABLE_MODE | EM_FLAG_CODE_TABLE_EDITABLE));
  if (editStyleFlags & EM_STYLE_CODE_TABLE_MODE) record->flags |= EM_FLAG_CODE_TABLE_MODE;
  if (editStyleFlags & EM_STYLE_CODE_TABLE_EDITABLE) record->flags |= EM_FLAG_CODE_TABLE_EDITABLE;
  return increment;
}

int emSetSpinOptions(HWND maskEdit, int increment, const char* optionText, const char* codeTableText,
                     DWORD editStyleFlags) {
  EditMaskRecord* record = emGetRecord(maskEdit);
  if (record == nullptr) return increment;
  return emSetSpinOptionsOn(record, increment, optionText, codeTableText, editStyleFlags);
}

void emShowCodeEntry(EditMaskRecord* record, int position) {
  MaskCodeTable* table = record->codeTable;
  // A position outside the walk changes nothing, so callers can pass on a search result unchecked.
  if (table == nullptr || position < 0 || position >= static_cast<int>(table->walk.size())) return;
  table->current = position;
  record->flags |= EM_FLAG_SHOWING_CODE_TEXT;
  // `position` counts along the walk, whose items are indexes into the entries; `current` holds
  // the walk position, not the entry index.
  const MaskCodeEntry& entry = table->entries[static_cast<size_t>(table->walk[static_cast<size_t>(position)])];
  emSetText(record, entry.display.c_str());
}

void emSpinStep(EditMaskRecord* record) {
  const bool up = (record->flags & EM_FLAG_SPIN_UP) != 0;
  if (!up && !(record->flags & EM_FLAG_SPIN_DOWN)) return;
  const bool codeMode = (record->flags & EM_FLAG_CODE_TABLE_MODE) != 0;
  if (record->spinIncrement == 0 || (codeMode && record->codeTable == nullptr)) return;
  // Tells emCharacter that the text did not come from typing, so in code mode it shows the value
  // again before a character is typed.
  record->modeFlags |= EM_MODE_TEXT_NOT_FROM_MASK;
  if (codeMode) {
    emShowCodeEntry(record, emCodeStep(record->codeTable, up));
  } else {
    emSetRedraw(record, false);
    if (emIsNumberType(record->valueType)) numericStep(record, up);
    else if (emIsDateType(record->valueType)) dateTimeStep(record, up);
    else emSetRedraw(record, true);
  }
  // The parent is notified even when the step was refused and the value is unchanged.
  SendMessage(record->parentWindow, WM_COMMAND, record->controlId,
              MAKELONG(record->editWindow, EN_CHANGE));
}
