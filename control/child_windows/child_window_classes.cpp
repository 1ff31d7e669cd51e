// The window classes of the drop-down list and the static child.
#include "control/child_windows/child_window_classes.h"

#include "control/child_windows/list_box.h"
#include "control/child_windows/static_window.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

// Registers and removes the window classes from one table, so both loops cover the same names; the
// long and short name of each kind share a procedure and style.
struct ChildClass {
  const char* name;
  WNDPROC procedure;
  UINT style;
};

constexpr ChildClass kClasses[] = {
    {kListBoxClass, GFWINPROCLISTBOX, CS_SAVEBITS},
    {kListBoxShortClass, GFWINPROCLISTBOX, CS_SAVEBITS},
    {kStaticClass, GFWINPROCSTATIC, 0},
    {kStaticShortClass, GFWINPROCSTATIC, 0},
};

}  // namespace

// A failed registration makes the result FALSE but does not stop the loop, so the later classes
// are still tried.
BOOL gfRegisterChildWindowClasses(HINSTANCE instance) {
  BOOL all = TRUE;
  for (const ChildClass& entry : kClasses) {
    WNDCLASS windowClass{};
    windowClass.style = entry.style;
    windowClass.lpfnWndProc = entry.procedure;
    // Room for one pointer per window; the list box keeps its state record there, at offset 0.
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.lpszClassName = entry.name;
    if (RegisterClass(&windowClass) == 0) all = FALSE;
  }
  return all;
}

void gfUnregisterChildWindowClasses(HINSTANCE instance) {
  for (const ChildClass& entry : kClasses) UnregisterClass(entry.name, instance);
}
