// The ancestor guard and the retrieval of a control's drop-down children.
#include "composite/ddgf_children.h"

#include "control/api/api_lookup.h"
#include "control/edit_slots.h"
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
  if ((slot.flags & EDITSLOT_DROPDOWN_CHILD) == 0 || slot.child == 0) return nullptr;
  ReportObject* child = gfApiControlFromHwnd(slot.child);
  if (child == nullptr || child->table == nullptr || child->table->owningWindow != 0) return nullptr;
  if (SendMessage(slot.child, GFM_ROWCOUNT, 0, 0) != 0) return nullptr;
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
  for (EditSlot* slot = parent->editSlots; slot->column != nullptr; ++slot) {
    if (column != nullptr && slot->column != &column->head) continue;
    ReportObject* child = childToRetrieve(*slot);
    if (child == nullptr) continue;
    DbiBlock* own = child->table->transaction;
    child->table->transaction = block;
    SendMessage(slot->child, GFM_RETRIEVE, 0, 0);
    // The retrieve may have destroyed the child's window and record.
    if (gfApiControlFromHwnd(slot->child) == child) child->table->transaction = own;
    block->error = 0;
  }
}
