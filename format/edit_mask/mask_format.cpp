// Formatting values through masks. Number masks go through the display
// format they stand for; string and date masks are walked element by
// element.
#include "format/edit_mask/mask_format.h"

#include <cstdio>
#include <cstring>

#include "format/display_format.h"
#include "format/edit_mask/mask_calendar.h"
#include "format/edit_mask/mask_check.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_number_text.h"
#include "format/value_format.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// Produces the text a control shows for a value, together with flags and the first editable
// position, and can put that text into the control's window. A value is dispatched on the record's
// value type: numbers are run through a compiled display format and get their currency text
// afterwards, while strings and dates are built by walking the mask's elements. The result lives
// in the record's pool and is released with emFreeDisplay on the same record. Showing a value also
// copies the flags and position into the record before that release.
constexpr int NUMBER_TEXT_SIZE = 512;

// A value can exist and still lack its date or its time, marked by a reserved year or hour; both
// tests must pass through here before the parts are read.
bool hasDate(const DateTimeValue* value) { return value != nullptr && value->year != kNoDatePart; }
bool hasTime(const DateTimeValue* value) { return value != nullptr && value->hour != kNoTimePart; }

// The width is a minimum: 7 in two digits gives "07", but a longer number is written in full and
// not cut.
void appendNumber(std::string* out, long number, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", digits, number);
  out->append(text);
}

// A missing or negative part becomes zeros of the field's width, so the text keeps the length the
// mask calls for.
void appendDigits(std::string* out, bool present, long number, int digits) {
  if (present && number >= 0) {
    appendNumber(out, number, digits);
  } else {
    out->append(static_cast<size_t>(digits), '0');
  }
}

// Formats the number text of a display format compiled from the mask, then
// the currency text and the first editable position around it.
void formatNumberText(EditMaskRecord* record, const void* value, bool isDecimal, MaskDisplay* display) {
  NumberMaskText mask;
  emNumberMaskText(record, record->maskText, &mask);
  DisplayFormat code[2 * EM_MASK_LIMIT + 64];
  // The formatters below need a compiled format in code, so a mask that does not compile is
  // replaced by the fall-back number mask.
  if (gfCompileNumberFormat(code, mask.format, sizeof code) != FMT_VALID) {
    gfCompileNumberFormat(code, EM_FALLBACK_NUMBER, sizeof code);
  }
  char number[NUMBER_TEXT_SIZE];
  // A null value is shown as zero, in the type that the chosen formatter expects.
  const double zero = 0.0;
  DEC zeroDecimal{};
  shDecZero(&zeroDecimal);
  if (isDecimal) {
    fmtFormatDecimal(number, sizeof number - 1, code, value != nullptr ? static_cast<const DEC*>(value) : &zeroDecimal,
                     FMT_CHOICE_VALUE);
  } else {
    fmtFormatDouble(number, sizeof number - 1, code, value != nullptr ? *static_cast<const double*>(value) : zero,
                    FMT_CHOICE_VALUE);
  }
  const MaskLocale& locale = emMaskLocale();
  const bool currency = (record->modeFlags & EM_MODE_CURRENCY) != 0;
  const bool prefix = locale.currencyPlacement == 0 || locale.currencyPlacement == 2;
  std::string text = number;
  // The currency text is joined on after formatting, so the search for the first position below
  // has to allow for it.
  if (currency) text = prefix ? locale.currencyText + text : text + locale.currencyText;
  if (mask.hasLiterals) display->flags |= EM_DISPLAY_HAS_LITERALS;
  // -1 means not yet known. A mask with literals brings its own first placeholder position;
  // otherwise it is found from the finished text.
  int firstPos = mask.hasLiterals ? mask.firstPlaceholder : -1;
  if (firstPos < 0) {
    const size_t digit = text.find_first_of("0123456789+-");
    const size_t currencyLength = std::strlen(locale.currencyText);
    // The length test matters because an empty currency text would match any number. With a
    // one-character prefix the first position is 1, just behind it.
    if (currency && prefix && currencyLength > 0 && text.compare(0, currencyLength, locale.currencyText) == 0) {
      firstPos = static_cast<int>(currencyLength);
    } else if (digit != std::string::npos) {
      // When the text starts its digits at the decimal character, as in ".50", the digit is at
      // index 1 but the position becomes 0, ahead of the point, so whole digits can be entered.
      const bool afterPoint = record->decimalCount > 0 && digit > 0 && text[digit - 1] == locale.decimalChar;
      firstPos = static_cast<int>(afterPoint ? digit - 1 : digit);
    } else if (record->decimalCount > 0) {
      firstPos = 0;
    } else {
      const bool suffix = isDecimal ? locale.currencyPlacement == 3
                                    : locale.currencyPlacement == 1 || locale.currencyPlacement == 3;
      firstPos = currency && suffix ? 0 : static_cast<int>(text.size());
    }
  }
  display->firstPos = static_cast<uint16_t>(firstPos);
  display->text = shStrDup(record->pool, text.c_str(), record->ownerTag);
}

