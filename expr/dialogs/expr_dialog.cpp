// The expression dialog: its state kept in a window property, the column
// and function lists, insertion with the placeholder selected, and the
// checks of Verify and OK.
#include "expr/dialogs/expr_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "control/api/api_lookup.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/dialogs/dialog_strings.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/ui/dialog_placement.h"

namespace {

// Runs a modal editor for one expression and hands the accepted text back to the caller.
// gfExprDialog allocates the state and passes it as the creation parameter; the dialog procedure
// stores a pointer to it in a window property, and onCommand fetches it again for every command.
// List choices and operator buttons all end in insertText, while Verify and OK share checkedText.
// OK puts the new string into the state before the dialog ends, and gfExprDialog copies it out
// before freeing the state. The operators here follow the order of the button ids, so id 116 gives
// index 2, " ( ".
constexpr const char* kOperators[] = {" + ", " - ", " ( ", " * ", " / ", " ) "};

// ---- The state behind the dialog's property ----

void keepState(HWND dialog, ExprDialogState* state) {
  // The block holds only the pointer, not the state itself: sizeof state is the size of a pointer.
  // The state stays the property of gfExprDialog.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof state);
  if (!block) return;
  std::memcpy(GlobalLock(block), &state, sizeof state);
  GlobalUnlock(block);
  SetProp(dialog, GF_EXPR_DIALOG_PROPERTY, block);
}

ExprDialogState* stateOf(HWND dialog) {
  auto block = static_cast<HGLOBAL>(GetProp(dialog, GF_EXPR_DIALOG_PROPERTY));
  if (!block) return nullptr;
  ExprDialogState* state = nullptr;
  std::memcpy(&state, GlobalLock(block), sizeof state);
  GlobalUnlock(block);
  return state;
}

// Removes the property and frees its block, but not the state, which gfExprDialog still reads
// after the dialog has closed. From here on stateOf returns null.
void releaseState(HWND dialog) {
  auto block = static_cast<HGLOBAL>(RemoveProp(dialog, GF_EXPR_DIALOG_PROPERTY));
  if (block) GlobalFree(block);
}

// ---- Messages ----

void showMessage(HWND dialog, const ReportObject* report, UINT id) {
  char* text = shFormatResMessage(report->heap, report->allocTag, id);
  // Loaded only when the report has no title of its own, so the caption freed below is never the
  // report's string.
  char* caption = report->messageTitle ? nullptr : shFormatResMessage(report->heap, report->allocTag, GF_STR_PRODUCT_CAPTION);
  MessageBox(dialog, text ? text : "", report->messageTitle ? report->messageTitle : caption, MB_ICONEXCLAMATION | MB_OK);
  if (caption) shPoolFree(report->heap, caption);
  if (text) shPoolFree(report->heap, text);
}

// ---- Filling the lists ----

// The table whose columns the dialog offers: a crosstab's inner report's.
TableRecord* offeredTable(const ExprDialogState* state) {
  const ReportObject* report = state->report;
  // Falls back to the report's own table when the crosstab has no inner report or that report has
  // no table.
  if (report->processing == PROCESSING_CROSSTAB && report->crosstabReport && report->crosstabReport->table)
    return report->crosstabReport->table;
  return state->table;
}

// Every column an expression may name, each item carrying its column number
// so that a column left out does not shift the numbers of those after it.
void fillColumnList(HWND list, const TableRecord* table) {
  if (!table) return;
  for (int16_t column = 1; column < table->slotCount; ++column) {
    const TableColumn& entry = table->columns[column];
    // Computes, destroyed columns and blobs are left out, so list positions and column numbers can
    // differ.
    if (entry.compute != nullptr || (entry.flags & TCFLAG_DESTROYED) || entry.type == DATATYPE_BLOB) continue;
    char number[16];
    std::snprintf(number, sizeof number, "#%d", column);
    const char* name = entry.name && *entry.name ? entry.name : number;
    LRESULT index = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (index >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(index), column);
  }
}

// ---- Inserting ----

void insertText(HWND dialog, const char* text) {
  HWND edit = GetDlgItem(dialog, GF_EXPR_EDIT);
  // Read before the replacement, which moves the caret. The placeholder's offsets count from the
  // start of the inserted text: " #3 " put in at 5 has its placeholder at 1 to 3, so 6 to 8 is
  // selected and the user's typing replaces "#3".
  const int at = LOWORD(static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  int start = 0, end = 0;
  if (gfExprPlaceholder(text, &start, &end) && at + start != 0)
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(at + start, at + end));
  SetFocus(edit);
}

void insertColumn(HWND dialog) {
  HWND list = GetDlgItem(dialog, GF_EXPR_COLUMNS);
  LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char name[COLUMN_NAME_MAX + 8] = {};
  // A name too long for the buffer is not fetched; the name stays empty and the column is inserted
  // by number instead.
  if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof name))
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  char text[COLUMN_NAME_MAX + 16];
  // Unnamed columns are listed as "#3" and so fail this test too; their number comes from the item
  // data. The blanks on both sides keep the insertion apart from the text around it.
  if (std::isalpha(static_cast<unsigned char>(name[0])))
    std::snprintf(text, sizeof text, " %s ", name);
  else
    std::snprintf(text, sizeof text, " #%d ", static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
  insertText(dialog, text);
  // Clears the selection so that choosing the same entry again counts as a change; LB_SETCURSEL
  // itself sends no LBN_SELCHANGE.
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void insertFunction(HWND dialog) {
  HWND list = GetDlgItem(dialog, GF_EXPR_FUNCTIONS);
  LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char text[128] = {};
  if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof text))
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  insertText(dialog, text);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// ---- Checking ----

