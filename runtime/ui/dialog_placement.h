// Dialogs of the engine: the modal dialog wrapper with the module's hook
// around it, and the placement of a dialog on the screen.
#pragma once

#include "platform/user/dialogs/dialog.h"
#include "platform/win_types.h"

// A hook the host may set: called with (0, parent) before a dialog, whose
// answer becomes the dialog's parent, and with (1, parent) after it.
using ShDialogHook = HWND (*)(int phase, HWND parent);

// Sets the hook (nullptr for none) and returns the one it replaces.
ShDialogHook shSetDialogHook(ShDialogHook hook);

// DialogBoxParam with the hook around it. The dialog's result.
int shDialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter);

// Where a window of `width` × `height` goes on a `screenWidth` ×
// `screenHeight` screen: centred across; a third of the way down less a
// quarter of its height when it is under three quarters of the screen's
// height, else centred down.
POINT shCenteredPosition(int width, int height, int screenWidth, int screenHeight);

// Moves `window` to shCenteredPosition on the screen, without repainting.
void shCenterDialog(HWND window);
