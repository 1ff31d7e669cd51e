// Registration of the predefined window classes, once, on first use of
// any class lookup.
#include "platform/user/controls/control_common.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"

// Registers the control classes and the dialog class #32770, each with its window procedure.
// ComboLBox shares listBoxProc with listbox but takes CS_SAVEBITS in place of CS_PARENTDC.
void registerSystemClasses() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a call made from within them would return at once.
  registered = true;
  registerSystemClass("button", CS_DBLCLKS | CS_PARENTDC, buttonProc, 0, IDC_ARROW);
  registerSystemClass("static", CS_PARENTDC, staticProc, 0, IDC_ARROW);
  registerSystemClass("scrollbar", CS_DBLCLKS | CS_PARENTDC, scrollBarProc, 0, IDC_ARROW);
  registerSystemClass("edit", CS_DBLCLKS | CS_PARENTDC, editProc, 0, IDC_IBEAM);
  registerSystemClass("listbox", CS_DBLCLKS | CS_PARENTDC, listBoxProc, 0, IDC_ARROW);
  registerSystemClass("ComboLBox", CS_DBLCLKS | CS_SAVEBITS, listBoxProc, 0, IDC_ARROW);
  registerSystemClass("combobox", CS_DBLCLKS | CS_PARENTDC, comboBoxProc, 0, IDC_ARROW);
  registerSystemClass("#32770", CS_SAVEBITS, DefDlgProc, DLGWINDOWEXTRA, IDC_ARROW);
}
