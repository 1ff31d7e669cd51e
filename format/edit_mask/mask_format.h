// Values shown through a mask: the text an edit-mask control shows for a
// value of its type, with where typing starts and whether the mask shows
// literals, and showing it in the control.
#pragma once

#include <cstdint>
#include <string>

#include "format/edit_mask/mask_elements.h"
#include "format/edit_mask/mask_record.h"

struct DEC;
struct DateTimeValue;

// A formatted value, allocated with its text in the record's pool.
struct MaskDisplay {
  char* text;
  uint32_t flags;  // EM_DISPLAY_ bits; EM_DISPLAY_SET always
  uint16_t firstPos;
};

// Formats `value` for the record's type without touching the control's
// text: a text (strings; placeholder characters only), a double, a DEC or a
// DateTimeValue; null is the null value. Returns a new MaskDisplay whose
// text and record the caller frees (emFreeDisplay), or null without a
// record.
MaskDisplay* emFormatValue(EditMaskRecord* record, const void* value);

// Frees a display and its text into the record's pool; null does nothing.
void emFreeDisplay(EditMaskRecord* record, MaskDisplay* display);

// Shows `value` as the control's text, keeps the display's flags and first
// position and puts the caret there. Does nothing without a record.
void emShowValue(EditMaskRecord* record, const void* value);

// Formats a double (null: 0) or a DEC (null: zero) through the number mask
// into `display` (text allocated in the record's pool).
void emFormatNumber(EditMaskRecord* record, const double* value, MaskDisplay* display);
void emFormatDecimal(EditMaskRecord* record, const DEC* value, MaskDisplay* display);

// Appends the text of one date or time element of `value` (null parts show
// the element's null form) to `out`.
void emFormatElement(const EditMaskRecord* record, const MaskElement& element, const DateTimeValue* value,
                     std::string* out);

// Sets the fixed-width bit: cleared for a number or decimal mask that holds
// "#" while the last display had no literals, set otherwise.
void emUpdateFixedWidth(EditMaskRecord* record);
