// The Open dialog asks for the NUL-separated form of a multiple selection
// whatever its caller asked: the blank-separated form cannot tell the blank
// between two names from a blank inside one.
#include "runtime/files/file_dialogs.h"

#include <cstring>

#include "platform/kernel/task.h"
#include "platform/user/dialogs/dlg_dir_list.h"

namespace {

constexpr UINT kQuietErrors = SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS;

// Ends a returned selection with the second NUL its readers look for. A
// multiple selection already ends so: its directory ends in a NUL just
// before the first name.
void endSelection(OPENFILENAME* ofn) {
  char* text = ofn->lpstrFile;
  bool multiple = ofn->nFileOffset > 0 && text[ofn->nFileOffset - 1] == '\0';
  if (!multiple) text[std::strlen(text) + 1] = '\0';
}

}  // namespace

BOOL shOpenFileDialog(OPENFILENAME* ofn) {
  if (!ofn) return FALSE;
  bool multiple = (ofn->Flags & OFN_ALLOWMULTISELECT) && !(ofn->Flags & OFN_EXPLORER) && ofn->lpstrFile && ofn->nMaxFile >= 2;
  UINT previous = SetErrorMode(kQuietErrors);
  if (multiple) {
    ofn->nMaxFile -= 1;
    ofn->Flags |= OFN_EXPLORER;
  }
  BOOL chosen = GetOpenFileName(ofn);
  if (multiple) {
    ofn->nMaxFile += 1;
    ofn->Flags &= ~OFN_EXPLORER;
    if (chosen) endSelection(ofn);
  }
  SetErrorMode(previous);
  return chosen;
}

BOOL shSaveFileDialog(OPENFILENAME* ofn) { return GetSaveFileName(ofn); }

int shDirList(HWND dialog, char* pathSpec, int listId, int staticId, UINT attributes) {
  return DlgDirList(dialog, pathSpec, listId, staticId, attributes);
}

int shDirListCombo(HWND dialog, char* pathSpec, int comboId, int staticId, UINT attributes) {
  return DlgDirListComboBox(dialog, pathSpec, comboId, staticId, attributes);
}
