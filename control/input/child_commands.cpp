// The context menu's commands and the glue between the in-place edit and
// its drop-down list or drop-down child report.
#include "control/input/child_commands.h"

#include <array>
#include <cstring>

#include "composite/ddgf_lookup.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/cursor/move_cursor.h"
#include "control/edit/edit_slot.h"
#include "control/input/input_state.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_classes.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "files/save_as/save_as.h"
#include "format/edit_mask/control/mask_control.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/print/printer_dc.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kWorkSize = 512;
constexpr int kFirstChildId = 10;
constexpr int kQueryEditId = 9;
constexpr int kQueryFieldId = 7;
using WorkBuffer = std::array<char, kWorkSize>;

bool isClass(HWND window, const char* name) {
  char buffer[32] = {};
  return GetClassName(window, buffer, sizeof buffer) > 0 && lstrcmpi(buffer, name) == 0;
}

bool isEditChild(HWND window) { return isClass(window, "edit") || isClass(window, EM_EDIT_CLASS); }

// True when `window` is a drop-down child report control.
bool isDropDownChild(HWND window) {
  const auto* child = reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0));
  return IsWindow(window) != FALSE && gfModelIsReport(child) && (child->windowStyle & GFCS_DROPDOWN_CHILD) != 0;
}

bool onQuerySortRow(const ReportObject* report) {
  return (report->stateFlags & STATE_QUERY_MODE) != 0 && (report->modeFlags & MODE_QUERY_SORT) != 0 &&
         report->table != nullptr && report->table->currentRow == 0;
}

// The drop-down window of the current column: the sort-row list on the
// query sort row, else the edit slot's.
HWND dropDownOf(ReportObject* report) {
  if (onQuerySortRow(report)) return report->listWindow;
  const EditSlot* slot = gfEditCurrentSlot(report);
  return slot != nullptr ? slot->dropDown : 0;
}

int32_t saveRowsAs(ReportObject* report) {
  HWND window = report->window;
  if (SendMessage(window, GFM_ACCEPTTEXT, 0, 0) < 0) return 0;
  const auto result = static_cast<int32_t>(SendMessage(window, GFM_SAVEAS, 0, 0));
  SetFocus(window);
  return result;
}

void print(ReportObject* report) {
  if (gfPrintHasDefaultPrinter() == 0) return;
  SendMessage(report->window, GFM_PRINTSETUP, 0, 0);
  SetFocus(report->window);
}

// The host hears of the first change of the edit's text since it was last
// accepted, with the text.
void notifyEditChanged(ReportObject* report, const char* text) {
  ColumnObject* column = gfInputCurrentColumn(report);
  if ((report->eventMask & GFMASK_EDITCHANGED) == 0 || column == nullptr) return;
  char* copy = shStrDup(report->heap, text, report->allocTag);
  gfEventSetArg(report, 1, report->table->currentRow + 1);
  gfEventSetArgText(report, 2, gfInputEventName(report, &column->head, true));
  gfEventSetArgText(report, 3, copy);
  gfNotifyParent(report, GFN_EDITCHANGED);
  if (copy != nullptr) shPoolFree(report->heap, copy);
}

// The drop-down list follows the typed text: the exact entry is selected,
// else the first entry it begins is shown.
void listFollows(HWND list, const char* text) {
  if (list == 0) return;
  const auto parameter = reinterpret_cast<LPARAM>(text);
  const LRESULT exact = SendMessage(list, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), parameter);
  if (exact >= 0) {
    SendMessage(list, GFLB_SETCURSEL, static_cast<WPARAM>(exact), 0);
    return;
  }
  const LRESULT prefix = SendMessage(list, GFLB_SELECTSTRING, static_cast<WPARAM>(-1), parameter);
  SendMessage(list, GFLB_MAKEVISIBLE, static_cast<WPARAM>(prefix), 0);
}

// The drop-down child report follows the typed text: the row that shows it
// becomes the only selected row and is scrolled to; else the first row it
// begins is scrolled to with nothing selected.
void childFollows(ReportObject* report, HWND child, const ColumnObject* column, const char* text) {
  if (child == 0) return;
  const int32_t row = gfDdgfFindRow(child, text, column, 1);
  SendMessage(child, GFM_SELECTROW, 0, 0);
  if (row > 0) {
    SendMessage(child, GFM_SELECTROW, 1, row);
    SendMessage(child, GFM_SCROLLTOROW, 0, row);
    return;
  }
  const int32_t prefix = gfDdgfFindPrefix(child, report, text);
  if (prefix > 0) SendMessage(child, GFM_SCROLLTOROW, 0, prefix);
}

