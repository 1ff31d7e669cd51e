// The control's edit slots: one entry per editable column with the windows
// that edit it in place (the edit, and a drop-down list or spin child), the
// edit-style flags the slot was built with and a drop-down report's width.
// The table is the report's `editSlots` array, ended by an entry without a
// column object. Nothing builds the slots yet; the attribute setters reach
// the windows of a column through them.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// Bits of EditSlot::flags.
constexpr uint16_t EDITSLOT_HAS_LIST = 0x02;
constexpr uint16_t EDITSLOT_DROPDOWN_CHILD = 0x10;  // `child` is a drop-down child report
constexpr uint16_t EDITSLOT_HAS_SPIN = 0x20;

struct EditSlot {
  HWND edit;           // the in-place edit (an edit-mask control for masked columns)
  HWND child;          // the drop-down list, or 0
  uint32_t styleFlags;  // the column's edit-style word when the slot was built
  uint16_t flags;
  int16_t percentWidth;  // of a drop-down report
  ObjectRecord* column;  // null ends the table
};

// The slot of `column`, or null when the report has none for it.
EditSlot* gfEditSlotOf(ReportObject* report, const ObjectRecord* column);

// Sends `limit` as the text limit to the current slot's edit, when there is
// one.
void gfEditSetLimit(ReportObject* report, int limit);