// The edit text compiled as an expression of any kind: a new pool string
// when it compiles, null after the message that says why not. With
// `verifyOnly` the string is freed and "Expression is OK." shown instead.
char* checkedText(HWND dialog, const ExprDialogState* state, bool verifyOnly) {
  ReportObject* report = state->report;
  HWND edit = GetDlgItem(dialog, GF_EXPR_EDIT);
  const int length = GetWindowTextLength(edit);
  auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length + 1), report->allocTag));
  if (!text) return nullptr;
  GetWindowText(edit, text, length + 1);
  const char* start = text;
  while (*start && std::isspace(static_cast<unsigned char>(*start))) ++start;
  // Text of nothing but blanks counts as empty and never reaches the compiler.
  if (*start == '\0') {
    shPoolFree(report->heap, text);
    showMessage(dialog, report, GF_STR_EXPR_NULL);
    return nullptr;
  }
  CompiledExpr* root = gfExprCompile(report, text, ROOT_ANY);
  if (!root) {
    shPoolFree(report->heap, text);
    return nullptr;
  }
  // The compiled tree serves only as proof that the text compiles; what the dialog hands back is
  // the text.
  gfFreeExpr(report, root);
  if (!verifyOnly) return text;
  shPoolFree(report->heap, text);
  showMessage(dialog, report, GF_STR_EXPR_OK);
  return nullptr;
}

void onInitDialog(HWND dialog, ExprDialogState* state) {
  // Comes first, so that commands sent while the controls are being filled already find the state.
  keepState(dialog, state);
  if (state->text) SetDlgItemText(dialog, GF_EXPR_EDIT, state->text);
  if (state->title) SetWindowText(dialog, state->title);
  fillColumnList(GetDlgItem(dialog, GF_EXPR_COLUMNS), offeredTable(state));
  gfExprFillFunctionList(GetDlgItem(dialog, GF_EXPR_FUNCTIONS), 0);
  shCenterDialog(dialog);
}

BOOL onCommand(HWND dialog, int id, WORD notification) {
  ExprDialogState* state = stateOf(dialog);
  // No state means that the dialog is not yet initialised or is already closing; the command is
  // left unhandled.
  if (!state) return FALSE;
  switch (id) {
    case IDOK:
      if (char* text = checkedText(dialog, state, false)) {
        // Replaces the pointer to the caller's text without freeing that string.
        state->text = text;
        releaseState(dialog);
        EndDialog(dialog, 1);
      } else {
        MessageBeep(0);
      }
      return TRUE;
    case IDCANCEL:
      releaseState(dialog);
      EndDialog(dialog, 0);
      return TRUE;
    case GF_EXPR_VERIFY:
      // The result can be ignored, since with verifyOnly no string is returned to be freed.
      checkedText(dialog, state, true);
      return TRUE;
    case GF_EXPR_COLUMNS:
      if (notification == LBN_SELCHANGE) insertColumn(dialog);
      return TRUE;
    case GF_EXPR_FUNCTIONS:
      if (notification == LBN_SELCHANGE) insertFunction(dialog);
      return TRUE;
    case GF_EXPR_HELP:
      gfModelShowHelp(state->report, nullptr);
      return TRUE;
    default:
      if (id >= GF_EXPR_PLUS && id <= GF_EXPR_CLOSE_PAREN) {
        insertText(dialog, kOperators[id - GF_EXPR_PLUS]);
        return TRUE;
      }
      return FALSE;
  }
}

}  // namespace