void editChanged(ReportObject* report, HWND edit, WorkBuffer& text) {
  GetWindowText(edit, text.data(), kWorkSize);
  if ((report->editMarks & EDITMARK_TEXT_CHANGED) == 0) {
    report->editMarks |= EDITMARK_TEXT_CHANGED;
    notifyEditChanged(report, text.data());
  }
  const ColumnObject* column = gfInputCurrentColumn(report);
  if (column == nullptr) return;
  switch (gfInputCurrentStyleCode(report)) {
    case EDITSTYLE_DDLB: listFollows(dropDownOf(report), text.data()); break;
    case EDITSTYLE_DDGF: childFollows(report, dropDownOf(report), column, text.data()); break;
    default: break;
  }
}

// The text chosen in a drop-down goes into the edit and is accepted once
// the message in hand is done.
void takeChoice(ReportObject* report, const char* text) {
  report->editMarks |= EDITMARK_TEXT_CHANGED;
  if (report->editWindow != 0) SetWindowText(report->editWindow, text);
  PostMessage(report->window, GFM_ACCEPTTEXT, 0, 0);
}

void listChoice(ReportObject* report, HWND list, WorkBuffer& text) {
  if (SendMessage(list, GFLB_GETCURSEL, 0, 0) < 0) return;
  text[0] = '\0';
  SendMessage(list, GFLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
  takeChoice(report, text.data());
}

void childChoice(ReportObject* report, HWND child, WorkBuffer& text) {
  const auto row = static_cast<int32_t>(SendMessage(child, GFM_GETROW, 0, 0));
  const ColumnObject* column = gfInputCurrentColumn(report);
  if (row <= 0 || column == nullptr) return;
  const char* display = column->dropDownReport != nullptr ? column->dropDownReport->displayColumn : nullptr;
  const int16_t number = gfApiGetColumnNumber(child, display != nullptr ? display : "");
  text[0] = '\0';
  gfApiGetItemString(child, row, number, text.data(), kWorkSize);
  takeChoice(report, text.data());
}

// A drop-down child report ran against its first or last row: the cell
// moves to the prior or next column here, and on an edge the host hears
// the tab-out.
int32_t childEdge(ReportObject* report, int16_t code) {
  const int16_t refused = gfScrollRequest(report, code, 0);
  if ((refused != 0 || gfInputRowCount(report) == 0) && (report->eventMaskA != 0 || report->eventMaskB != 0)) {
    gfNotifyParent(report, GFN_TABOUT);
    return 1;
  }
  return 0;
}

int32_t childCommand(ReportObject* report, HWND child, int id, int code) {
  const bool queryMode = (report->stateFlags & STATE_QUERY_MODE) != 0;
  if (id < kFirstChildId && !(queryMode && (id == kQueryEditId || id == kQueryFieldId))) return 0;
  WorkBuffer text{};
  if (code == EN_CHANGE && isEditChild(child)) {
    editChanged(report, child, text);
  } else if (code == LBN_SELCHANGE && isClass(child, kListBoxClass)) {
    listChoice(report, child, text);
  } else if (isDropDownChild(child)) {
    switch (code) {
      case GFN_LASTROWDOWN: return childEdge(report, GF_NAV_NEXT_COLUMN);
      case GFN_FIRSTROWUP: return childEdge(report, GF_NAV_PRIOR_COLUMN);
      case GFN_ROWMOVED: childChoice(report, child, text); break;
      default: break;
    }
  }
  return 0;
}

}  // namespace

int32_t gfWinCommand(ReportObject* report, HWND childWindow, int id, int code) {
  if (childWindow == 0) {
    if (id == static_cast<int>(GF_CMD_SAVE_ROWS_AS)) return saveRowsAs(report);
    if (id == static_cast<int>(GF_CMD_PRINT)) print(report);
    return 0;
  }
  return childCommand(report, childWindow, id, code);
}
