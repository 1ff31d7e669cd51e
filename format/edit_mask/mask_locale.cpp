// The edit masks' locale copy, read from WIN.INI [intl].
#include "format/edit_mask/mask_locale.h"

#include <cstdio>

#include "platform/kernel/profile.h"

namespace {

MaskLocale locale = {'.', ',', 0, "$", 2, "AM", "PM"};

// The first character of an [intl] value, or `fallback` when it is empty.
char intlCharacter(const char* key, char fallback) {
  char value[10];
  const char defaultValue[2] = {fallback, '\0'};
  GetProfileString("intl", key, defaultValue, value, sizeof value);
  return value[0] != '\0' ? value[0] : fallback;
}

// An [intl] text of at most size - 1 characters, `fallback` when empty.
void intlText(const char* key, const char* fallback, char* out, int size) {
  GetProfileString("intl", key, fallback, out, size);
  if (out[0] == '\0') std::snprintf(out, static_cast<size_t>(size), "%s", fallback);
}

}  // namespace

const MaskLocale& emMaskLocale() { return locale; }

void emReadLocale() {
  locale.decimalChar = intlCharacter("sDecimal", '.');
  locale.thousandsChar = intlCharacter("sThousand", ',');
  locale.currencyPlacement = static_cast<int16_t>(GetProfileInt("intl", "iCurrency", 0));
  char symbol[10];
  GetProfileString("intl", "sCurrency", "$", symbol, sizeof symbol);
  const char* form = locale.currencyPlacement == 2 ? "%s " : locale.currencyPlacement == 3 ? " %s" : "%s";
  std::snprintf(locale.currencyText, sizeof locale.currencyText, form, symbol);
  const int digits = static_cast<int16_t>(GetProfileInt("intl", "iCurrDigits", 2));
  locale.currencyDigits = static_cast<int16_t>(digits < 0 ? 0 : digits);
  intlText("s1159", "AM", locale.amText, sizeof locale.amText);
  intlText("s2359", "PM", locale.pmText, sizeof locale.pmText);
}
