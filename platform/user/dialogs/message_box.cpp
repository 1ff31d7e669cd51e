// Message boxes and the fatal exit, handed to the responder.
#include "platform/user/dialogs/message_box.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/responder.h"

// Picks a message box's default button from its style and hands boxes, beeps and the fatal exit to
// the current responder. Null texts are replaced before they reach it.
int messageBoxDefaultButton(UINT style) {
  static constexpr std::array<std::array<int, 3>, 6> buttonSets = {{
      {IDOK, IDOK, IDOK},
      {IDOK, IDCANCEL, IDOK},
      {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},
      {IDYES, IDNO, IDYES},
      {IDRETRY, IDCANCEL, IDRETRY},
  }};
  UINT set = style & MB_TYPEMASK;
  if (set >= buttonSets.size()) set = MB_OK;
  // MB_YESNO | MB_DEFBUTTON2 is 0x0104: set 4, index 1, so IDNO.
  UINT defaultIndex = (style & MB_DEFMASK) >> 8;
  if (defaultIndex > 2) defaultIndex = 0;
  return buttonSets[set][defaultIndex];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  return currentResponder().messageBox(owner, text ? text : "", caption ? caption : "Error", style);
}

void MessageBeep(UINT type) { currentResponder().beep(type); }

void FatalAppExit(UINT action, LPCSTR text) {
  currentResponder().fatalAppExit(action, text ? text : "");
  // _Exit flushes no stdio buffers, so pending output would be lost without this.
  std::fflush(nullptr);
  std::_Exit(3);
}
