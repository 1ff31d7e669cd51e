// The ancestor guard and the retrieval of a control's drop-down children.
#include "composite/ddgf_children.h"

#include "control/api/api_lookup.h"
#include "control/edit/edit_slot.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "data/dbi/dbi_block.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

// The children and ancestors are asked through the window manager, as any
// host would ask them, so this folder calls no window procedure itself.

namespace {

// The child of `slot` when it is a drop-down child report with no rows of
// its own or of another control, else null.
ReportObject* childToRetrieve(const EditSlot& slot) {
  if (slot.useCount <= 0 || gfEditStyleCode(slot.styleFlags) != EDITSTYLE_DDGF || slot.dropDown == 0) return nullptr;
  ReportObject* child = gfApiControlFromHwnd(slot.dropDown);
  if (child == nullptr || child->table == nullptr || child->table->owningWindow != 0) return nullptr;
  if (SendMessage(slot.dropDown, GFM_ROWCOUNT, 0, 0) != 0) return nullptr;
  return child;
}

}  // namespace

LRESULT gfDdgfIsAncestor(ReportObject* control, const char* definitionName) {
  if (control == nullptr || definitionName == nullptr) return 0;
  if ((control->windowStyle & GFCS_DROPDOWN_CHILD) == 0 || control->dropDownDefinition == nullptr) return 0;
  if (lstrcmpi(control->dropDownDefinition, definitionName) == 0) return 1;
  const HWND parent = control->window != 0 ? GetParent(control->window) : 0;
  if (parent == 0) return 0;
  return SendMessage(parent, GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>(definitionName));
}

void gfDdgfRetrieveChildren(ReportObject* parent, const ColumnObject* column) {
  if (parent == nullptr || parent->table == nullptr || parent->editSlots == nullptr) return;
  DbiBlock* block = parent->table->transaction;
  if (block == nullptr) return;
  const int16_t only = column != nullptr ? gfColumnSlotIndex(column) : int16_t{-1};
  if (column != nullptr && only < 0) return;
  for (int16_t index = 0; index < gfEditSlotCount(parent); ++index) {
    if (only >= 0 && index != only) continue;
    // Each child is read before the retrieve: the retrieve may change the
    // table of slots.
    const EditSlot* slot = gfEditSlotAt(parent, index);
    ReportObject* child = slot != nullptr ? childToRetrieve(*slot) : nullptr;
    if (child == nullptr) continue;
    const HWND window = slot->dropDown;
    DbiBlock* own = child->table->transaction;
    child->table->transaction = block;
    SendMessage(window, GFM_RETRIEVE, 0, 0);
    // The retrieve may have destroyed the child's window and record.
    if (gfApiControlFromHwnd(window) == child) child->table->transaction = own;
    block->error = 0;
  }
}
