// The resources the control window carries in the engine library: the
// database error dialog, the row- and column-resize cursors and the
// current-row indicator's picture. The dialog and cursors are
// compiled in and made known to the dialog manager and LoadCursor under the
// library's instance the first time they are asked for.
#pragma once

#include "platform/win_types.h"

// Resource numbers of the control's dialog and cursors, and the ids of the
// dialog's controls.
constexpr int GF_DLG_ERROR = 11;
constexpr int GF_IDC_ERROR_EDIT = 110;    // read-only multi-line edit for long texts
constexpr int GF_IDC_ERROR_STATIC = 111;  // static text for short ones
constexpr int GF_CURSOR_COLUMN_RESIZE = 3;
constexpr int GF_CURSOR_ROW_RESIZE = 5;
constexpr int GF_BITMAP_ROW_INDICATOR = 10;  // colour 13 stands for the control's background

// Registers dialog 11 and cursors 3 and 5 for `instance`; later calls for
// the same instance do nothing.
void gfCtlRegisterResources(HINSTANCE instance);

// The library's instance, with the control's resources registered for it.
HINSTANCE gfCtlResourceInstance();

// Cursor resource `id` of the library (0 when it has none).
HCURSOR gfCtlLoadLibraryCursor(int id);

// A new bitmap of picture resource `id` of the library, which the caller
// deletes; 0 when it has none.
HBITMAP gfCtlLoadLibraryBitmap(int id);
