// Number masks turned into display-format text.
#include "format/edit_mask/mask_number_text.h"

#include <cstring>

#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_locale.h"

namespace {

// Turns a number mask into display-format text in one left-to-right pass, trying an escaped pair
// first, then the currency text, then a single character. The display position follows the mask
// rather than the output, so it also counts currency text that is left out. Currency is matched
// against the mask locale's current copy, so the same mask can give another result after
// emReadLocale.
bool isNumberFormatCharacter(char c) { return c == '.' || c == ',' || c == '%'; }

}  // namespace

int emCurrencyTextAt(const char* maskText, int i) {
  const char* currency = emMaskLocale().currencyText;
  const size_t length = std::strlen(currency);
  if (length == 0 || std::strncmp(maskText + i, currency, length) != 0) return 0;
  return static_cast<int>(length);
}

void emNumberMaskText(const EditMaskRecord* record, const char* maskText, NumberMaskText* out) {
  const char* mask = maskText != nullptr ? maskText : "";
  const bool currencyMask = (record->modeFlags & EM_MODE_CURRENCY) != 0;
  out->hasLiterals = false;
  out->firstPlaceholder = -1;
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < sizeof out->format) out->format[n++] = c;
  };
  int position = 0;
  for (int i = 0; mask[i] != '\0';) {
    // Tested before the currency text, so an escaped "$" stays a literal; a lone tilde at the end
    // falls through to the single-character path.
    if (mask[i] == '~' && mask[i + 1] != '\0') {
      out->hasLiterals = true;
      put('\\');
      put(mask[i + 1]);
      i += 2;
      ++position;
      continue;
    }
    if (const int currency = emCurrencyTextAt(mask, i); currency > 0) {
      for (int k = 0; k < currency && !currencyMask; ++k) put(mask[i + k]);
      i += currency;
      // With "$" as the currency text, "$#" under a currency mask gives "#", yet firstPlaceholder
      // is 1.
      position += currency;
      continue;
    }
    const char c = mask[i];
    if (emFindMaskChar(c, record->valueType) != nullptr) {
      if (out->firstPlaceholder < 0) out->firstPlaceholder = position;
      put(c);
    } else {
      out->hasLiterals = out->hasLiterals || !isNumberFormatCharacter(c);
      put(c);
    }
    ++i;
    ++position;
  }
  out->format[n] = '\0';
}
