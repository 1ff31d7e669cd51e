// The Open and Save As dialogs. The person (the responder) types a name
// into edt1, may pick a file type in cmb1, and presses OK; the dialog then
// checks the name as the flags ask (the file or its directory must exist,
// replacing or creating is confirmed by message box) and fills the caller's
// structure.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/common_dialog.h"
#include "platform/copy_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// Runs one file dialog from the caller's structure to its filled-in result. The entry points check
// the structure, build a FileDialog on it and run it modally; initialise copies the structure into
// the controls, and OK leads to accept, which reads them back. There the typed text is split into
// names, completed with directory and extension, checked against the disk and written to the
// caller's buffer. A refused name leaves the dialog open, while a result too long for the buffer
// closes it as a failure with the extended error set.
bool pathExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string directoryOf(const std::string& path) {
  // "/a/b" gives "/a", "/a" gives the root "/", and a bare "a" gives ".", so the answer can be
  // handed to pathExists as it is.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string currentDirectory() {
  char buffer[PATH_MAX] = {};
  return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// The descriptions and patterns of a "description\0pattern\0...\0\0" list.
std::vector<std::string> filterDescriptions(LPCSTR filter) {
  std::vector<std::string> descriptions;
  for (const char* at = filter; at && *at;) {
    std::string description = at;
    at += description.size() + 1;
    // A description without a pattern after it ends the list and is not added, so the positions in
    // cmb1 match complete pairs.
    if (!*at) break;
    at += std::strlen(at) + 1;
    descriptions.push_back(description);
  }
  return descriptions;
}

// A default extension applies when it names a plain extension (no
// wildcards), at most three characters of it.
std::string usableExtension(LPCSTR extension) {
  if (!extension) return std::string();
  std::string text = extension;
  if (text.empty() || text.find_first_of("*?./") != std::string::npos) return std::string();
  // "html" becomes "htm", while "*.txt" was already turned down above for its wildcard and dot.
  return text.substr(0, 3);
}

// The names typed for a multiple selection: separated by blanks, and a name
// in double quotes may hold blanks of its own.
std::vector<std::string> typedNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    bool quoted = text[at] == '"';
    std::size_t start = quoted ? at + 1 : at;
    // The closing mark is a quote for a quoted name and a blank otherwise; without one the name
    // runs to the end. The text a.txt "b c.txt" gives the two names a.txt and b c.txt.
    std::size_t end = text.find(quoted ? '"' : ' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.push_back(text.substr(start, end - start));
    // Steps over the closing quote, which the next round would otherwise take for an opening one.
    at = end + (quoted && end < text.size() ? 1 : 0);
  }
  return names;
}

class FileDialog : public CommonDialog {
 public:
  // The hook is passed on only when OFN_ENABLEHOOK is set, and its parameter is the caller's own
  // structure. The directory is settled here once, so later names resolve against it even if the
  // process changes directory.
  FileDialog(OPENFILENAME& ofn, bool save)
      : CommonDialog((ofn.Flags & OFN_ENABLEHOOK) ? ofn.lpfnHook : nullptr, reinterpret_cast<LPARAM>(&ofn)),
        ofn_(ofn),
        save_(save),
        directory_(ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? ofn.lpstrInitialDir : currentDirectory()) {}

