// Notifications of the standard controls to their parents, their
// repainting after a change, and the font they draw with.
#include "platform/user/controls/control_common.h"

#include "platform/user/paint/paint.h"

void notifyParent(HWND control, WORD code) {
  Window* window = findWindow(control);
  if (!window) return;
  HWND parent = (window->style & WS_CHILD) ? window->parent : window->owner;
  SendMessage(parent, WM_COMMAND, window->id, MAKELPARAM(control, code));
}

LRESULT defaultThenRepaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

LRESULT keepFont(HWND hwnd, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return font;
  font = static_cast<HFONT>(wParam);
  if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}
