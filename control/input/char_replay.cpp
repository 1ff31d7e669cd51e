// Typing into a control whose edit is not on the screen, and the space key.
#include "control/edit/edit_slot.h"
#include "control/input/char_replay.h"

#include "control/cursor/move_cursor.h"
#include "control/input/input_state.h"
#include "control/input/mnemonics.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_messages.h"
#include "format/edit_style/check_clicks.h"
#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr LPARAM kTransitionBit = static_cast<LPARAM>(0x80000000u);

enum class Typing { Kept, ReplayedOnly, Passed };

// How the current column's edit takes a keystroke: kept with its selection
// (edits, masks, drop-downs that allow editing), replayed without it (other
// drop-downs), or passed on (check boxes, radio buttons).
Typing typingOf(uint32_t style) {
  switch (style & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT:
    case EDITSTYLE_EDITMASK: return Typing::Kept;
    case EDITSTYLE_DDLB: return (style & EDITFLAG_DDLB_ALLOWEDIT) != 0 ? Typing::Kept : Typing::ReplayedOnly;
    case EDITSTYLE_DDGF: return (style & EDITFLAG_DDGF_ALLOWEDIT) != 0 ? Typing::Kept : Typing::ReplayedOnly;
    default: return Typing::Passed;
  }
}

// The current cell is placed again where it is, which shows its edit.
void replaceCell(ReportObject* report) {
  gfMoveCursor(report, GF_NAV_TO_ROW, report->table->currentRow + 1);
}

// The keystroke as the keyboard would have sent it to the edit.
void replay(HWND edit, char character, LPARAM keyData) {
  const auto key = static_cast<WPARAM>(static_cast<unsigned char>(shCharUpper(character)));
  SendMessage(edit, WM_KEYDOWN, key, keyData);
  SendMessage(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), keyData);
  SendMessage(edit, WM_KEYUP, key, keyData ^ kTransitionBit);
}

bool hasCurrentRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  return table != nullptr && table->currentRow >= 0 && table->currentRow < table->primary.count;
}

// 1 when the keystroke went to the edit of a hidden current cell; 0 when
// the character goes on.
int16_t typeIntoHiddenEdit(ReportObject* report, char character, LPARAM keyData) {
  if (gfEditCurrentSlot(report) == nullptr || !hasCurrentRow(report) || report->editPlacementSuspended == 0) {
    return 0;
  }
  const Typing typing = typingOf(gfInputCurrentStyle(report));
  if (typing == Typing::Passed) {
    replaceCell(report);
    return 0;
  }
  LRESULT selection = 0;
  if (typing == Typing::Kept) selection = SendMessage(report->editWindow, EM_GETSEL, 0, 0);
  replaceCell(report);
  if (typing == Typing::Kept) SendMessage(report->editWindow, EM_SETSEL, 0, selection);
  replay(report->editWindow, character, keyData);
  return 1;
}

// The space key without an edit clicks the current row for the host; on a
// check box it cycles the value.
void space(ReportObject* report) {
  if (gfEditCurrentSlot(report) == nullptr) {
    report->clickedRow = (report->table != nullptr ? report->table->currentRow : -1) + 1;
    report->clickedObject = nullptr;
    if ((report->eventMask & GFMASK_CLICKED) != 0) {
      gfEventSetArg(report, 1, 0);
      gfEventSetArg(report, 2, 0);
      gfEventSetArg(report, 3, report->clickedRow <= gfInputRowCount(report) ? report->clickedRow : 0);
      gfEventSetArgText(report, 4, gfInputEventName(report, nullptr, false));
      gfNotifyParent(report, GFN_CLICKED);
    }
    gfInputClearHits(report);
    return;
  }
  if (gfInputCurrentStyleCode(report) != EDITSTYLE_CHECKBOX) return;
  RECT cell{};
  gfInputCurrentCellRect(report, &cell);
  gfEditStyleCheckboxClick(report, &gfInputCurrentColumn(report)->head, &cell, POINT{-1, -1});
}

}  // namespace

int16_t gfWinChar(ReportObject* report, char character, LPARAM keyData) {
  if (typeIntoHiddenEdit(report, character, keyData) != 0) return 1;
  if (character == ' ') {
    space(report);
    return 0;
  }
  const int16_t taken = gfWinMnemonic(report, character);
  report->controlFlags &= ~CTLFLAG_EAT_SYSCOMMAND;
  return taken != 0 ? 1 : 0;
}
