// The dialog wrapper and the centring arithmetic.
#include "runtime/ui/dialog_placement.h"

#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

// Runs modal dialogs with an optional module-wide hook around them and works out where a dialog
// goes on the screen. The hook lives in a function-local static that shSetDialogHook swaps and
// shDialogBoxParam reads. shCenterDialog measures the window and moves it to the place
// shCenteredPosition computes.
ShDialogHook& dialogHook() {
  static ShDialogHook hook = nullptr;
  return hook;
}

}  // namespace

ShDialogHook shSetDialogHook(ShDialogHook hook) {
  ShDialogHook previous = dialogHook();
  dialogHook() = hook;
  return previous;
}

int shDialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
  // Read once, so both phases call the same function even if the hook is replaced while the dialog
  // runs.
  ShDialogHook hook = dialogHook();
  HWND owner = hook ? hook(0, parent) : parent;
  int result = DialogBoxParam(instance, templateName, owner, procedure, parameter);
  if (hook) hook(1, parent);
  return result;
}

POINT shCenteredPosition(int width, int height, int screenWidth, int screenHeight) {
  POINT place;
  place.x = screenWidth / 2 - width / 2;
  // On a 768-high screen the limit is 576: height 500 gives 256 - 125 = 131, height 576 gives 384
  // - 288 = 96.
  place.y = height < screenHeight * 3 / 4 ? screenHeight / 3 - height / 4 : screenHeight / 2 - height / 2;
  return place;
}

void shCenterDialog(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  POINT place = shCenteredPosition(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MoveWindow(window, place.x, place.y, width, height, FALSE);
}
