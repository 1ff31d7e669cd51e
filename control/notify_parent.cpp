// Notifications of a report control to its host, and the unwind when the
// host destroyed the control meanwhile.
#include "control/notify_parent.h"

#include "control/window/catch_frames.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

int32_t gfNotifyParent(ReportObject* report, uint16_t code) {
  HWND window = report->window;
  bool hadWindow = IsWindow(window) != FALSE;
  // Taken before the host runs: once the host has destroyed the control its
  // record is freed and may not be read again.
  const CATCHBUF* catchPoint = report->catchBuffer;
  WPARAM id = static_cast<WPARAM>(static_cast<WORD>(GetDlgCtrlID(window)));
  LPARAM parameter = MAKELPARAM(window, code);
  LRESULT reply = 0;
  {
    HostCallBarrier barrier;
    if (report->notifyCallback != nullptr) {
      reply = report->notifyCallback(window, WM_COMMAND, id, parameter);
    } else if ((report->controlFlags & CTLFLAG_HEADLESS) != 0) {
      // A headless control speaks to its host only through the callback.
    } else if (HWND parent = GetParent(window)) {
      reply = SendMessage(parent, WM_COMMAND, id, parameter);
    }
  }
  if (hadWindow && !IsWindow(window) && catchPoint != nullptr) Throw(catchPoint, GF_UNWIND_CONTROL_GONE);
  return static_cast<int32_t>(reply);
}
