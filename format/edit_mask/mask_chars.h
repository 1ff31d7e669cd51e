// The mask language: the ordered table of mask characters with the routine
// that accepts a typed character at each, the display cells of a mask text
// (a tilde pair is one cell), display length, runs, the mask character that
// governs a display position, and the year and month a control's text shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/edit_mask/mask_record.h"

// Answers whether `c` typed at display `position` is accepted; on acceptance
// leaves in record->insertText the text to write at the caret (or, for
// numbers, in record->pendingText the text to insert).
using MaskAcceptRoutine = bool (*)(char c, EditMaskRecord* record, int position);

struct MaskCharEntry {
  MaskAcceptRoutine accept;
  char character;
  uint16_t kind;  // a value type, or EM_TYPE_ALL
};

// One display position of a mask.
struct MaskCell {
  char character;  // the mask character, or the literal after a tilde
  bool escaped;    // a tilde pair: always a literal
  int maskIndex;   // index of the character (of the tilde) in the mask text
};

// The display cells of a mask text; null counts as empty. A tilde at the end
// is a cell of its own that is not escaped.
std::vector<MaskCell> emMaskCells(const char* maskText);

// The table entry of character c for a value type: c is upper-cased when it
// is an ASCII lower-case letter; the first entry of that character whose kind
// is the type or EM_TYPE_ALL. Null when c is a literal for the type.
const MaskCharEntry* emFindMaskChar(char c, uint16_t valueType);

// The upper case of an ASCII lower-case letter; other characters unchanged.
char emMaskUpper(char c);

// The number of display positions of a mask (a tilde pair counts once).
int emMaskDisplayLength(const char* maskText);

// The mask index of a number mask's decimal point: the first unescaped "."
// whose index is greater than `skipThrough`; -1 when there is none.
int emNumberPointIndex(const char* maskText, int skipThrough);

// The mask character that governs display `position`, "~" for an escaped
// literal, 0 for none (beyond the mask). Number and decimal masks with a
// decimal point (beyond the currency text) read it from `text` instead, the
// number's width varying: a digit, a sign or the end give "#" ("0" for a
// digit where the mask has "0" at the same index), the locale's decimal
// character ".", its thousands character ","; any other character itself;
// a null text gives 0.
char emMaskCharAt(const char* maskText, const char* text, uint16_t valueType, int position);

// The run index of a position (equal mask characters before it in its run;
// a run stops at a tilde pair) and the number of equal characters after it.
// Both 0 on a literal.
int emRunIndex(const char* maskText, int position, uint16_t valueType);
int emRunRest(const char* maskText, int position, uint16_t valueType);

// The year shown in the control's text, counted from 1900 (a two-digit year
// below 50 is 2000-2049), and the month 1-12 shown (0 unknown), read at the
// positions of the mask's first Y and M runs. 0 when the mask has no run.
int emTextYear(const EditMaskRecord* record);
int emTextMonth(const EditMaskRecord* record);
