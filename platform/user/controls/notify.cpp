// Notifications of the standard controls to their parents.
#include "platform/user/controls/control_common.h"

void notifyParent(HWND control, WORD code) {
  Window* window = findWindow(control);
  if (!window) return;
  HWND parent = (window->style & WS_CHILD) ? window->parent : window->owner;
  SendMessage(parent, WM_COMMAND, window->id, MAKELPARAM(control, code));
}
