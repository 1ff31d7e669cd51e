// The Save-As file dialog and the hook it shares with the import dialog.
#include "files/save_as/save_as_dialog.h"

#include <cstring>

#include "files/save_as/save_as.h"
#include "files/save_as/save_as_strings.h"
#include "model/records/report_object.h"
#include "model/util/report_window.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/files/file_dialogs.h"
#include "runtime/library_instance.h"
#include "runtime/ui/dialog_placement.h"
#include "runtime/ui/wait_cursor.h"

namespace {

// Asks for a file name and format and puts the answer into the Save-As request. gfSaveAsChooseFile
// disables a window of the report around gfSaveAsFileDialog, which translates type and headers
// into a filter index, runs the dialog and translates the chosen index back. While the dialog is
// up, its messages reach GF_IMPORTDLGPROC, whose state sits in a global memory block attached to
// the dialog as a window property. That block is made at WM_INITDIALOG and released on the OK or
// Cancel command, and the handlers in between lock it only for the length of one message.
constexpr int kFilterListSize = 1024;
constexpr int kFilterCount = 21;
constexpr char kHookProperty[] = "PIMPORTDLG";

// What the hook keeps while its dialog is up.
struct ImportDialogState {
  ReportObject* report;
  // Owned by this state: made in initDialog and deleted with it.
  HBRUSH brush;
  // Borrowed from whoever opened the dialog, and so valid only while that call runs.
  OPENFILENAME* request;
};

// Filter index, type and headers flag, in the order of the filter list.
struct FilterType {
  int16_t type;
  bool headers;
};
// The order has to match the filter strings, since the dialog reports just a position. The two
// entries of a type stay adjacent, the one without headers first, because gfSaveAsFilterIndex
// looks no further than the next entry.
constexpr FilterType kFilterTypes[kFilterCount] = {
    {SAVEAS_CSV, false},      {SAVEAS_CSV, true},    {SAVEAS_DBASE2, false},      {SAVEAS_DBASE3, false},
    {SAVEAS_DIF, false},      {SAVEAS_EXCEL, false}, {SAVEAS_EXCEL, true},        {SAVEAS_EXCEL5, false},
    {SAVEAS_EXCEL5, true},    {SAVEAS_HTML, false},  {SAVEAS_REPORT_FILE, false}, {SAVEAS_SQL, false},
    {SAVEAS_SYLK, false},     {SAVEAS_SYLK, true},   {SAVEAS_TEXT, false},        {SAVEAS_TEXT, true},
    {SAVEAS_WKS, false},      {SAVEAS_WKS, true},    {SAVEAS_WK1, false},         {SAVEAS_WK1, true},
    {SAVEAS_METAFILE, false},
};
// Counted from 1, so this is kFilterTypes[15], text with headers.
constexpr int kTextWithHeaders = 16;

// Loads the four filter strings into `list` one after another and turns
// every "|" into a NUL, giving "description\0pattern\0...\0\0".
void loadFilterList(char* list) {
  const HINSTANCE instance = shGetLibraryInstance();
  // LoadString's count leaves out the NUL, so each string starts on the terminator of the one
  // before and the four join into one list. The closing empty string comes from the caller's
  // zeroed buffer.
  int used = 0;
  for (unsigned id : {SAVEAS_STR_FILTERS_1, SAVEAS_STR_FILTERS_2, SAVEAS_STR_FILTERS_3, SAVEAS_STR_FILTERS_4})
    used += LoadString(instance, id, list + used, kFilterListSize - used);
  for (int at = 0; at < used; ++at)
    if (list[at] == '|') list[at] = '\0';
}

// The extension of the pattern of filter `index` (1-based) in a filter
// list ("csv" of "*.csv"), or null.
const char* filterExtension(const char* list, int index) {
  const char* at = list;
  // Each filter takes two strings, description and pattern, and an empty description ends the
  // list.
  for (int filter = 1; *at != '\0'; ++filter) {
    const char* pattern = at + std::strlen(at) + 1;
    if (filter == index) {
      // The last dot counts, so a pattern "*.htm;*.html" would give "html". The result points into
      // `list` and lives only as long as it does.
      const char* dot = std::strrchr(pattern, '.');
      return dot != nullptr ? dot + 1 : nullptr;
    }
    at = pattern + std::strlen(pattern) + 1;
  }
  return nullptr;
}

// A caller that gets a state has to unlock `block` again. Null means the property is not there, as
// before initDialog or after OK or Cancel.
ImportDialogState* lockState(HWND dialog, HGLOBAL* block) {
  *block = static_cast<HGLOBAL>(GetProp(dialog, kHookProperty));
  return *block != 0 ? static_cast<ImportDialogState*>(GlobalLock(*block)) : nullptr;
}

void initDialog(HWND dialog, LPARAM lParam) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(ImportDialogState));
  // Without the block no property is set, so lockState finds nothing and the other handlers do
  // nothing.
  if (block == 0) return;
  auto* state = static_cast<ImportDialogState*>(GlobalLock(block));
  state->request = reinterpret_cast<OPENFILENAME*>(lParam);
  state->report = state->request != nullptr ? reinterpret_cast<ReportObject*>(state->request->lCustData) : nullptr;
  state->brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  GlobalUnlock(block);
  SetProp(dialog, kHookProperty, block);
  shCenterDialog(dialog);
}

UINT colorFor(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const WORD kind = HIWORD(static_cast<DWORD>(lParam));
  // The high word of lParam says what kind of control is being painted. Zero leaves the others to
  // their default colors.
  if (kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) return 0;
  HGLOBAL block;
  ImportDialogState* state = lockState(dialog, &block);
  if (state == nullptr) return 0;
  // Copied out while the block is locked, since a movable block's address is not valid after the
  // unlock.
  const HBRUSH brush = state->brush;
  GlobalUnlock(block);
  SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
  return brush;
}

