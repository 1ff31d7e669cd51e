// Showing a database error to the user on behalf of a control.
#include "control/helpers/error_dialog.h"

#include <cstring>

#include "control/helpers/control_resources.h"
#include "runtime/ui/wait_cursor.h"
#include "files/owner_context.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "runtime/ui/dialog_placement.h"

namespace {

// The control's style bit for a control that shows nothing of its own.
constexpr uint32_t kHeadlessStyle = 0x0400;

// Each of the three settings is enough on its own to suppress the dialog; a report without an
// owner context is judged by the other two.
bool runsQuietly(const ReportObject* report) {
  if ((report->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return true;
  if (report->ownerContext != nullptr && report->ownerContext->noMessageBoxes != 0) return true;
  return (report->windowStyle & kHeadlessStyle) != 0;
}

// The top-level window that holds `window` (itself when it is no child).
HWND topLevelOwner(HWND window) {
  // The WS_CHILD test comes before GetParent because for a popup GetParent answers the owner,
  // which would carry the climb past the top-level window. A window of 0 is returned as 0.
  while (window != 0 && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
    HWND parent = GetParent(window);
    if (parent == 0) break;
    window = parent;
  }
  return window;
}

void initDialog(HWND dialog, const ErrorDialogParam* param) {
  const char* text = param != nullptr && param->text != nullptr ? param->text : "";
  // A text of exactly 100 characters still goes to the static; 101 select the edit, which can
  // scroll.
  const bool longText = std::strlen(text) > static_cast<std::size_t>(GF_ERROR_STATIC_MAX);
  const int shown = longText ? GF_IDC_ERROR_EDIT : GF_IDC_ERROR_STATIC;
  const int hidden = longText ? GF_IDC_ERROR_STATIC : GF_IDC_ERROR_EDIT;
  SetDlgItemText(dialog, shown, text);
  // Both controls occupy the same rectangle in the template, so the unused one must be hidden or
  // it would cover the text.
  ShowWindow(GetDlgItem(dialog, hidden), SW_HIDE);
  const ReportObject* report = param != nullptr ? param->report : nullptr;
  // A null or empty title leaves the caption that the dialog template supplies.
  if (report != nullptr && report->messageTitle != nullptr && report->messageTitle[0] != '\0') {
    SetWindowText(dialog, report->messageTitle);
  }
  shCenterDialog(dialog);
}

}  // namespace

BOOL GFMESSAGEBOXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, reinterpret_cast<const ErrorDialogParam*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // Other command ids are answered as handled too, but leave the dialog open.
      if (LOWORD(static_cast<DWORD>(wParam)) == IDOK) EndDialog(dialog, 1);
      return TRUE;
    default: return FALSE;
  }
}

void gfCtlShowErrorDialog(ReportObject* report, const char* text) {
  if (runsQuietly(report)) return;
  const WaitCursor wait;
  // ShowCursor keeps a count, so this call must stay paired with the ShowCursor(FALSE) at the end;
  // a return added between them would unbalance it.
  ShowCursor(TRUE);
  HWND owner = topLevelOwner(report->window);
  // Remembers whether this call did the disabling, so that an owner already disabled by someone
  // else is not enabled afterwards.
  const bool disable = owner != 0 && IsWindowEnabled(owner) != FALSE;
  if (disable) EnableWindow(owner, FALSE);
  ErrorDialogParam param{report, text};
  shDialogBoxParam(gfCtlResourceInstance(), MAKEINTRESOURCE(GF_DLG_ERROR), owner, GFMESSAGEBOXDLGPROC,
                   reinterpret_cast<LPARAM>(&param));
  // The owner may have been destroyed while the dialog was up, hence the IsWindow test. From here
  // on only locals are used, not the report.
  if (disable && IsWindow(owner) != FALSE) EnableWindow(owner, TRUE);
  ShowCursor(FALSE);
}
