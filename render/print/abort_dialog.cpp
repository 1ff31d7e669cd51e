// The one running print job, its abort dialog and the message pump.
#include "render/print/abort_dialog.h"

#include "model/records/report_object.h"
#include "platform/kernel/task.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/print/print_strings.h"
#include "runtime/library_instance.h"
#include "runtime/ui/dialog_placement.h"

namespace {

// Keeps the state of the one running print job and turns user input into its abort flag. A
// PrintJobClaim comes first, since the abort procedure and the Cancel handling find the report
// only through this record. While the job runs, the pump dispatches messages; Cancel reaches the
// dialog procedure, which sets printAbort on the report, and the pump then returns false.
struct RunningJob {
  ReportObject* report = nullptr;
  HWND dialog = 0;
};

RunningJob& running() {
  static RunningJob job;
  return job;
}

void setAbort() {
  if (running().report != nullptr) running().report->printAbort = 1;
}

DialogTemplate abortTemplate() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
  dialog.cx = 180;
  dialog.cy = 60;
  dialog.items.push_back({"static", "", GF_ID_PRINT_PROGRESS, 10, 10, 160, 10, SS_CENTER | WS_VISIBLE});
  dialog.items.push_back({"button", "Cancel", IDCANCEL, 65, 35, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE});
  return dialog;
}

}  // namespace

ReportObject* gfPrintActiveReport() { return running().report; }
HWND gfPrintAbortDialog() { return running().dialog; }

// A leftover dialog refuses the claim as well as a running report, so no job can take over
// another's window.
PrintJobClaim::PrintJobClaim(ReportObject* report) : claimed_(running().report == nullptr && running().dialog == 0) {
  if (claimed_) running().report = report;
}

PrintJobClaim::~PrintJobClaim() {
  // A refused claim must not clear the state of the job that does hold the process.
  if (!claimed_) return;
  // The window may already be gone, for example together with its parent.
  if (running().dialog != 0 && IsWindow(running().dialog)) DestroyWindow(running().dialog);
  running() = RunningJob{};
}

HWND gfPrintCreateAbortDialog(ReportObject* report, const char* title) {
  static const DialogTemplate dialog = abortTemplate();
  running().dialog = CreateDialogIndirectParam(shGetLibraryInstance(), &dialog, report->window, GFPRTABORTDLG,
                                               reinterpret_cast<LPARAM>(title));
  return running().dialog;
}

void gfPrintShowProgress(const char* text) {
  if (running().dialog != 0) SetDlgItemText(running().dialog, GF_ID_PRINT_PROGRESS, text);
}

bool gfPrintPumpMessages(ReportObject* report, bool justOne) {
  MSG message{};
  // The flag is tested before each message is taken, so after an abort the rest stay in the queue.
  while (report->printAbort == 0 && PeekMessage(&message, 0, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message == WM_QUIT) {
      report->printAbort = 1;
      // Taking WM_QUIT removed it from the queue; it is posted again with its exit code so that
      // the application's own loop still ends.
      PostAppMessage(GetCurrentTask(), WM_QUIT, message.wParam, 0);
      break;
    }
    // Read anew for each message, because Cancel may have destroyed the dialog during the last
    // one.
    const HWND dialog = running().dialog;
    if (dialog == 0 || IsDialogMessage(dialog, &message) == FALSE) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    if (justOne) break;
  }
  return report->printAbort == 0;
}

BOOL GFPRTABORTPROC(HDC, int) {
  if (running().report == nullptr) return TRUE;
  return gfPrintPumpMessages(running().report, false) ? TRUE : FALSE;
}

BOOL GFPRTABORTDLG(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam != 0) SetWindowText(dialog, reinterpret_cast<LPCSTR>(lParam));
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      shCenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      DestroyWindow(dialog);
      // Forgotten at once, so that neither the pump nor the progress text uses a destroyed window.
      if (running().dialog == dialog) running().dialog = 0;
      setAbort();
      return TRUE;
    default:
      return FALSE;
  }
}