// The results are written only on success. "count(#x for all)" gives 6 to 8, the "#x"; "abs(x)"
// gives 4 to 5; "today()" gives 6 to 6, which is empty and so returns false, as does " ( " for
// want of a closing parenthesis.
bool gfExprPlaceholder(const char* inserted, int* start, int* end) {
  const char* hash = std::strchr(inserted, '#');
  const char* from = nullptr;
  const char* to = nullptr;
  if (hash) {
    from = hash;
    to = std::strchr(hash, ' ');
    if (!to) to = std::strchr(hash, ',');
    if (!to) to = std::strchr(hash, ')');
  } else if (const char* open = std::strchr(inserted, '(')) {
    from = open + 1;
    to = std::strchr(inserted, ')');
  }
  if (!from || !to || to <= from) return false;
  *start = static_cast<int>(from - inserted);
  *end = static_cast<int>(to - inserted);
  return true;
}

void gfExprFillFunctionList(HWND list, int range) {
  char word[24];
  if (range >= 1)
    std::snprintf(word, sizeof word, "group %d", range);
  else
    std::snprintf(word, sizeof word, "%s", range == -2 ? "page" : range == -3 ? "crosstab" : "all");
  for (int i = 0; i < gfExprFunctionTemplateCount; ++i) {
    const char* text = gfExprFunctionTemplates[i].text;
    char item[128];
    // Only the first "%s" is replaced, by joining the text before it, the range word and the text
    // two characters further on. With range 2, "sum(#x for %s)" becomes "sum(#x for group 2)".
    const char* slot = std::strstr(text, "%s");
    if (slot)
      std::snprintf(item, sizeof item, "%.*s%s%s", static_cast<int>(slot - text), text, word, slot + 2);
    else
      std::snprintf(item, sizeof item, "%s", text);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
}

BOOL GFMODIFYEXPRDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog, reinterpret_cast<ExprDialogState*>(lParam));
      return TRUE;
    case WM_CTLCOLOR:
      // The same light gray as the stock brush returned below, so that text backgrounds blend into
      // the dialog.
      SetBkColor(static_cast<HDC>(wParam), RGB(0xC0, 0xC0, 0xC0));
      return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
    case WM_COMMAND:
      // The control id is taken from wParam and the notification code from the high word of
      // lParam, the 16-bit packing of WM_COMMAND.
      return onCommand(dialog, static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    default:
      return FALSE;
  }
}

int gfExprDialog(ReportObject* report, HWND parent, const char* title, char** text) {
  if (report->modeFlags & MODE_NO_MESSAGE_BOXES) return 0;
  auto* state = static_cast<ExprDialogState*>(shPoolAlloc(report->heap, sizeof(ExprDialogState), report->allocTag));
  if (!state) return -1;
  *state = ExprDialogState{report, report->table, title, text ? *text : nullptr};
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  // ShowCursor keeps a counter, so this call needs its counterpart after the dialog.
  ShowCursor(TRUE);
  int result = shDialogBoxParam(shGetLibraryInstance(), GF_EXPR_DIALOG_TEMPLATE, parent, GFMODIFYEXPRDLGPROC,
                                reinterpret_cast<LPARAM>(state));
  ShowCursor(FALSE);
  SetCursor(previous);
  // Must come before the state is freed. After a cancel or a failure the caller's pointer keeps
  // its old value.
  if (result > 0 && text) *text = state->text;
  shPoolFree(report->heap, state);
  return result;
}

int GFEXPRDIALOG(HWND control, HWND parent, int16_t, int16_t, char** text) {
  ReportObject* report = gfApiControlFromHwnd(control);
  if (!report || !text) return GF_EXPR_DIALOG_NOT_CONTROL;
  // A report that shows no message boxes makes gfExprDialog return 0 at once, so it too is
  // answered as cancelled.
  return gfExprDialog(report, parent, nullptr, text) > 0 ? GF_EXPR_DIALOG_ACCEPTED : GF_EXPR_DIALOG_CANCELLED;
}