  DialogTemplate dialogTemplate() const {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = 280;
    dialog.cy = 134;
    dialog.caption = ofn_.lpstrTitle ? ofn_.lpstrTitle : (save_ ? "Save As" : "Open");
    DWORD visible = WS_VISIBLE;
    DWORD helpShown = (ofn_.Flags & OFN_SHOWHELP) ? WS_VISIBLE : 0;
    // A hidden check box still exists in the dialog, so the caller's OFN_READONLY passes through
    // it from initialise to accept.
    DWORD readOnlyShown = (ofn_.Flags & OFN_HIDEREADONLY) ? 0 : WS_VISIBLE;
    dialog.items = {
        dialogItem("static", "File &Name:", stc3, 6, 6, 76, 9, visible),
        dialogItem("edit", "", edt1, 6, 16, 90, 12, visible | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL),
        dialogItem("listbox", "", lst1, 6, 32, 90, 68, visible | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY),
        dialogItem("static", "&Directories:", -1, 110, 6, 92, 9, visible),
        dialogItem("static", "", stc1, 110, 18, 92, 9, visible | SS_NOPREFIX),
        dialogItem("listbox", "", lst2, 110, 32, 92, 68, visible | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY),
        dialogItem("static", "List Files of &Type:", stc2, 6, 104, 90, 9, visible),
        dialogItem("combobox", "", cmb1, 6, 114, 90, 36, visible | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST),
        dialogItem("button", "OK", IDOK, 208, 6, 50, 14, visible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON),
        dialogItem("button", "Cancel", IDCANCEL, 208, 24, 50, 14, visible | WS_TABSTOP | WS_GROUP),
        dialogItem("button", "&Help", pshHelp, 208, 46, 50, 14, helpShown | WS_TABSTOP | WS_GROUP),
        dialogItem("button", "&Read Only", chx1, 208, 68, 50, 12, readOnlyShown | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX),
    };
    return dialog;
  }

