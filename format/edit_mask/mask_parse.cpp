// Reading the control's text back through its mask. Date texts are read
// element by element at the elements' display positions; number and string
// texts keep the characters that stand at placeholders.
#include "format/edit_mask/mask_parse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/edit_text/item_text.h"
#include "format/date_time.h"
#include "format/display_format.h"
#include "format/edit_mask/mask_calendar.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "format/locale.h"
#include "format/value_format.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int NUMBER_TEXT_SIZE = 512;

// The elements of the mask with the text position each starts at: an AM/PM
// element is as wide as the PM text where the text shows it, else as the AM
// text.
struct PlacedElement {
  MaskElement element;
  int position;
};

std::vector<PlacedElement> placeElements(const EditMaskRecord* record, const std::string& text) {
  const MaskLocale& locale = emMaskLocale();
  std::vector<PlacedElement> placed;
  int position = 0;
  for (const MaskElement& element : emMaskElements(record)) {
    placed.push_back({element, position});
    if (element.kind == MaskElementKind::AmPm) {
      const size_t pm = std::strlen(locale.pmText);
      const bool showsPm = text.compare(static_cast<size_t>(position) < text.size() ? static_cast<size_t>(position) : text.size(), pm, locale.pmText) == 0;
      position += static_cast<int>(showsPm ? pm : std::strlen(locale.amText));
    } else {
      position += element.kind == MaskElementKind::MonthName ? 3 : element.cells;
    }
  }
  return placed;
}

std::string textPart(const std::string& text, int position, int count) {
  std::string part;
  for (int i = position; i < position + count; ++i) {
    part.push_back(i >= 0 && static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : ' ');
  }
  return part;
}

// The characters as a whole number under the locale's number rules.
bool readNumber(const std::string& characters, long* number) {
  if (!fmtIsNumberText(characters.c_str())) return false;
  std::vector<char> normalised(characters.size() + 1);
  fmtNormalizeNumberText(normalised.data(), characters.c_str());
  *number = std::strtol(normalised.data(), nullptr, 10);
  return true;
}

uint8_t byteOf(long number) { return static_cast<uint8_t>(number < 0 ? 0 : number > 255 ? 255 : number); }

void resolvePendingDay(EditMaskRecord* record, DateTimeValue* value) {
  if ((record->modeFlags & EM_MODE_JULIAN_PENDING) == 0) return;
  emDayOfYearToDate(record, record->julianDay, value);
  record->modeFlags &= static_cast<uint8_t>(~EM_MODE_JULIAN_PENDING);
}

// Reads every element; false at the first that fails (the value then holds
// what was read before it).
bool readElements(EditMaskRecord* record, const std::string& text, DateTimeValue* value, MaskReadState* state) {
  record->modeFlags &= static_cast<uint8_t>(~EM_MODE_JULIAN_PENDING);
  for (const PlacedElement& placed : placeElements(record, text)) {
    if (!emParseElement(record, placed.element, text, placed.position, value, state)) return false;
  }
  return true;
}

bool readsThroughMask(const EditMaskRecord* record, size_t length, bool exactLength) {
  if ((record->modeFlags & EM_MODE_TWELVE_HOUR) != 0) return true;
  return exactLength ? length == record->displayLength : length >= record->displayLength;
}

int parseMode(uint16_t valueType) {
  switch (valueType) {
    case EM_TYPE_DATE: return DT_PARSE_DATE;
    case EM_TYPE_TIME: return DT_PARSE_TIME;
    default: return DT_PARSE_DATETIME;
  }
}

DateTimeValue nullDateTime() {
  DateTimeValue value{};
  value.year = kNoDatePart;
  value.hour = kNoTimePart;
  return value;
}

// The value the date-time parser reads from text in the type's mode, both
// parts null when it fails.
DateTimeValue parseWithParser(uint16_t valueType, const char* text) {
  DateTimeValue value = nullDateTime();
  if (gfParseDateTime(&value, text, parseMode(valueType)) != 0) value = nullDateTime();
  return value;
}

// The canonical text of a value read through a mask, day 0 taken as 1.
std::string canonicalText(uint16_t valueType, const DateTimeValue& value) {
  DateTimeValue read = value;
  if (read.day == 0) read.day = 1;
  const uint8_t type = valueType == EM_TYPE_DATE   ? DATATYPE_DATE
                       : valueType == EM_TYPE_TIME ? DATATYPE_TIME
                                                   : DATATYPE_DATETIME;
  char text[64];
  gfEditDateTimeText(text, sizeof text, read, type);
  return text;
}

