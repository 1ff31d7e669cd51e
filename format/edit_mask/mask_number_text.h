// The display format that shows a number through a number or decimal mask:
// placeholders, number-format characters and literals copied (so that the
// display format's own rules, digit masks included, apply to them), escaped
// mask literals written as escaped literals, the currency text left out when
// the mask is a currency mask (it is put around the formatted number).
#pragma once

#include <cstdint>

#include "format/edit_mask/mask_record.h"

struct NumberMaskText {
  char format[2 * EM_MASK_LIMIT + 1];  // display-format text
  bool hasLiterals;                    // a tilde pair or a literal run
  int firstPlaceholder;                // display position of the first placeholder, -1 none
};

// Builds the display-format text of `maskText` (null counts as empty) under
// the record's currency bit and the locale's currency text.
void emNumberMaskText(const EditMaskRecord* record, const char* maskText, NumberMaskText* out);

// The length of the locale's currency text when it stands at mask index i,
// else 0.
int emCurrencyTextAt(const char* maskText, int i);