 protected:
  void initialise(HWND dialog) override {
    SetDlgItemText(dialog, edt1, ofn_.lpstrFile ? ofn_.lpstrFile : "");
    SetDlgItemText(dialog, stc1, directory_.c_str());
    for (const std::string& description : filterDescriptions(ofn_.lpstrFilter))
      SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
    // nFilterIndex counts from 1 and the combo box from 0; an index of 0 selects the first type.
    WPARAM index = ofn_.nFilterIndex > 0 ? ofn_.nFilterIndex - 1 : 0;
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, index, 0);
    CheckDlgButton(dialog, chx1, (ofn_.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  }

  BOOL command(HWND dialog, int id) override {
    if (id == IDCANCEL) {
      EndDialog(dialog, FALSE);
      return TRUE;
    }
    if (id == IDOK) {
      // accept decides itself whether the dialog ends, so the command counts as handled even when
      // the name was refused.
      accept(dialog);
      return TRUE;
    }
    return FALSE;
  }

 private:
  std::string caption(HWND dialog) const {
    char text[128] = {};
    GetWindowText(dialog, text, sizeof text);
    return text;
  }

  // A multiple selection: the directory and the names, separated by NULs
  // (ending in two) in the explorer form, else by blanks.
  std::string selectionOf(const std::vector<std::string>& names) const {
    char separator = (ofn_.Flags & OFN_EXPLORER) ? '\0' : ' ';
    std::string selection = directory_;
    // With directory /d and names a and b this gives "/d a b", or in the explorer form /d, a and b
    // each followed by a NUL; the second final NUL is the one accept copies along.
    for (const std::string& each : names) selection += separator + each;
    if (separator == '\0') selection += '\0';
    return selection;
  }

  std::string resolve(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    return directory_ + (directory_.empty() || directory_.back() == '/' ? "" : "/") + name;
  }

  std::string withDefaultExtension(const std::string& path, bool* different) const {
    std::string extension = usableExtension(ofn_.lpstrDefExt);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    // Looking only at the name keeps a dot in a directory from counting as an extension.
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    // With the default "txt", /d/a becomes /d/a.txt, while /d/a.doc stays as typed and sets
    // *different. The comparison minds case, so a.TXT counts as different too.
    if (dot == std::string::npos) return extension.empty() ? path : path + "." + extension;
    *different = !extension.empty() && name.substr(dot + 1) != extension;
    return path;
  }

  // False when the name fails a check; the person was told why.
  bool confirm(HWND dialog, const std::string& path) {
    bool exists = pathExists(path);
    std::string title = caption(dialog);
    if ((ofn_.Flags & OFN_FILEMUSTEXIST) && !exists) {
      std::string text = path + "\nFile not found.\nPlease verify the correct filename was given.";
      MessageBox(dialog, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if ((ofn_.Flags & OFN_PATHMUSTEXIST) && !pathExists(directoryOf(path))) {
      std::string text = path + "\nPath not found.\nPlease verify the correct path was given.";
      MessageBox(dialog, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // Replacing is asked about only when saving and creating only when opening, so at most one of
    // the two questions appears; any answer but Yes keeps the dialog open.
    if (save_ && exists && (ofn_.Flags & OFN_OVERWRITEPROMPT)) {
      std::string text = path + " already exists.\nDo you want to replace it?";
      return MessageBox(dialog, text.c_str(), title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    if (!save_ && !exists && (ofn_.Flags & OFN_CREATEPROMPT)) {
      std::string text = path + "\nThis file does not exist.\nCreate the file?";
      return MessageBox(dialog, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    return true;
  }

  void accept(HWND dialog) {
    char typed[1024] = {};
    GetDlgItemText(dialog, edt1, typed, sizeof typed);
    std::string name = typed;
    // For a text of blanks only, find_first_not_of gives npos and this erases everything; the next
    // line then erases from npos + 1 = 0, which is harmless on an empty string.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return;
    std::vector<std::string> names = (ofn_.Flags & OFN_ALLOWMULTISELECT) ? typedNames(name) : std::vector{name};
    if (names.empty()) return;
    bool multiple = names.size() > 1;
    bool differentExtension = false;
    std::string result = multiple ? selectionOf(names) : withDefaultExtension(resolve(names.front()), &differentExtension);
    if (!multiple && !(ofn_.Flags & OFN_NOVALIDATE) && !confirm(dialog, result)) return;
    // The extra 1 is for the NUL: a path of 259 characters needs nMaxFile to be at least 260. A
    // null buffer fails the same way.
    if (!ofn_.lpstrFile || result.size() + 1 > ofn_.nMaxFile) {
      if (ofn_.lpstrFile && ofn_.nMaxFile >= 2) {
        auto needed = static_cast<WORD>(result.size() + 1);
        std::memcpy(ofn_.lpstrFile, &needed, sizeof needed);
      }
      setCommDlgError(FNERR_BUFFERTOOSMALL);
      EndDialog(dialog, FALSE);
      return;
    }
    // Copied by length because the explorer form holds NULs inside, where a string copy would stop
    // after the directory.
    std::memcpy(ofn_.lpstrFile, result.c_str(), result.size() + 1);
    // For /d/a.txt the name starts at 3 and the extension at 5. A name without a dot gets the
    // offset of the closing NUL.
    size_t nameStart = multiple ? directory_.size() + 1 : result.rfind('/') + 1;
    std::string fileName = result.substr(nameStart);
    size_t dot = fileName.rfind('.');
    ofn_.nFileOffset = static_cast<UINT>(nameStart);
    ofn_.nFileExtension = static_cast<UINT>(dot == std::string::npos ? result.size() : nameStart + dot + 1);
    copyTextToBuffer(fileName, ofn_.lpstrFileTitle, ofn_.nMaxFileTitle);
    LRESULT filter = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
    // Back to counting from 1; with nothing selected the caller's index stays as it was.
    if (filter != CB_ERR) ofn_.nFilterIndex = static_cast<DWORD>(filter + 1);
    // Both flags are also results, so the values passed in are cleared before the outcome is
    // recorded.
    ofn_.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (IsDlgButtonChecked(dialog, chx1)) ofn_.Flags |= OFN_READONLY;
    if (differentExtension) ofn_.Flags |= OFN_EXTENSIONDIFFERENT;
    EndDialog(dialog, TRUE);
  }

  // The caller's structure itself, not a copy: the hook sees the same one, and accept writes its
  // results there.
  OPENFILENAME& ofn_;
  bool save_;
  std::string directory_;
};

BOOL runFileDialog(OPENFILENAME* ofn, bool save) {
  // Cleared first, so Cancel leaves 0 while an error set by accept survives, as both end the
  // dialog with FALSE.
  setCommDlgError(0);
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    setCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Refused here because a null hook would otherwise look to CommonDialog like no hook at all.
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    setCommDlgError(CDERR_NOHOOK);
    return FALSE;
  }
  FileDialog dialog(*ofn, save);
  int result = dialog.run(ofn->hInstance, ofn->hwndOwner, dialog.dialogTemplate());
  if (result < 0) setCommDlgError(CDERR_DIALOGFAILURE);
  return result > 0 ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return runFileDialog(ofn, false); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return runFileDialog(ofn, true); }