// Strings: the placeholders take the value's characters in order; once the
// value runs out the display ends, unless a literal follows a placeholder
// in the mask, which fills every placeholder left with a blank.
void formatString(EditMaskRecord* record, const char* value, MaskDisplay* display) {
  const std::vector<MaskElement> elements = emMaskElements(record);
  bool hasLiterals = false;
  bool literalAfterPlaceholder = false;
  bool placeholderSeen = false;
  // A first pass over all elements is needed because the choice between stopping and padding
  // depends on literals further along the mask.
  for (const MaskElement& element : elements) {
    if (element.kind == MaskElementKind::Literal) {
      hasLiterals = true;
      literalAfterPlaceholder = literalAfterPlaceholder || placeholderSeen;
    } else {
      placeholderSeen = true;
    }
  }
  const size_t valueLength = value != nullptr ? std::strlen(value) : 0;
  std::string text;
  size_t next = 0;
  bool elementWritten = false;
  for (const MaskElement& element : elements) {
    if (element.kind == MaskElementKind::Literal) {
      text.push_back(element.character);
      display->flags |= EM_DISPLAY_HAS_LITERALS;
      if (elementWritten) display->flags |= EM_DISPLAY_LITERAL_AFTER_PLACEHOLDER;
      continue;
    }
    // Null and an empty string differ. Null pads every placeholder with a blank if the mask has
    // any literal and writes nothing otherwise; an empty string pads only when a literal follows a
    // placeholder.
    if (value == nullptr) {
      if (!hasLiterals) break;
    } else if (next >= valueLength && !literalAfterPlaceholder) {
      break;
    }
    if (!elementWritten) display->firstPos = static_cast<uint16_t>(text.size());
    elementWritten = true;
    // With X as placeholder, "12" gives "12-  " in "XX-XX" but just "12" in "XXXX". Characters
    // beyond the last placeholder are not shown.
    text.push_back(value != nullptr && next < valueLength ? value[next] : ' ');
    ++next;
  }
  display->text = shStrDup(record->pool, text.c_str(), record->ownerTag);
}

void formatDateTime(EditMaskRecord* record, const DateTimeValue* value, MaskDisplay* display) {
  std::string text;
  bool elementWritten = false;
  for (const MaskElement& element : emMaskElements(record)) {
    if (element.kind == MaskElementKind::Literal) {
      text.push_back(element.character);
      if (elementWritten) display->flags |= EM_DISPLAY_LITERAL_AFTER_PLACEHOLDER;
      continue;
    }
    // The text built so far holds only literals at this point, so its length is the position of
    // the first editable cell.
    if (!elementWritten) display->firstPos = static_cast<uint16_t>(text.size());
    elementWritten = true;
    if (element.kind == MaskElementKind::Placeholder) {
      text.push_back(' ');
    } else {
      emFormatElement(record, element, value, &text);
    }
  }
  display->flags |= EM_DISPLAY_HAS_LITERALS;
  display->text = shStrDup(record->pool, text.c_str(), record->ownerTag);
}

}  // namespace

