// The edit-style attributes of a COLUMN statement as data, read by the
// compiler and the source writer alike: the family each attribute belongs
// to, the families it marks as given and clashes with, and for the yes/no
// options the name written and the bits set in the style's flags word.
#pragma once

#include <cstdint>

// The six edit-style families, as bits of a set.
enum EditFamily : uint8_t {
  FAMILY_NONE = 0,
  FAMILY_CHECKBOX = 0x01,
  FAMILY_DDGF = 0x02,
  FAMILY_DDLB = 0x04,
  FAMILY_EDIT = 0x08,
  FAMILY_EDITMASK = 0x10,
  FAMILY_RADIOBUTTONS = 0x20,
  FAMILY_ALL = 0x3F,
};

// A yes/no option: its ColumnKeywords id, the name the writer gives it, its
// family, and its bits in the flags word (flags byte E1 in the low byte, E2
// in the high byte).
struct EditStyleOption {
  int16_t id;
  const char* name;
  uint8_t family;
  uint16_t bits;
};

// The yes/no option with ColumnKeywords id `id`, or null.
const EditStyleOption* gfEditStyleOption(int16_t id);

// The family of edit-style attribute `id`, or FAMILY_NONE for an attribute
// of no edit style.
uint8_t gfEditStyleFamily(int16_t id);

// The families attribute `id` marks as given: its own, except for the edit
// name and the edit mask's use-format option, which mark none (the writer
// puts them beside any style).
uint8_t gfEditStyleMarks(int16_t id);

// The families that, once given, attribute `id` may not follow: the IME modes
// exclude only the check-box and radio-button families, the attributes that
// mark no family (and the spin settings) exclude none, and every other
// attribute excludes all families but its own.
uint8_t gfEditStyleClashes(int16_t id);
