// The edit masks' own copy of the WIN.INI [intl] values they use: number
// separators, the currency text and its placement, and the AM and PM texts.
// One copy for the whole library, separate from the display formats'
// LocaleSettings.
#pragma once

#include <cstdint>

struct MaskLocale {
  char decimalChar;
  char thousandsChar;
  int16_t currencyPlacement;  // 0 prefix, 1 suffix, 2 prefix and a blank, 3 a blank and suffix
  char currencyText[12];      // the symbol with the blank its placement asks for
  int16_t currencyDigits;
  char amText[5];
  char pmText[5];
};

// The copy as the last emReadLocale left it (the defaults before the first).
const MaskLocale& emMaskLocale();

// Reads the copy from WIN.INI [intl]; missing keys take their defaults, an
// empty sThousand gives ",", an empty sDecimal ".", empty s1159 and s2359
// "AM" and "PM". A negative iCurrDigits counts as 0.
void emReadLocale();