bool isNumberCharacter(char c, char decimal) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == decimal; }

// Number text for conversion: digits, signs and the decimal character of
// `text` (the currency text skipped), with "." as the decimal point.
std::string numberCharacters(const char* text) {
  const MaskLocale& locale = emMaskLocale();
  const size_t currencyLength = std::strlen(locale.currencyText);
  std::string kept;
  for (size_t i = 0; text[i] != '\0';) {
    if (currencyLength > 0 && std::strncmp(text + i, locale.currencyText, currencyLength) == 0) {
      i += currencyLength;
      continue;
    }
    if (isNumberCharacter(text[i], locale.decimalChar)) kept.push_back(text[i] == locale.decimalChar ? '.' : text[i]);
    ++i;
  }
  return kept;
}

void setNumber(uint16_t valueType, const std::string& number, bool percent, MaskValue* value) {
  if (number.empty()) return;
  if (valueType == EM_TYPE_DECIMAL) {
    DEC decimal{};
    if (CONVASCIITODECIMAL(&decimal, number.c_str()) == nullptr) return;
    if (percent) {
      DEC hundred{};
      shDecFromLong(&hundred, 100);
      if (shDecDivide(&decimal, &decimal, &hundred) == nullptr) shDecZero(&decimal);
    }
    value->decimal = decimal;
  } else {
    value->number = std::strtod(number.c_str(), nullptr) / (percent ? 100.0 : 1.0);
  }
  value->isNull = false;
}

// The characters of a string or number text that stand at placeholders.
// Number texts keep their decimal character and the digits at thousands
// positions, drop thousands characters, and keep digits beyond the end of a
// mask the number has outgrown; `currencyEnds` makes a currency text met
// after the start end the value, `currencyAtStart` skips one at the start.
std::string placeholderCharacters(const EditMaskRecord* record, const std::string& text, bool currencyAtStart,
                                  bool currencyEnds) {
  const MaskLocale& locale = emMaskLocale();
  const bool number = emIsNumberType(record->valueType);
  const bool currency = (record->modeFlags & EM_MODE_CURRENCY) != 0;
  const size_t currencyLength = std::strlen(locale.currencyText);
  std::string kept;
  for (size_t i = 0; i < text.size(); ++i) {
    if (number && currency && currencyLength > 0 && text.compare(i, currencyLength, locale.currencyText) == 0) {
      if (i == 0 && currencyAtStart) {
        i += currencyLength - 1;
        continue;
      }
      if (currencyEnds) break;
    }
    const char c = text[i];
    const char governing = emMaskCharAt(record->maskText, text.c_str(), record->valueType, static_cast<int>(i));
    if (number) {
      if (c == locale.thousandsChar && !(c >= '0' && c <= '9')) continue;
      const bool digit = (c >= '0' && c <= '9') || c == '+' || c == '-';
      const bool beyondMask = governing == '\0' && digit;
      if (governing == '.' || (governing == ',' && digit) || beyondMask) {
        kept.push_back(c);
        continue;
      }
    }
    if (governing != '~' && governing != '\0' && emFindMaskChar(governing, record->valueType) != nullptr) {
      kept.push_back(c);
    }
  }
  return kept;
}

// A number text read through the mask, divided by 100 for a percent mask
// and written back with the general format and the locale's decimal
// character.
std::string percentText(const std::string& number) {
  const MaskLocale& locale = emMaskLocale();
  std::string point = number;
  for (char& c : point) {
    if (c == locale.decimalChar) c = '.';
  }
  const double value = std::strtod(point.c_str(), nullptr) / 100.0;
  DisplayFormat code[32];
  gfCompileNumberFormat(code, "[GENERAL]", sizeof code);
  char text[NUMBER_TEXT_SIZE];
  fmtFormatDouble(text, sizeof text - 1, code, value, FMT_CHOICE_VALUE);
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '.') *p = locale.decimalChar;
  }
  return text;
}

char* poolText(const EditMaskRecord* record, const std::string& text) {
  return shStrDup(record->pool, text.c_str(), record->ownerTag);
}

DateTimeValue* poolDateTime(const EditMaskRecord* record, const DateTimeValue& value) {
  auto* copy = static_cast<DateTimeValue*>(shPoolAlloc(record->pool, sizeof(DateTimeValue), record->ownerTag));
  *copy = value;
  return copy;
}

