// Registering the edit-mask control's window classes over the platform's
// edit class.
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_window.h"
#include "format/edit_mask/mask_locale.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

// Registers the control's window class as a copy of the platform's edit class with emWindowProc in
// place of its procedure, then the class of the spin button, and reads the mask locale last. The
// original procedure is saved before the first registration, because emWindowProc forwards to it
// from a window's first message on.
int emRegisterClasses() {
  WNDCLASS edit{};
  if (!GetClassInfo(0, "edit", &edit)) return 0;
  emSetBaseEditProc(edit.lpfnWndProc);
  WNDCLASS mask = edit;
  mask.hInstance = shGetLibraryInstance();
  mask.lpszMenuName = nullptr;
  // The global class style lets modules other than the registering one create windows of this
  // class.
  mask.style = edit.style | CS_GLOBALCLASS;
  mask.lpfnWndProc = emWindowProc;
  mask.lpszClassName = EM_EDIT_CLASS;
  if (!RegisterClass(&mask)) return 0;
  WNDCLASS spin{};
  spin.style = 0;
  spin.lpfnWndProc = emSpinWindowProc;
  spin.cbClsExtra = 0;
  spin.cbWndExtra = 2;
  spin.hInstance = shGetLibraryInstance();
  spin.hIcon = 0;
  spin.hCursor = LoadCursor(0, IDC_ARROW);
  spin.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  spin.lpszMenuName = nullptr;
  spin.lpszClassName = EM_SPIN_CLASS;
  if (!RegisterClass(&spin)) return 0;
  emReadLocale();
  return 1;
}

void emUnregisterClasses(int skip) {
  if (skip) return;
  UnregisterClass(EM_EDIT_CLASS, shGetLibraryInstance());
  UnregisterClass(EM_SPIN_CLASS, shGetLibraryInstance());
}
