// Showing an error to the user on behalf of a control.
#include "control/error_dialog.h"

#include "data/dbi/dbi_connect.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"

// Shows the message in a modal box unless the control is quiet or its window hidden, and leaves
// the window enabled or disabled as it was.
void gfCtlShowErrorDialog(ReportObject* control, const char* message) {
  if ((control->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  if (control->window != 0 && IsWindowVisible(control->window) == FALSE) return;
  char* caption = shFormatResMessage(control->heap, 0, GF_MSG_ERROR_CAPTION);
  const char* title =
      control->messageTitle != nullptr && control->messageTitle[0] != '\0' ? control->messageTitle : caption;
  // Only a window that was enabled is disabled here, so one already disabled is not enabled by
  // mistake afterwards.
  bool disable = control->window != 0 && IsWindowEnabled(control->window) != FALSE;
  if (disable) EnableWindow(control->window, FALSE);
  MessageBox(control->window, message, title, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);
  // Messages are still dispatched while the box is open, so the window may have been destroyed by
  // now.
  if (disable && IsWindow(control->window) != FALSE) EnableWindow(control->window, TRUE);
  shPoolFree(control->heap, caption);
}
