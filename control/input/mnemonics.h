// Alt+letter mnemonics: the letter after a single "&" in a button's text or
// a check box's or radio buttons' display texts, or a column's accelerator
// character, moves the current cell to that column or clicks that button.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// True when the mnemonic of `text` (the character after its last single
// "&"; "&&" is a literal ampersand) is not NUL and, lower-cased, equals
// `character`. False for a null text.
bool gfWinMnemonicMatch(const char* text, char character);

// True when `object` answers to the lower-case `character`: a button by its
// text; a column by its accelerator, by the first display text of a check
// box whose code table has more than one entry, or by any display text of
// radio buttons.
bool gfWinObjectMnemonic(ReportObject* report, ObjectRecord* object, char character);

// Takes `character` as a mnemonic: the first column that answers becomes
// current (and a check box there cycles, radio buttons take the value the
// mnemonic names); without one, the first button that answers is clicked.
// 1 when an object answered; 0 without rows, for NUL, or when none did.
int16_t gfWinMnemonic(ReportObject* report, char character);
