// Enter, F4 and Up/Down in the current cell's edit.
#include "control/edit/edit_keys.h"

#include "control/api/api_lookup.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/child_windows/list_box.h"
#include "control/edit/edit_current.h"
#include "control/edit/edit_font.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/edit/selection_seam.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_rects.h"
#include "control/window/control_messages.h"
#include "data/retrieval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Decides what Enter, F4 and the Up and Down keys do in the current cell's edit. Each entry point
// first asks gfEditCurrent for the cell's windows and flags, then acts on the drop-down through
// messages. A step in the list or child report selects the new entry and reports it to the
// control's window as a WM_COMMAND, the same route for both kinds. gfEditDropDownStep does not
// look at Alt, so Alt+Down must be offered to gfEditToggleDropDown first to open the list instead
// of stepping.
constexpr int kLongestEditText = 256;
constexpr WORD kListChoice = 1;
constexpr WORD kChildChoice = 0x801;

bool altDown() { return GetKeyState(VK_MENU) < 0; }

// A list whose style keeps it showing is not toggled; neither is any style other than the two
// drop-down ones.
bool togglesList(uint32_t flags) {
  switch (gfEditStyleCode(flags)) {
    case EDITSTYLE_DDLB: return (flags & EDITFLAG_DDLB_SHOWLIST) == 0;
    case EDITSTYLE_DDGF: return (flags & EDITFLAG_DDGF_SHOWLIST) == 0;
    default: return false;
  }
}

bool isStep(WPARAM key) { return key == VK_UP || key == VK_DOWN; }

void tellChoice(ReportObject* report, const CurrentEdit& current, HWND from, WORD code) {
  SendMessage(report->window, WM_COMMAND, gfEditCommandId(current), static_cast<LPARAM>(MAKELONG(from, code)));
}

int16_t stepList(ReportObject* report, const CurrentEdit& current, WPARAM key) {
  HWND list = current.dropDown;
  // The cast keeps the low 16 bits as a signed number, so 0xFFFF reads as -1, no selection.
  int index = static_cast<int16_t>(SendMessage(list, GFLB_GETCURSEL, 0, 0));
  // With nothing selected, the step starts from the entry matching the edit's text, or from entry
  // 0 when none matches.
  if (index < 0) {
    char text[kLongestEditText + 1] = "";
    if (current.edit != 0) GetWindowText(current.edit, text, sizeof text);
    index = static_cast<int16_t>(
        SendMessage(list, GFLB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    if (index < 0) index = 0;
  }
  const int count = static_cast<int>(SendMessage(list, GFLB_GETCOUNT, 0, 0));
  const int target = key == VK_DOWN ? index + 1 : index - 1;
  // No wrapping at the ends: with 3 entries, Down from index 2 gives 3 and returns 1 without a
  // message.
  if (target < 0 || target >= count) return 1;
  SendMessage(list, GFLB_SETCURSEL, static_cast<WPARAM>(target), 0);
  tellChoice(report, current, list, kListChoice);
  return 0;
}

int16_t stepChild(ReportObject* report, const CurrentEdit& current, WPARAM key) {
  HWND child = current.dropDown;
  const auto row = static_cast<int32_t>(SendMessage(child, GFM_GETROW, 0, 0));
  int32_t target = 0;
  // A current row that is not selected is chosen itself, whichever key was pressed: row 4 stays 4,
  // and row 0 becomes 1.
  if (SendMessage(child, GFM_ISSELECTED, 0, row) <= 0) {
    target = row < 1 ? 1 : row;
  } else {
    const auto count = static_cast<int32_t>(SendMessage(child, GFM_ROWCOUNT, 0, 0));
    if (key == VK_UP) {
      target = row - 1;
    } else if (row < count) {
      target = row + 1;
    } else if (ReportObject* childReport = gfApiControlFromHwnd(child)) {
      // Down on the last row asks for more rows but leaves the target at 0, so this press selects
      // nothing; a later one can move on to rows that arrived.
      tblFetchMoreRows(childReport, 0);
    }
  }
  if (target <= 0) return 1;
  gfEditSelectOnlyRow(child, target);
  SendMessage(child, GFM_SCROLLTOROW, 0, target);
  tellChoice(report, current, child, kChildChoice);
  return 0;
}

}  // namespace

int16_t gfEditEnterIsNewline(ReportObject* report) {
  const CurrentEdit current = gfEditCurrent(report);
  ColumnObject* column = current.column;
  if (column == nullptr || current.queryEdit || gfEditStyleCode(current.flags) == EDITSTYLE_EDITMASK) return 0;
  const TableRecord* table = report->table;
  // The column id is checked against the table before it is used as an index, and only character
  // columns go further.
  if (column->columnId < 1 || column->columnId >= table->slotCount ||
      table->columns[column->columnId].type != DATATYPE_CHAR) {
    return 0;
  }
  const int32_t savedRow = report->evalRow;
  report->evalRow = table->currentRow + column->rowInDetail;
  bool tallEnough = (column->head.flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0;
  if (!tallEnough) {
    RECT rect{};
    const bool shown = gfRowObjectRect(report, &rect, table->currentRow, &column->head, 0) != 0;
    // Set again so the font is evaluated for this cell's row, whatever the rectangle call left
    // there.
    report->evalRow = table->currentRow + column->rowInDetail;
    const EditFont font = gfEditCellFont(report, column);
    // More than two lines must fit: with a 16-pixel font, 32 pixels is too low and 33 is enough.
    tallEnough = shown && font.font != 0 && font.height * 2 < rect.bottom - rect.top;
  }
  report->evalRow = savedRow;
  if (!tallEnough) return 0;
  // The parent is asked last, once the cell could take a newline and the evaluation row is
  // restored; a nonzero answer refuses it.
  if ((report->eventMask & GFMASK_ENTER) != 0 && gfNotifyParent(report, GFN_ENTER) != 0) return 0;
  return 1;
}

int16_t gfEditToggleDropDown(ReportObject* report, WPARAM key) {
  const CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr || (current.queryEdit && !current.sortRow)) return 0;
  if (current.dropDown == 0 || !togglesList(current.flags)) return 0;
  // F4 works alone, Up and Down only with Alt held; other keys return 0 and leave the list as it
  // is.
  if (key != VK_F4 && !(isStep(key) && altDown())) return 0;
  const bool visible = IsWindowVisible(current.dropDown) != FALSE;
  gfEditStyleShowDropDown(report, current.dropDown, current.edit, visible ? DROPDOWN_HIDE : DROPDOWN_SHOW);
  return 1;
}

int16_t gfEditDropDownStep(ReportObject* report, WPARAM key) {
  // Returns 0 only after a step was made and reported, and 1 when the key moved nothing.
  const CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr || current.dropDown == 0 || !isStep(key)) return 1;
  switch (gfEditStyleCode(current.flags)) {
    case EDITSTYLE_DDLB: return stepList(report, current, key);
    case EDITSTYLE_DDGF: return stepChild(report, current, key);
    default: return 1;
  }
}
