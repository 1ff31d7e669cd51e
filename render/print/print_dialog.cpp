// The print dialog: its controls filled from the report's settings, and
// each choice applied as a Modify request with the typed texts escaped, so
// that a quote or a tilde in a page list or a file path stays text.
#include "render/print/print_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/records/report_object.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "render/print/print_dialog_resources.h"
#include "render/print/print_strings.h"
#include "render/print/printer_dc.h"
#include "render/property_calls.h"
#include "runtime/files/file_dialogs.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/ui/dialog_placement.h"

namespace {

// Runs the Print dialog and turns its controls into gridform.print settings of the report.
// gfPrintDialog holds the PrintDialogState on its stack and passes its address as the creation
// parameter; the dialog procedure keeps that address in a window property and fetches it again for
// each command. OK sends the settings through gfPrintModifyKeepingState, which leaves the report's
// modified flag as it was. The print file is asked for only after the dialog has closed, going by
// the printToFile value that OK left in the state.
constexpr char kStateProperty[] = "PPRINTDLG";
constexpr int kPageListMax = 200;
constexpr DWORD kSaveFlags = 0x883E;

// `prefix` + the escaped `value` + "'", applied keeping the modified state.
void applyQuoted(PrintDialogState* state, const char* prefix, const char* value) {
  ReportObject* report = state->report;
  char* escaped = renderPropertyCalls().escape(report->heap, report->allocTag, value);
  // Without an escaped copy no request is sent, and the property keeps its value.
  if (escaped == nullptr) return;
  // The prefix has to end with the opening quote: "gridform.print.page.range='" and 2,5 give
  // gridform.print.page.range='2,5'. The text is copied here, before the escaped block goes back
  // to the pool.
  const std::string text = std::string(prefix) + escaped + "'";
  shPoolFree(report->heap, escaped);
  gfPrintModifyKeepingState(state->window, text.c_str());
}

// The buffer starts empty, so an id with no string gives "". Texts are cut at 63 characters.
std::string loaded(unsigned id) {
  char text[64] = "";
  LoadString(shGetLibraryInstance(), id, text, sizeof text);
  return text;
}

// The property holds the handle of a small block, and the block holds the pointer to the state;
// endDialog frees the block but not the state.
void keepState(HWND dialog, PrintDialogState* state) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(PrintDialogState*));
  if (block == 0) return;
  *static_cast<PrintDialogState**>(GlobalLock(block)) = state;
  GlobalUnlock(block);
  SetProp(dialog, kStateProperty, block);
}

// Null before initialise has stored the state and after endDialog has removed it.
PrintDialogState* stateOf(HWND dialog) {
  HGLOBAL block = GetProp(dialog, kStateProperty);
  if (block == 0) return nullptr;
  PrintDialogState* state = *static_cast<PrintDialogState**>(GlobalLock(block));
  GlobalUnlock(block);
  return state;
}

// Each way of closing goes through here, so that the property's block is freed before the dialog
// ends.
void endDialog(HWND dialog, int result) {
  HGLOBAL block = RemoveProp(dialog, kStateProperty);
  if (block != 0) GlobalFree(block);
  EndDialog(dialog, result);
}

void showPrinter(HWND dialog, PrintDialogState* state) {
  const std::string printer = renderPropertyCalls().describe(state->window, "gridform.printer");
  SetDlgItemText(dialog, GF_IDC_PRINTER_TEXT, printer.c_str());
}

