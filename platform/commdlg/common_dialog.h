// What the common dialogs share: the extended error, and a dialog procedure
// that hands every message to the caller's hook first and the rest to the
// dialog kind's own handling.
#pragma once

#include "platform/commdlg/commdlg.h"
#include "platform/user/dialogs/dialog.h"

void setCommDlgError(DWORD error);

// One run of a common dialog.
class CommonDialog {
 public:
  CommonDialog(LPOFNHOOKPROC hook, LPARAM hookParam) : hook_(hook), hookParam_(hookParam) {}
  virtual ~CommonDialog() = default;

  // Runs the dialog of `dialogTemplate` modally for `owner`; returns the
  // EndDialog result (TRUE for OK), or -1 when it could not be shown.
  int run(HINSTANCE instance, HWND owner, const DialogTemplate& dialogTemplate);

 protected:
  // Fills the controls before the hook sees WM_INITDIALOG.
  virtual void initialise(HWND dialog) = 0;

  // Handles a command the hook left alone; TRUE when handled.
  virtual BOOL command(HWND dialog, int id) = 0;

 private:
  static BOOL dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  LPOFNHOOKPROC hook_;
  LPARAM hookParam_;
};

// A control line for a common dialog template.
DialogItemTemplate dialogItem(const char* className, const char* text, int id, int x, int y, int cx, int cy, DWORD style);