void command(HWND dialog, WPARAM id, LPARAM lParam) {
  HGLOBAL block;
  ImportDialogState* state = lockState(dialog, &block);
  if (state == nullptr || state->report == nullptr) {
    // A state without a report was still locked, so the lock is given back before leaving.
    if (state != nullptr) GlobalUnlock(block);
    return;
  }
  if (id == IDOK || id == IDCANCEL) {
    // The brush handle is read from the state, so it goes before the unlock. The property is
    // removed before the block is freed, so that no later message finds a stale handle.
    DeleteObject(state->brush);
    GlobalUnlock(block);
    RemoveProp(dialog, kHookProperty);
    GlobalFree(block);
    return;
  }
  if (id == static_cast<WPARAM>(pshHelp)) {
    gfModelShowHelp(state->report, state->report->helpTopic);
  } else if (id == static_cast<WPARAM>(cmb1) && HIWORD(static_cast<DWORD>(lParam)) == CBN_SELCHANGE &&
             state->request != nullptr) {
    // The default extension follows the file type, so that a name typed
    // without one gets that of the type chosen.
    const int index = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)) + 1;
    // The list position counts from 0 and filters from 1. With nothing selected CB_GETCURSEL gives
    // -1, so the index is 0, no filter matches and the extension stays as it was.
    const char* extension = filterExtension(state->request->lpstrFilter, index);
    if (extension != nullptr) state->request->lpstrDefExt = extension;
  }
  GlobalUnlock(block);
}

}  // namespace

int gfSaveAsFilterIndex(int16_t type, bool headers) {
  for (int index = 1; index <= kFilterCount; ++index) {
    const FilterType& filter = kFilterTypes[index - 1];
    if (filter.type != type) continue;
    if (filter.headers == headers) return index;
    // As `index` counts from 1, kFilterTypes[index] is the entry after the current one. CSV with
    // headers passes index 1 and returns 2; DIF with headers stops at 5, because an Excel entry
    // follows.
    if (index < kFilterCount && kFilterTypes[index].type != type) return index;  // the type has one filter
  }
  return kTextWithHeaders;
}

void gfSaveAsTypeOfFilter(int index, int16_t* type, uint16_t* flags) {
  if (index < 1 || index > kFilterCount) index = kTextWithHeaders;
  const FilterType& filter = kFilterTypes[index - 1];
  *type = filter.type;
  *flags = filter.headers ? SAVEAS_HEADERS : 0;
  // The flags were just replaced, not merged, so this one has to be set again here, as gfSaveAs
  // does for a type given with a name.
  if (filter.type == SAVEAS_EXCEL5) *flags |= SAVEAS_NO_FILE;
}

// Zero lets the dialog go on with its own handling of the message; the one other answer is the
// brush from colorFor.
extern "C" UINT GF_IMPORTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, lParam);
      return 0;
    case WM_CTLCOLOR:
      return colorFor(dialog, wParam, lParam);
    case WM_COMMAND:
      command(dialog, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

int gfSaveAsFileDialog(ReportObject* report, HWND owner, SaveAsRequest* request) {
  char filters[kFilterListSize] = {};
  loadFilterList(filters);
  int16_t type = request->type;
  bool headers = (request->flags & SAVEAS_HEADERS) != 0;
  // gfSaveAs passes the type with its sign when it asks for a file, so the sign is turned into the
  // headers choice here.
  if (type < 0) {
    headers = true;
    type = static_cast<int16_t>(-type);
  }
  const int initialIndex = gfSaveAsFilterIndex(type, headers);
  // A buffer of its own keeps the request's name untouched when the dialog is cancelled.
  char file[SAVEAS_FILE_NAME_SIZE] = {};
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = shGetLibraryInstance();
  ofn.lpstrFilter = filters;
  ofn.nFilterIndex = static_cast<DWORD>(initialIndex);
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = filterExtension(filters, initialIndex);
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
  if (report->helpFile != nullptr && *report->helpFile != '\0') ofn.Flags |= OFN_SHOWHELP;
  ofn.lpfnHook = GF_IMPORTDLGPROC;
  ofn.lCustData = reinterpret_cast<LPARAM>(report);
  // The Help button shows the Save-As topic while the dialog is up.
  char* const helpTopic = report->helpTopic;
  report->helpTopic = report->helpSaveAs;
  const BOOL chosen = shSaveFileDialog(&ofn);
  // Restored before the result is looked at, so that a cancelled dialog puts the topic back too.
  report->helpTopic = helpTopic;
  if (!chosen) return 0;
  // Both buffers have SAVEAS_FILE_NAME_SIZE bytes and nMaxFile held the dialog to that, so the
  // copy fits.
  std::strcpy(request->fileName, file);
  gfSaveAsTypeOfFilter(static_cast<int>(ofn.nFilterIndex), &request->type, &request->flags);
  return 1;
}

int gfSaveAsChooseFile(ReportObject* report, SaveAsRequest* request) {
  WaitCursor wait;
  const HWND focus = GetFocus();
  const HWND disabled = report->window != 0 ? gfModelTopWindow(report->window, 1) : 0;
  if (disabled != 0) EnableWindow(disabled, FALSE);
  const HWND owner = report->window != 0 ? gfModelTopWindow(report->window, 0) : 0;
  const int chosen = gfSaveAsFileDialog(report, owner, request);
  // Enabled before the focus is restored, as a disabled window cannot take the keyboard focus.
  if (disabled != 0) EnableWindow(disabled, TRUE);
  if (focus != 0) SetFocus(focus);
  return chosen > 0 ? 1 : 0;
}