// String and number texts through the mask, with the rules shared by
// emGetValueText (currency skipped at the start, ending the value later)
// and emParseText (currency looked for only after the number).
char* readStringOrNumber(const EditMaskRecord* record, const std::string& text, bool forTyping) {
  if (record->maskText == nullptr || record->maskText[0] == '\0') return poolText(record, text);
  const MaskLocale& locale = emMaskLocale();
  const bool currencyAtStart = !forTyping;
  const bool currencyEnds = !forTyping || locale.currencyPlacement == 3;
  std::string value = placeholderCharacters(record, text, currencyAtStart, currencyEnds);
  if (emIsNumberType(record->valueType)) {
    if (value.empty()) value = "0";
    if ((record->modeFlags & EM_MODE_PERCENT) != 0) value = percentText(value);
  }
  return poolText(record, value);
}

// True when every character of the elements of the given family is "0"
// (month names: blank), and the mask has at least one such element.
bool allZero(const EditMaskRecord* record, const std::string& text, bool (*family)(MaskElementKind)) {
  bool any = false;
  for (const PlacedElement& placed : placeElements(record, text)) {
    if (!family(placed.element.kind)) continue;
    any = true;
    const bool name = placed.element.kind == MaskElementKind::MonthName;
    for (char c : textPart(text, placed.position, name ? 3 : placed.element.cells)) {
      if (c != (name ? ' ' : '0')) return false;
    }
  }
  return any;
}

// The reading of a date text, with the emptiness rules when `emptiness`.
void* readDateTime(EditMaskRecord* record, const std::string& text, bool emptiness) {
  DateTimeValue value = nullDateTime();
  MaskReadState state;
  if (readsThroughMask(record, text.size(), emptiness)) readElements(record, text, &value, &state);
  const uint16_t type = record->valueType;
  const bool yearNull = value.year == kNoDatePart || value.year == -1900;
  if (!emptiness) {
    if (value.year != kNoDatePart && value.day == 0) value.day = 1;
    return poolDateTime(record, value);
  }
  if (type == EM_TYPE_DATE) {
    if (allZero(record, text, emIsDateElement) || yearNull) return nullptr;
    if (value.day == 0 && value.month == 0 && value.year == 0 && emTextMonth(record) == 0) return nullptr;
  } else if (type == EM_TYPE_TIME) {
    const bool twelveHour = (record->modeFlags & EM_MODE_TWELVE_HOUR) != 0;
    if ((twelveHour && allZero(record, text, emIsTimeElement)) || !state.hourRead) return nullptr;
  } else {
    if (allZero(record, text, emIsDateElement) || yearNull) return nullptr;
    if (!state.hourRead) {
      value.hour = value.minute = value.second = 0;
      value.microseconds = 0;
    }
  }
  if (value.day == 0) value.day = 1;
  return poolDateTime(record, value);
}

}  // namespace

const void* MaskValue::pointer(uint16_t valueType) const {
  if (isNull) return nullptr;
  switch (valueType) {
    case EM_TYPE_NUMBER: return &number;
    case EM_TYPE_DECIMAL: return &decimal;
    case EM_TYPE_DATE:
    case EM_TYPE_TIME:
    case EM_TYPE_DATETIME: return &dateTime;
    default: return text.c_str();
  }
}

bool emParseElement(EditMaskRecord* record, const MaskElement& element, const std::string& text, int position,
                    DateTimeValue* value, MaskReadState* state) {
  long number = 0;
  switch (element.kind) {
    case MaskElementKind::Literal:
    case MaskElementKind::Placeholder:
    case MaskElementKind::AmPm: return true;
    case MaskElementKind::MonthName: {
      const int month = emMonthIndex(textPart(text, position, 3).c_str());
      if (month < 0) return false;
      value->month = static_cast<uint8_t>(month);
      return true;
    }
    default: break;
  }
  if (!readNumber(textPart(text, position, element.cells), &number)) return false;
  switch (element.kind) {
    case MaskElementKind::Day: value->day = byteOf(number); break;
    case MaskElementKind::Fraction: {
      for (int d = element.cells; d < 6; ++d) number *= 10;
      value->microseconds = static_cast<uint32_t>(number < 0 ? 0 : number);
      break;
    }
    case MaskElementKind::Hour: {
      if ((record->modeFlags & EM_MODE_TWELVE_HOUR) != 0) {
        const char* pm = emMaskLocale().pmText;
        const bool isPm = textPart(text, record->ampmPos, static_cast<int>(std::strlen(pm))) == pm;
        if (!isPm && number == 12) number = 0;
        if (isPm && number < 12) number += 12;
      }
      value->hour = byteOf(number);
      state->hourRead = true;
      break;
    }
    case MaskElementKind::DayOfYear:
      record->julianDay = static_cast<int32_t>(number);
      if (state->yearRead) {
        emDayOfYearToDate(record, record->julianDay, value);
      } else {
        record->modeFlags |= EM_MODE_JULIAN_PENDING;
      }
      break;
    case MaskElementKind::Minute:
      if (!state->minutesSet) value->minute = byteOf(number);
      state->minutesSet = true;
      break;
    case MaskElementKind::Month: value->month = byteOf(number > 0 ? number - 1 : 0); break;
    case MaskElementKind::Second: value->second = byteOf(number); break;
    case MaskElementKind::Year: {
      long year = number;
      if (element.cells == 2) year += number < 50 ? 2000 : 1900;
      value->year = static_cast<int16_t>(year - 1900);
      state->yearRead = true;
      resolvePendingDay(record, value);
      break;
    }
    default: break;
  }
  return true;
}

