// The module-wide LocaleSettings: the [intl] values of WIN.INI, re-read on
// every load, and the month and day names of the engine's string table, read
// once. Also the check and normalisation of number text under the locale's
// decimal and thousands separators.
#include "format/locale.h"

#include <cstring>

#include "format/format_strings.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "runtime/library_instance.h"

namespace {

LocaleSettings settings = {'.', ',', "$", 0, 2, 0, {}, {}, {}, {}, {}, false};

// The months of the parse names, pair by pair (short form, long form), in the
// order of the string table.
constexpr int16_t PARSE_NAME_MONTHS[12] = {4, 8, 12, 2, 1, 7, 6, 3, 5, 11, 10, 9};

void loadName(unsigned id, char* name) {
  LoadString(shGetLibraryInstance(), id, name, LOCALE_NAME_SIZE);
}

void loadNames() {
  for (int i = 0; i < 24; ++i) {
    const unsigned id = i < 10 ? FMT_STR_PARSE_MONTHS_LOW + i : FMT_STR_PARSE_MONTHS_HIGH + (i - 10);
    loadName(id, settings.monthParseNames[i].name);
    settings.monthParseNames[i].month = PARSE_NAME_MONTHS[i / 2];
  }
  for (unsigned i = 0; i < 12; ++i) {
    loadName(FMT_STR_SHORT_MONTHS + i, settings.shortMonthNames[i]);
    loadName(FMT_STR_LONG_MONTHS + i, settings.longMonthNames[i]);
  }
  for (unsigned i = 0; i < 7; ++i) {
    loadName(FMT_STR_SHORT_DAYS + i, settings.shortDayNames[i]);
    loadName(FMT_STR_LONG_DAYS + i, settings.longDayNames[i]);
  }
  settings.namesLoaded = true;
}

// The first character of an [intl] value; NUL when the value is empty.
char intlCharacter(const char* key, const char* fallback) {
  char value[10];
  GetProfileString("intl", key, fallback, value, sizeof value);
  return value[0];
}

int16_t intlNumber(const char* key, int fallback) {
  return static_cast<int16_t>(GetProfileInt("intl", key, fallback));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSeparator(char c, char separator) { return separator != '\0' && c == separator; }

}  // namespace

const LocaleSettings& fmtLocale() { return settings; }

void fmtLoadLocale() {
  settings.decimalSeparator = intlCharacter("sDecimal", ".");
  settings.thousandsSeparator = intlCharacter("sThousand", ",");
  GetProfileString("intl", "sCurrency", "$", settings.currencySymbol, sizeof settings.currencySymbol);
  settings.currencyPlacement = intlNumber("iCurrency", 0);
  settings.currencyDigits = intlNumber("iCurrDigits", 2);
  settings.negativeCurrency = intlNumber("iNegCurr", 0);
  if (!settings.namesLoaded) loadNames();
}

int fmtIsNumberText(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const char decimal = settings.decimalSeparator;
  const char thousands = settings.thousandsSeparator;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') {
    ++p;
    if (!isDigit(*p) && !isSeparator(*p, decimal)) return 0;
  }
  // Separators alone are no number: the mantissa counts digits only.
  int mantissa = 0;
  for (; isDigit(*p) || isSeparator(*p, thousands); ++p) {
    if (isDigit(*p)) ++mantissa;
  }
  if (isSeparator(*p, decimal)) {
    ++p;
    while (isDigit(*p)) ++p, ++mantissa;
  }
  if (mantissa == 0) return 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    int exponent = 0;
    while (isDigit(*p)) {
      if (++digits > 3) return 0;
      exponent = exponent * 10 + (*p++ - '0');
    }
    if (digits == 0 || exponent > 308) return 0;
  }
  while (*p == ' ') ++p;
  return *p == '\0' ? 1 : 0;
}

int fmtIsGroupedNumberText(const char* text) {
  if (fmtIsNumberText(text) == 0) return 0;
  const char thousands = settings.thousandsSeparator;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  int run = 0;
  bool grouped = false;
  for (; isDigit(*p) || isSeparator(*p, thousands); ++p) {
    if (isDigit(*p)) {
      ++run;
      continue;
    }
    if (grouped ? run != 3 : (run < 1 || run > 3)) return 0;
    grouped = true;
    run = 0;
  }
  return !grouped || run == 3 ? 1 : 0;
}

void fmtNormalizeNumberText(char* out, const char* text) {
  const char decimal = settings.decimalSeparator;
  const char thousands = settings.thousandsSeparator;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (isSeparator(*p, thousands)) continue;
    *out++ = isSeparator(*p, decimal) ? '.' : *p;
  }
  *out = '\0';
}