void initialise(HWND dialog, PrintDialogState* state) {
  keepState(dialog, state);
  // Clears a file name left by an earlier job; choosePrintFile sets a new one if a file is wanted.
  gfPrintModifyKeepingState(state->window, "gridform.print.filename=''");
  showPrinter(dialog, state);
  SetDlgItemText(dialog, GF_IDC_COPIES, "1");
  CheckRadioButton(dialog, GF_IDC_RANGE_ALL, GF_IDC_RANGE_PAGES, GF_IDC_RANGE_ALL);
  CheckDlgButton(dialog, GF_IDC_COLLATE, 1);
  // The order matters: the list index, 0 all, 1 even, 2 odd, is what gfPrintDialogApply writes as
  // rangeinclude.
  for (unsigned id : {GF_STR_PAGES_ALL, GF_STR_PAGES_EVEN, GF_STR_PAGES_ODD}) {
    const std::string text = loaded(id);
    SendDlgItemMessage(dialog, GF_IDC_PAGES_INCLUDE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessage(dialog, GF_IDC_PAGES_INCLUDE, CB_SETCURSEL, 0, 0);
  // Any answer but "no" counts as preview. Outside preview the Current Page button is disabled.
  if (renderPropertyCalls().describe(state->window, "gridform.print.preview") != "no") {
    state->preview = 1;
  } else {
    state->preview = 0;
    EnableWindow(GetDlgItem(dialog, GF_IDC_RANGE_CURRENT), FALSE);
  }
  shCenterDialog(dialog);
}

// The page the first row shown lies on, as Describe gives it.
std::string currentPage(PrintDialogState* state) {
  const std::string first = renderPropertyCalls().describe(state->window, "gridform.firstrowonpage").substr(0, 30);
  // An empty answer falls back to row 1. Row 12 leads to the request evaluate('page()', 12).
  const long row = first.empty() ? 1 : std::atol(first.c_str());
  char request[64];
  std::snprintf(request, sizeof request, "evaluate('page()', %ld)", row);
  return renderPropertyCalls().describe(state->window, request);
}

// FALSE leaves the other messages to the file dialog's own handling.
UINT centreOnOpening(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  shCenterDialog(dialog);
  return TRUE;
}

// Asks for the print file; applies it and lets the job write there. False
// when the person cancels.
bool choosePrintFile(ReportObject* report, HWND window) {
  std::string filter = loaded(GF_STR_PRINT_FILE_FILTER);
  // The file dialog expects filter names and patterns separated by null characters, which the
  // string resource writes as tabs. The list must end with two nulls: the one pushed below and the
  // string's own terminator.
  for (char& c : filter) {
    if (c == '\t') c = '\0';
  }
  filter.push_back('\0');
  const std::string title = loaded(GF_STR_PRINT_TO_FILE);
  char path[260] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title.c_str();
  // "prn" is the default extension of the names typed, not a folder.
  ofn.lpstrDefExt = "prn";
  ofn.Flags = kSaveFlags;
  ofn.lpfnHook = centreOnOpening;
  if (shSaveFileDialog(&ofn) == FALSE) return false;
  gfPrintAllowFileName(path);
  // applyQuoted uses just the report and the window, so a temporary state will do.
  PrintDialogState state{report, window, 0, 0};
  applyQuoted(&state, "gridform.print.filename='", path);
  return true;
}

}  // namespace

void gfPrintModifyKeepingState(HWND window, const char* text) {
  // Has to be read before the change, since the Modify request may itself set the flag. An answer
  // of "yes" is put back as gridform.syntax.modified=yes.
  const std::string modified = renderPropertyCalls().describe(window, "gridform.syntax.modified");
  renderPropertyCalls().modify(window, text);
  const std::string restore = "gridform.syntax.modified=" + modified;
  renderPropertyCalls().modify(window, restore.c_str());
}

int gfPrintDialogApply(HWND dialog, PrintDialogState* state) {
  BOOL translated = FALSE;
  UINT copies = GetDlgItemInt(dialog, GF_IDC_COPIES, &translated, FALSE);
  // Empty, non-numeric or too large input does not translate and counts as one copy.
  if (translated == FALSE) copies = 1;
  char text[256];
  std::snprintf(text, sizeof text, "gridform.print.copies=%u", copies);
  gfPrintModifyKeepingState(state->window, text);
  gfPrintModifyKeepingState(state->window, IsDlgButtonChecked(dialog, GF_IDC_COLLATE) != 0
                                               ? "gridform.print.collate=yes"
                                               : "gridform.print.collate=no");
  if (IsDlgButtonChecked(dialog, GF_IDC_RANGE_ALL) != 0) {
    // An empty range text means every page, so this also clears a range left by an earlier job.
    gfPrintModifyKeepingState(state->window, "gridform.print.page.range=''");
  } else if (IsDlgButtonChecked(dialog, GF_IDC_RANGE_CURRENT) != 0) {
    applyQuoted(state, "gridform.print.page.range='", currentPage(state).c_str());
  } else if (IsDlgButtonChecked(dialog, GF_IDC_RANGE_PAGES) != 0) {
    // Longer page lists are cut at 200 characters, with one place kept for the terminator.
    char pages[kPageListMax + 1] = "";
    GetDlgItemText(dialog, GF_IDC_PAGES, pages, sizeof pages);
    applyQuoted(state, "gridform.print.page.range='", pages);
  }
  // Just noted here; gfPrintDialog asks for the file once this dialog is gone.
  state->printToFile = IsDlgButtonChecked(dialog, GF_IDC_PRINT_TO_FILE) != 0 ? 1 : 0;
  const LRESULT include = SendDlgItemMessage(dialog, GF_IDC_PAGES_INCLUDE, CB_GETCURSEL, 0, 0);
  std::snprintf(text, sizeof text, "gridform.print.page.rangeinclude=%d", static_cast<int>(include));
  gfPrintModifyKeepingState(state->window, text);
  return 1;
}

BOOL gfPrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog, reinterpret_cast<PrintDialogState*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      PrintDialogState* state = stateOf(dialog);
      if (state == nullptr) return TRUE;
      const int id = LOWORD(wParam);
      const WORD code = HIWORD(static_cast<DWORD>(lParam));
      if (id == IDOK) {
        gfPrintDialogApply(dialog, state);
        endDialog(dialog, 1);
      } else if (id == IDCANCEL) {
        endDialog(dialog, 0);
      } else if (id == GF_IDC_PAGES && code == EN_CHANGE) {
        // Typing in the page list selects the Pages button. The call clears the other ids between
        // All and Pages, so the three must stay consecutive.
        CheckRadioButton(dialog, GF_IDC_RANGE_ALL, GF_IDC_RANGE_PAGES, GF_IDC_RANGE_PAGES);
      } else if (id == GF_IDC_PRINTER_SETUP) {
        gfPrintSetupDialog(dialog, 0);
        showPrinter(dialog, state);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int gfPrintDialog(ReportObject* report, HWND window) {
  PrintDialogState state{report, window, 0, 0};
  int result = shDialogBoxParam(gfPrintDialogInstance(), MAKEINTRESOURCE(GF_DLG_PRINT), window, gfPrintDlgProc,
                                reinterpret_cast<LPARAM>(&state));
  // Cancelling the file dialog turns OK into 0, but the settings already applied stay in the
  // report.
  if (result == 1 && state.printToFile != 0 && !choosePrintFile(report, window)) result = 0;
  return result == 1 ? 1 : 0;
}