MaskValue emReadValueText(EditMaskRecord* record, const char* text) {
  MaskValue value;
  const char* given = text != nullptr ? text : "";
  const uint16_t type = record->valueType;
  if (emIsNumberType(type)) {
    // A percent sign marks a masked text, whose number is the percentage; a
    // canonical text holds the value itself.
    const bool percent = (record->modeFlags & EM_MODE_PERCENT) != 0 && std::strchr(given, '%') != nullptr;
    setNumber(type, numberCharacters(given), percent, &value);
    return value;
  }
  if (!emIsDateType(type)) {
    value.text = given;
    value.isNull = false;
    return value;
  }
  const std::string shown = given;
  if (readsThroughMask(record, shown.size(), true)) {
    DateTimeValue read{};
    MaskReadState state;
    if (readElements(record, shown, &read, &state)) {
      DateTimeValue parsed = nullDateTime();
      if (gfParseDateTime(&parsed, canonicalText(type, read).c_str(), parseMode(type)) == 0) {
        value.dateTime = parsed;
        value.isNull = false;
        return value;
      }
    }
  }
  value.dateTime = parseWithParser(type, given);
  value.isNull = value.dateTime.year == kNoDatePart && value.dateTime.hour == kNoTimePart;
  return value;
}

void emSetValueText(EditMaskRecord* record, const char* text) {
  if (record == nullptr) return;
  const MaskValue value = emReadValueText(record, text);
  emShowValue(record, value.pointer(record->valueType));
}

void* emGetValueText(EditMaskRecord* record) {
  if (record == nullptr) return nullptr;
  const std::string text = record->windowText->text();
  if (emIsDateType(record->valueType)) return text.empty() ? nullptr : readDateTime(record, text, true);
  if (text.empty()) return poolText(record, emIsNumberType(record->valueType) ? "0" : "");
  return readStringOrNumber(record, text, false);
}

void* emParseText(EditMaskRecord* record) {
  if (record == nullptr) return nullptr;
  const std::string text = record->windowText->text();
  if (text.empty()) return nullptr;
  if (emIsDateType(record->valueType)) return readDateTime(record, text, false);
  return readStringOrNumber(record, text, true);
}

void* emParseForeignText(EditMaskRecord* record, const char* text) {
  if (record == nullptr) return nullptr;
  const std::string pasted = text != nullptr ? text : "";
  if (emIsDateType(record->valueType)) return poolDateTime(record, parseWithParser(record->valueType, pasted.c_str()));
  if (record->maskText == nullptr || record->maskText[0] == '\0') return poolText(record, pasted);
  std::string kept;
  for (size_t i = 0; i < pasted.size(); ++i) {
    const char governing = emMaskCharAt(record->maskText, pasted.c_str(), record->valueType, static_cast<int>(i));
    const bool placeholder = governing != '~' && governing != '\0' && emFindMaskChar(governing, record->valueType) != nullptr;
    if (placeholder || (emIsNumberType(record->valueType) && governing == '.')) kept.push_back(pasted[i]);
  }
  return poolText(record, kept);
}

char* emFormatValueText(EditMaskRecord* record, const char* canonicalText) {
  if (record == nullptr) return nullptr;
  const MaskValue value = emReadValueText(record, canonicalText);
  MaskDisplay* display = emFormatValue(record, value.pointer(record->valueType));
  char* text = display->text;
  shPoolFree(record->pool, display);
  return text;
}
