// A mask split into the elements that formatting and reading walk: date and
// time fields (runs of Y, M, D, J, H, S, F and the AM/PM element), string
// placeholders, and literals, each with the display cells it covers.
#pragma once

#include <vector>

#include "format/edit_mask/mask_record.h"

enum class MaskElementKind {
  Literal,      // a literal or an escaped character
  Placeholder,  // one placeholder cell of a string mask, or X ! ^ in a date mask
  Year,
  Month,
  MonthName,
  Day,
  DayOfYear,
  Hour,
  Minute,
  Second,
  Fraction,
  AmPm,
};

struct MaskElement {
  MaskElementKind kind;
  char character;  // the literal, or the placeholder character
  int cells;       // display cells of the mask the element covers
};

// The elements of the record's mask for its value type. A run of M is the
// minutes after an hour element, else the month (by name for three); the
// AM/PM element exists only in twelve-hour masks.
std::vector<MaskElement> emMaskElements(const EditMaskRecord* record);

inline bool emIsDateElement(MaskElementKind kind) {
  return kind == MaskElementKind::Year || kind == MaskElementKind::Month || kind == MaskElementKind::MonthName ||
         kind == MaskElementKind::Day || kind == MaskElementKind::DayOfYear;
}

inline bool emIsTimeElement(MaskElementKind kind) {
  return kind == MaskElementKind::Hour || kind == MaskElementKind::Minute || kind == MaskElementKind::Second ||
         kind == MaskElementKind::Fraction;
}
