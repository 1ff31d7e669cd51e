// Directory lists read from the native directory behind a Windows path.
#include "platform/user/dialogs/dlg_dir_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/windows_path.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"

namespace {

// Files and directories are kept apart so that each group is sorted alone and the files are listed
// first.
struct DirListing {
  std::vector<std::string> files;
  std::vector<std::string> directories;
};

// stat follows symbolic links, so a link to a directory counts as one; a path that cannot be read
// does not.
bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool matches(const std::string& pattern, const std::string& name) {
  // fnmatch would insist on a dot in the name, so this pattern is answered before it.
  if (pattern == "*.*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The entries of the current directory that `fileType` asks for, each group
// in byte order.
DirListing listCurrentDirectory(const std::string& pattern, UINT fileType) {
  DirListing listing;
  // fillDirList has already changed to the wanted directory, which is why bare entry names work
  // for stat and access below.
  DIR* directory = opendir(".");
  if (!directory) return listing;
  char current[PATH_MAX] = {};
  // At the root ".." leads nowhere, so it is not offered.
  bool atRoot = getcwd(current, sizeof current) && std::strcmp(current, "/") == 0;
  while (const dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name == "." || (name == ".." && atRoot)) continue;
    if (isDirectory(name)) {
      // ".." skips the pattern test, so the way up stays in the list even with "*.txt".
      if ((fileType & DDL_DIRECTORY) && (name == ".." || matches(pattern, name))) listing.directories.push_back(name);
      continue;
    }
    bool hidden = name.front() == '.';
    bool readOnly = access(name.c_str(), W_OK) != 0;
    if (!matches(pattern, name) || (hidden && !(fileType & DDL_HIDDEN))) continue;
    // With DDL_EXCLUSIVE a file needs a trait that was asked for; without it, only read-only files
    // need their flag. A plain writable file is thus dropped by DDL_EXCLUSIVE with DDL_READONLY,
    // but listed by DDL_READONLY alone.
    bool wanted = (fileType & DDL_EXCLUSIVE) ? (readOnly && (fileType & DDL_READONLY)) || (hidden && (fileType & DDL_HIDDEN))
                                             : !readOnly || (fileType & DDL_READONLY);
    if (wanted) listing.files.push_back(name);
  }
  closedir(directory);
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.directories.begin(), listing.directories.end());
  return listing;
}

// Serves both kinds of list; the two messages are all that differs. The directory is changed first
// because the listing and the static text both read the current directory.
int fillDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT fileType, UINT resetMessage,
                UINT addMessage) {
  std::string spec = pathSpec && *pathSpec ? pathSpec : "*.*";
  std::size_t split = spec.find_last_of("\\/:");
  // The separator stays with the directory: "c:\reports\*.gfr" splits into "c:\reports\" and
  // "*.gfr".
  std::string directory = split == std::string::npos ? "" : spec.substr(0, split + 1);
  std::string pattern = split == std::string::npos ? spec : spec.substr(split + 1);
  // For "c:\reports" the split gives the pattern "reports"; when the whole text names a directory
  // it is taken as such, and the pattern becomes "*.*".
  if (!hasWildcard(pattern) && !pattern.empty() && isDirectory(nativePath(spec))) {
    directory = spec;
    pattern.clear();
  }
  if (pattern.empty()) pattern = "*.*";
  if (!directory.empty()) {
    std::string native = nativePath(directory);
    if (native.empty()) native = "/";
    // The last step that can fail, placed before `pathSpec`, the list and the static control are
    // touched.
    if (!isDirectory(native) || chdir(native.c_str()) != 0) return FALSE;
  }
  // The buffer's size is unknown, only the length of its present text, so a longer pattern is not
  // written: "*.*" fits over "c:\reports" but not over a two-letter directory name.
  if (pathSpec && pattern.size() <= std::strlen(pathSpec)) std::memcpy(pathSpec, pattern.c_str(), pattern.size() + 1);

  if (listId != 0) {
    SendDlgItemMessage(dialog, listId, resetMessage, 0, 0);
    DirListing listing = listCurrentDirectory(pattern, fileType);
    auto add = [&](const std::string& text) { SendDlgItemMessage(dialog, listId, addMessage, 0, reinterpret_cast<LPARAM>(text.c_str())); };
    if (!(fileType & DDL_EXCLUSIVE) || (fileType & (DDL_READONLY | DDL_HIDDEN)))
      for (const std::string& file : listing.files) add(file);
    for (const std::string& subdirectory : listing.directories) add("[" + subdirectory + "]");
    if (fileType & DDL_DRIVES) add("[-c-]");
  }
  char current[PATH_MAX] = {};
  if (staticId != 0 && getcwd(current, sizeof current)) SetDlgItemText(dialog, staticId, windowsFullPath(current).c_str());
  return TRUE;
}

}  // namespace

int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT fileType) {
  return fillDirList(dialog, pathSpec, listId, staticId, fileType, LB_RESETCONTENT, LB_ADDSTRING);
}

int DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int comboId, int staticId, UINT fileType) {
  return fillDirList(dialog, pathSpec, comboId, staticId, fileType, CB_RESETCONTENT, CB_ADDSTRING);
}
