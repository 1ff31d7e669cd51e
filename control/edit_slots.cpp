// Lookups over the edit-slot table and the settings that reach the in-place
// edit at once.
#include "control/edit_slots.h"

#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"

// Finds a column's slot by walking the array up to the entry without a column, and sends a text
// limit to the edit of the current slot. A missing array or edit window makes the limit call do
// nothing.
EditSlot* gfEditSlotOf(ReportObject* report, const ObjectRecord* column) {
  if (report == nullptr || column == nullptr) return nullptr;
  for (EditSlot* slot = report->editSlots; slot != nullptr && slot->column != nullptr; ++slot) {
    if (slot->column == column) return slot;
  }
  return nullptr;
}

void gfEditSetLimit(ReportObject* report, int limit) {
  // A negative index means no current slot; any other must name an entry of the array.
  if (report->editSlots == nullptr || report->currentEditSlot < 0) return;
  const EditSlot& slot = report->editSlots[report->currentEditSlot];
  if (slot.edit != 0) SendMessage(slot.edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}
