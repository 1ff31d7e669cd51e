// The current cell's drop-down list contents and selection.
#include "control/edit/edit_lists.h"

#include <cstring>

#include "composite/code_table.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/child_windows/list_box.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Null equals nothing, not even another null, so entries without a data value are not taken for
// repeats of each other.
bool sameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// True when an entry before `index` already shows the entry's display text
// or holds its data value.
bool repeatsEarlier(const CodeTable* table, int index) {
  // The entry itself must not be null, which gfEditFillList checks before it asks; only the
  // earlier entries are tested for null here.
  const CodeTableEntry* entry = table->entries[index];
  // The scan starts at 0 whatever `first` the fill was given, so entries that an appending call
  // leaves out still count as earlier ones.
  for (int earlier = 0; earlier < index; ++earlier) {
    const CodeTableEntry* other = table->entries[earlier];
    if (other == nullptr) continue;
    if (sameText(entry->display, other->display)) return true;
    if (entry->data != nullptr && sameText(entry->data, other->data)) return true;
  }
  return false;
}

// Hides `list` unless a drop-down is marked open, whose mark is cleared.
void closeUnlessOpen(ReportObject* report, HWND list) {
  // The mark spares the list from one hiding only: it is used up here, and the next fill hides the
  // list unless it is marked again.
  if (gfDropDownIsOpen(report)) {
    gfDropDownClearOpen(report);
  } else {
    ShowWindow(list, SW_HIDE);
  }
}

}  // namespace

LRESULT gfEditFillList(ReportObject* report, const CodeTable* table, HWND list, int first) {
  if (list == 0) return 0;
  closeUnlessOpen(report, list);
  // Only exactly 0 empties the list. A negative `first` also starts at entry 0 but adds to what is
  // there.
  if (first == 0) SendMessage(list, GFLB_RESETCONTENT, 0, 0);
  for (int index = first < 0 ? 0 : first; table != nullptr && index < table->count; ++index) {
    const CodeTableEntry* entry = table->entries[index];
    if (entry == nullptr || entry->display == nullptr || repeatsEarlier(table, index)) continue;
    SendMessage(list, GFLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->display));
  }
  return SendMessage(list, GFLB_SORT, 0, 0);
}

HWND gfEditCurrentDropDown(ReportObject* report) {
  const TableRecord* table = report->table;
  // The sort row of query mode is row 0, and its list belongs to the control rather than to an
  // edit slot, so it is answered before the slot is looked at.
  if (table != nullptr && table->currentRow == 0 && (report->stateFlags & STATE_QUERY_MODE) != 0 &&
      (report->modeFlags & MODE_QUERY_SORT) != 0) {
    return report->listWindow;
  }
  const EditSlot* slot = gfEditCurrentSlot(report);
  return slot != nullptr ? slot->dropDown : 0;
}

int gfEditDropDownCount(ReportObject* report) {
  HWND list = gfEditCurrentDropDown(report);
  if (list == 0) return 0;
  // The open mark is only read here, not cleared, so a later gfEditDropDownSelectText still finds
  // it.
  if (!gfDropDownIsOpen(report)) ShowWindow(list, SW_HIDE);
  return static_cast<int>(SendMessage(list, GFLB_GETCOUNT, 0, 0));
}

int16_t gfEditDropDownSelectText(ReportObject* report, const char* text) {
  HWND list = gfEditCurrentDropDown(report);
  if (list == 0) return 0;
  const EditSlot* slot = gfEditCurrentSlot(report);
  const bool showsList = slot != nullptr && (slot->styleFlags & EDITFLAG_DDLB_SHOWLIST) != 0;
  // The mark has to be read before the next line clears it, or a list just opened would be hidden
  // at once.
  if (!showsList && !gfDropDownIsOpen(report)) ShowWindow(list, SW_HIDE);
  gfDropDownClearOpen(report);
  // The search starts from -1, before the first entry. The narrowing to 16 bits keeps a reply of
  // -1 negative, which the test below takes as no match.
  const auto index = static_cast<int16_t>(
      SendMessage(list, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
  if (index < 0) return 0;
  SendMessage(list, GFLB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return 1;
}
