// The "static" class: text labels, icons and the black, grey and white
// rectangles and frames. It takes no input: the mouse passes through it to
// the window beneath, and dialogs skip it when tabbing. Nothing is drawn yet.
#include "platform/user/controls.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/dialog.h"

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      return defaultThenRepaint(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
