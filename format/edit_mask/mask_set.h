// Making a mask text the active mask of an edit-mask control: the keywords
// that build masks from the Windows locale ("[date]", "[time]", "[date]
// [time]", "[currency(n)]"), validation with the fall-back of the type, what
// the mask tells about the value (field positions, decimals, percent and
// currency), and the empty value shown.
#pragma once

#include <cstdint>

#include "format/edit_mask/mask_record.h"

// Makes maskText (null counts as empty) the record's mask for valueType and
// shows the empty value. Returns 1 when the text was used as a mask or a
// keyword, 0 when the type's fall-back mask replaced it, and 1 without a
// record.
int emSetMask(EditMaskRecord* record, const char* maskText, uint16_t valueType);
