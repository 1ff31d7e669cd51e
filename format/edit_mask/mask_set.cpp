// Setting a mask: keywords first, then validation, then what the final mask
// records.
#include "format/edit_mask/mask_set.h"

#include <cstring>
#include <string>

#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_check.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_picture.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr int CURRENCY_LIMIT = 16;
constexpr size_t CURRENCY_NUMBER_LIMIT = 19;

bool equalsNoCase(const char* text, const char* keyword) {
  for (; *text != '\0' && *keyword != '\0'; ++text, ++keyword) {
    if (emMaskUpper(*text) != emMaskUpper(*keyword)) return false;
  }
  return *text == '\0' && *keyword == '\0';
}

// The number of "[currency(n)]": the text between the first "(" and the
// first ")" after it, 1 to 19 characters of blanks, an optional sign and
// digits; -1 when it is not one.
int currencyDigits(const char* maskText) {
  const char* open = std::strchr(maskText, '(');
  const char* close = open != nullptr ? std::strchr(open + 1, ')') : nullptr;
  if (close == nullptr) return -1;
  const size_t length = static_cast<size_t>(close - open - 1);
  if (length < 1 || length > CURRENCY_NUMBER_LIMIT) return -1;
  const char* p = open + 1;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (p == close || *p < '0' || *p > '9') return -1;
  int n = 0;
  for (; p < close && *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > CURRENCY_LIMIT) return -1;
  }
  return negative ? 0 : n;
}

// Builds the mask a keyword stands for into `out` (EM_MASK_LIMIT + 1
// bytes). Answers false when the text is no keyword or the mask cannot be
// built.
bool buildKeywordMask(EditMaskRecord* record, const char* maskText, char* out) {
  if (equalsNoCase(maskText, "[date]")) return emPictureToMask(out, EM_MASK_LIMIT, EM_PICTURE_SHORT_DATE) == 0;
  if (equalsNoCase(maskText, "[time]")) return emPictureToMask(out, EM_MASK_LIMIT, EM_PICTURE_TIME) == 0;
  if (equalsNoCase(maskText, "[date] [time]") || equalsNoCase(maskText, "[date][time]")) {
    if (emPictureToMask(out, EM_MASK_LIMIT, EM_PICTURE_SHORT_DATE) != 0) return false;
    size_t length = std::strlen(out);
    if (length >= static_cast<size_t>(EM_MASK_LIMIT)) return false;
    out[length++] = ' ';
    out[length] = '\0';
    return emPictureToMask(out + length, EM_MASK_LIMIT - static_cast<int>(length), EM_PICTURE_TIME) == 0;
  }
  if (std::strncmp(maskText, "[currency", 9) == 0) {
    const int n = currencyDigits(maskText);
    if (n < 0) return false;
    emCurrencyMask(out, n);
    record->modeFlags |= EM_MODE_CURRENCY;
    return true;
  }
  return false;
}

void setMode(EditMaskRecord* record, uint8_t bit, bool on) {
  if (on) {
    record->modeFlags |= bit;
  } else {
    record->modeFlags &= static_cast<uint8_t>(~bit);
  }
}

// The decimals of a number mask: the run of "0" and "#" right after its
// decimal point, which for a prefix currency mask lies beyond the currency
// text.
uint16_t decimalsOf(const EditMaskRecord* record) {
  const MaskLocale& locale = emMaskLocale();
  const bool prefixCurrency = (record->modeFlags & EM_MODE_CURRENCY) != 0 &&
                              (locale.currencyPlacement == 0 || locale.currencyPlacement == 2);
  const int skipThrough = prefixCurrency ? static_cast<int>(std::strlen(locale.currencyText)) : -1;
  const int point = emNumberPointIndex(record->maskText, skipThrough);
  if (point < 0) return 0;
  uint16_t count = 0;
  for (const char* p = record->maskText + point + 1; *p == '0' || *p == '#'; ++p) ++count;
  return count;
}

void analyseDateMask(EditMaskRecord* record) {
  switch (record->valueType) {
    case EM_TYPE_DATE: emCheckDateMask(record, record->maskText); break;
    case EM_TYPE_TIME: emCheckTimeMask(record, record->maskText); break;
    default: emCheckDateTimeMask(record, record->maskText); break;
  }
}

}  // namespace

int emSetMask(EditMaskRecord* record, const char* maskText, uint16_t valueType) {
  if (record == nullptr) return 1;
  record->valueType = valueType;
  if (record->maskText != nullptr) shPoolFree(record->pool, record->maskText);
  record->maskText = nullptr;
  const char* given = maskText != nullptr ? maskText : "";
  record->decimalCount = 0;
  setMode(record, EM_MODE_CURRENCY, false);

  int result = 1;
  char built[EM_MASK_LIMIT + 1];
  const bool keyword = buildKeywordMask(record, given, built);
  // A mask built from the locale's pictures is checked like a given one, so
  // that a picture the mask language cannot hold falls back visibly.
  const bool currencyKeyword = (record->modeFlags & EM_MODE_CURRENCY) != 0;
  if (keyword && currencyKeyword) {
    record->maskText = shStrDup(record->pool, built, record->ownerTag);
  } else {
    char* fallback = emCheckMask(record, keyword ? built : given, record->pool, record->ownerTag, valueType);
    if (fallback != nullptr) {
      record->maskText = fallback;
      result = 0;
    } else {
      record->maskText = shStrDup(record->pool, keyword ? built : given, record->ownerTag);
    }
  }

  if (emIsDateType(valueType)) analyseDateMask(record);
  if (emIsNumberType(valueType)) {
    record->decimalCount = decimalsOf(record);
    setMode(record, EM_MODE_PERCENT, std::strchr(record->maskText, '%') != nullptr);
  }
  record->maskSet = 1;
  emUpdateFixedWidth(record);
  record->displayLength = static_cast<uint16_t>(emMaskDisplayLength(record->maskText));

  if (emIsDateType(valueType)) {
    DateTimeValue empty{};
    empty.year = kNoDatePart;
    empty.hour = kNoTimePart;
    emShowValue(record, &empty);
  } else if (emIsNumberType(valueType)) {
    emShowValue(record, nullptr);
  } else {
    const std::string blanks(EM_MASK_LIMIT, ' ');
    emShowValue(record, blanks.c_str());
  }
  return result;
}