void emFormatElement(const EditMaskRecord* record, const MaskElement& element, const DateTimeValue* value,
                     std::string* out) {
  const bool date = hasDate(value);
  const bool time = hasTime(value);
  const MaskLocale& locale = emMaskLocale();
  switch (element.kind) {
    case MaskElementKind::Day: appendDigits(out, date, date ? value->day : 0, element.cells); break;
    case MaskElementKind::DayOfYear:
      if (date) {
        appendNumber(out, emDateToDayOfYear(record, value), element.cells);
      } else {
        // Without a date the field shows day 1, not zeros as the other numeric date fields do.
        appendNumber(out, 1, element.cells);
      }
      break;
    // Months are stored from 0, so a stored 0 is shown as 01.
    case MaskElementKind::Month: appendDigits(out, date, date ? value->month + 1 : 0, element.cells); break;
    case MaskElementKind::MonthName: {
      char* name = date ? emMonthName(record, value) : nullptr;
      out->append(name != nullptr ? name : "   ");
      // The name was allocated for this call and is copied into the output above, so it is given
      // back here.
      if (name != nullptr) shPoolFree(record->pool, name);
      break;
    }
    case MaskElementKind::Year: {
      const long year = date ? value->year + 1900L : 0;
      // The stored year counts from 1900: 124 becomes 2024. A date outside 0 to 9999 shows
      // question marks, while a missing date shows zeros.
      const bool shown = date && year >= 0 && year <= 9999;
      std::string digits;
      appendDigits(&digits, shown, year, 4);
      if (date && !shown) digits = "????";
      // Shorter fields keep the last digits: two cells start at index 2, turning "2024" into "24".
      out->append(element.cells >= 4 ? digits : digits.substr(4 - static_cast<size_t>(element.cells)));
      break;
    }
    case MaskElementKind::Hour: {
      long hour = time ? value->hour : 0;
      // Hour 0 becomes 12, 12 stays, and 13 becomes 1.
      if (time && (record->modeFlags & EM_MODE_TWELVE_HOUR) != 0) hour = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
      appendDigits(out, time, hour, element.cells);
      break;
    }
    case MaskElementKind::Minute: appendDigits(out, time, time ? value->minute : 0, element.cells); break;
    case MaskElementKind::Second: appendDigits(out, time, time ? value->second : 0, element.cells); break;
    case MaskElementKind::Fraction: {
      std::string digits;
      const long microseconds = time ? static_cast<long>(value->microseconds % 1000000) : 0;
      appendNumber(&digits, microseconds, 6);
      // The fraction is cut, not rounded: 999999 microseconds in three cells gives "999", so
      // nothing carries into the seconds.
      out->append(digits.substr(0, static_cast<size_t>(element.cells)));
      break;
    }
    case MaskElementKind::AmPm: out->append(time && value->hour < 12 ? locale.amText : locale.pmText); break;
    case MaskElementKind::Literal:
    case MaskElementKind::Placeholder: out->push_back(element.character); break;
  }
}

void emFormatNumber(EditMaskRecord* record, const double* value, MaskDisplay* display) {
  formatNumberText(record, value, false, display);
}

void emFormatDecimal(EditMaskRecord* record, const DEC* value, MaskDisplay* display) {
  formatNumberText(record, value, true, display);
}

// The value pointer is untyped, so it must match the record's value type: a double, a DEC, a
// DateTimeValue or a terminated string. Null is accepted for each of them; a null record gives
// null.
MaskDisplay* emFormatValue(EditMaskRecord* record, const void* value) {
  if (record == nullptr) return nullptr;
  record->flags &= static_cast<uint16_t>(~EM_FLAG_SHOWING_CODE_TEXT);
  // The display is given its starting values before the formatters run, because they add to the
  // flags and may leave the first position unset.
  auto* display = static_cast<MaskDisplay*>(shPoolAlloc(record->pool, sizeof(MaskDisplay), record->ownerTag));
  *display = MaskDisplay{nullptr, EM_DISPLAY_SET, 0};
  switch (record->valueType) {
    case EM_TYPE_NUMBER: emFormatNumber(record, static_cast<const double*>(value), display); break;
    case EM_TYPE_DECIMAL: emFormatDecimal(record, static_cast<const DEC*>(value), display); break;
    case EM_TYPE_DATE:
    case EM_TYPE_TIME:
    case EM_TYPE_DATETIME: formatDateTime(record, static_cast<const DateTimeValue*>(value), display); break;
    default: formatString(record, static_cast<const char*>(value), display); break;
  }
  return display;
}

// The text goes first, since its pointer is stored in the display. The record must be the one that
// formatted it, as its pool owns both blocks.
void emFreeDisplay(EditMaskRecord* record, MaskDisplay* display) {
  if (display == nullptr) return;
  if (display->text != nullptr) shPoolFree(record->pool, display->text);
  shPoolFree(record->pool, display);
}

// The width can vary only for a number type whose mask has a "#" and whose stored display flags
// show no literals; everything else, a missing mask included, is fixed.
void emUpdateFixedWidth(EditMaskRecord* record) {
  const bool number = emIsNumberType(record->valueType);
  const bool hasHash = record->maskText != nullptr && std::strchr(record->maskText, '#') != nullptr;
  if (number && hasHash && (record->displayFlags & EM_DISPLAY_HAS_LITERALS) == 0) {
    record->flags &= static_cast<uint16_t>(~EM_FLAG_FIXED_WIDTH);
  } else {
    record->flags |= EM_FLAG_FIXED_WIDTH;
  }
}

void emShowValue(EditMaskRecord* record, const void* value) {
  // With a null record emFormatValue would return null, and the display is read below without a
  // further test.
  if (record == nullptr) return;
  record->flags &= static_cast<uint16_t>(~EM_FLAG_SHOWING_CODE_TEXT);
  emUpdateFixedWidth(record);
  MaskDisplay* display = emFormatValue(record, value);
  record->windowText->setText(display->text);
  record->displayFlags = display->flags;
  record->firstPos = display->firstPos;
  // A first position of 0 leaves the caret wherever setting the text has put it.
  if (record->firstPos != 0) record->windowText->setCaret(record->firstPos);
  emFreeDisplay(record, display);
}
