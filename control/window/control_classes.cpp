// Registration of the control's window classes and its context-menu
// resources, and the values the library keeps for all controls.
#include "control/window/control_classes.h"

#include "control/api/item_getters.h"
#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/child_windows/static_window.h"
#include "control/window/layer_calls.h"
#include "control/window/window_proc.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/objects/sh_string.h"
#include "runtime/ui/ui_metrics.h"

namespace {

// Registers the window classes from one table and keeps the module instance and a shared brush for
// all controls. gfCtlLibInit registers the classes and menus, then connects the string runtime and
// the layer calls. gfCtlLibExit undoes the class registration with the instance kept at init, so
// init has to run first, and deletes the brush.
struct ControlClass {
  const char* name;
  WNDPROC procedure;
  UINT style;
};

constexpr UINT kBaseStyle = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

constexpr ControlClass kClasses[] = {
    {kControlClass, GFWINPROC, kBaseStyle},
    {kListBoxClass, GFWINPROCLISTBOX, kBaseStyle | CS_SAVEBITS},
    {kListBoxShortClass, GFWINPROCLISTBOX, kBaseStyle | CS_SAVEBITS},
    {kStaticClass, GFWINPROCSTATIC, kBaseStyle},
    {kStaticShortClass, GFWINPROCSTATIC, kBaseStyle},
};

HINSTANCE keptInstance = 0;
HBRUSH sharedBrush = 0;

void registerContextMenus(HINSTANCE instance) {
  const MenuTemplate menu = {
      {MF_POPUP, 0, "", {{MF_STRING, GF_CMD_SAVE_ROWS_AS, "Save Rows As...", {}},
                         {MF_SEPARATOR, 0, "", {}},
                         {MF_STRING, GF_CMD_PRINT, "Print...", {}}}}};
  // Both menu ids get the same template, so a new command added there appears in both.
  registerMenuResource(instance, MAKEINTRESOURCE(GF_MENU_CONTEXT), menu);
  registerMenuResource(instance, MAKEINTRESOURCE(GF_MENU_CONTEXT_GRAPH), menu);
}

// The item texts that the runtime's strings fetch from report cells.
int itemTextSource(HWND window, int32_t row, int16_t column, char* buffer, int size, int bufferKind) {
  return gfApiGetItemString(window, row, column, buffer, static_cast<int16_t>(size), static_cast<int16_t>(bufferKind),
                            0);
}

}  // namespace

int gfRegisterClasses(HINSTANCE instance) {
  for (const ControlClass& entry : kClasses) {
    WNDCLASS windowClass{};
    windowClass.style = entry.style;
    windowClass.lpfnWndProc = entry.procedure;
    // Leaves room for one pointer in each window.
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    // A system color may stand in for a brush handle when given as its index plus one, which keeps
    // index 0 distinct from no brush.
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = entry.name;
    RegisterClass(&windowClass);
  }
  return 1;
}

BOOL gfUnregisterClasses(HINSTANCE instance) {
  BOOL result = FALSE;
  // The answer is that of the last entry in the table.
  for (const ControlClass& entry : kClasses) result = UnregisterClass(entry.name, instance);
  return result;
}

int gfCtlLibInit(HINSTANCE instance) {
  gfRegisterClasses(instance);
  // Kept because classes must be unregistered with the instance they were registered under.
  keptInstance = instance;
  registerContextMenus(instance);
  shInitUiMetrics();
  shStringSetItemStringSource(itemTextSource);
  gfCtlInstallLayerCalls();
  return 1;
}

BOOL gfCtlLibExit() {
  const BOOL result = gfUnregisterClasses(keptInstance);
  gfCtlDeleteSharedBrush();
  return result;
}

HINSTANCE gfCtlInstance() { return keptInstance; }

HBRUSH gfCtlSharedBrush() { return sharedBrush; }

void gfCtlSetSharedBrush(HBRUSH brush) { sharedBrush = brush; }

void gfCtlDeleteSharedBrush() {
  if (sharedBrush != 0) DeleteObject(sharedBrush);
  // Clearing the handle makes a second call do nothing and keeps gfCtlSharedBrush from handing out
  // a deleted brush.
  sharedBrush = 0;
}
