// The engine's Open and Save As dialogs over the common dialogs, and the
// directory lists of dialogs.
#pragma once

#include "platform/commdlg/commdlg.h"

// GetOpenFileName with critical-error boxes off. With OFN_ALLOWMULTISELECT
// (and not OFN_EXPLORER) the names come back as "directory\0name\0name\0\0",
// or "path\0\0" for a single file; one byte of the buffer is kept for the
// second NUL. Names may contain blanks. Returns the dialog's answer.
BOOL shOpenFileDialog(OPENFILENAME* ofn);

// GetSaveFileName.
BOOL shSaveFileDialog(OPENFILENAME* ofn);

// DlgDirList and DlgDirListComboBox.
int shDirList(HWND dialog, char* pathSpec, int listId, int staticId, UINT attributes);
int shDirListCombo(HWND dialog, char* pathSpec, int comboId, int staticId, UINT attributes);
