// The control's text read back through its mask: the value a canonical or
// masked text denotes (emSetValueText), the value the control holds with the
// rules that make an untouched or all-zero date empty (emGetValueText), the
// same reading while typing (emParseText), and a pasted text read through
// the mask (emParseForeignText).
#pragma once

#include <string>

#include "format/edit_mask/mask_elements.h"
#include "format/edit_mask/mask_record.h"
#include "runtime/decimal/decimal.h"
#include "runtime/values/date_time_value.h"

// A value of any mask type, as the em functions take them by pointer.
struct MaskValue {
  bool isNull = true;
  std::string text;  // string type: the placeholder characters
  double number = 0;
  DEC decimal{};
  DateTimeValue dateTime{};

  // The value as emShowValue and emFormatValue take it; null when isNull.
  const void* pointer(uint16_t valueType) const;
};

// What reading a date or time text has found so far.
struct MaskReadState {
  bool hourRead = false;
  bool minutesSet = false;
  bool yearRead = false;
};

// Reads one date or time element from `text` at display position
// `position` into `value`: false when its characters do not form a number
// (or a known month name). A day of the year read before the year waits in
// the record until the year is read.
bool emParseElement(EditMaskRecord* record, const MaskElement& element, const std::string& text, int position,
                    DateTimeValue* value, MaskReadState* state);

// The value a canonical text (the type's canonical form) or a masked text
// denotes, as emSetValueText shows it. A null text counts as empty.
MaskValue emReadValueText(EditMaskRecord* record, const char* text);

// Shows the value that `text` denotes. Does nothing without a record.
void emSetValueText(EditMaskRecord* record, const char* text);

// The control's value: a pool text for string, number and decimal types, a
// pool DateTimeValue for date types, null for an empty date or time (a date
// part whose every digit is 0 included). An empty text gives "0" for number
// types, "" for strings, null for date types. Null without a record. The
// caller frees the result into the record's pool.
void* emGetValueText(EditMaskRecord* record);

// The same reading without the emptiness rules, for typing: null for an
// empty text.
void* emParseText(EditMaskRecord* record);

// A pasted text read through the mask: the characters at placeholder
// positions (numbers: also at the decimal point), or for date types the
// value the date-time parser reads (null parts when it fails).
void* emParseForeignText(EditMaskRecord* record, const char* text);

// The masked display text (a pool text the caller frees) of the value that a
// canonical text denotes: what emFormatValue shows for it. Null without a
// record.
char* emFormatValueText(EditMaskRecord* record, const char* canonicalText);
