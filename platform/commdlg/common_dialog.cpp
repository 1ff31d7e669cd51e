// The shared dialog procedure of the common dialogs and their error code.
#include "platform/commdlg/common_dialog.h"

#include "platform/user/dialogs/message_box.h"

namespace {

// Runs a modal dialog whose window procedure is static: the object travels as the creation
// parameter, is stored in the window at WM_INITDIALOG and is fetched from there for later
// messages. One error code is shared by all common dialogs, so each run replaces the last.
DWORD lastError = 0;

}  // namespace

void setCommDlgError(DWORD error) { lastError = error; }

DWORD CommDlgExtendedError() { return lastError; }

int CommonDialog::run(HINSTANCE instance, HWND owner, const DialogTemplate& dialogTemplate) {
  return DialogBoxIndirectParam(instance, &dialogTemplate, owner, dialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CommonDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CommonDialog*>(lParam);
    SetWindowLong(dialog, DWL_USER, lParam);
    self->initialise(dialog);
    // The hook gets its own parameter here, not lParam, which holds this object's address.
    if (self->hook_) return static_cast<BOOL>(self->hook_(dialog, WM_INITDIALOG, wParam, self->hookParam_));
    return TRUE;
  }
  auto* self = reinterpret_cast<CommonDialog*>(GetWindowLong(dialog, DWL_USER));
  // Messages that arrive before WM_INITDIALOG find no stored object.
  if (!self) return FALSE;
  if (self->hook_ && self->hook_(dialog, message, wParam, lParam)) return TRUE;
  if (message == WM_COMMAND) return self->command(dialog, static_cast<int>(wParam));
  return FALSE;
}

DialogItemTemplate dialogItem(const char* className, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
  return DialogItemTemplate{className, text, id, x, y, cx, cy, style, 0};
}
