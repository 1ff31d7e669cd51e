// Directory lists in dialogs: DlgDirList fills a list box, and
// DlgDirListComboBox a combo box, with the files of a directory that match a
// pattern, its subdirectories as "[name]" and the drive as "[-c-]", and shows
// the current directory in a static control.
#pragma once

#include "platform/win_types.h"

constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_POSTMSGS = 0x2000;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// `pathSpec` is a pattern ("*.txt"), optionally after a directory
// ("c:\reports\*.gfr"), or a directory alone (its "*.*"); null or empty
// means "*.*". A directory named becomes the current directory, as the system
// did, and `pathSpec` keeps the pattern alone when that fits where the text
// was. The list (`listId`, 0 for none) is emptied and gets, by `fileType`:
// the matching files (read-only ones with DDL_READONLY, names starting with a
// dot only with DDL_HIDDEN), with DDL_DIRECTORY the matching subdirectories
// and "[..]" as "[name]", with DDL_DRIVES "[-c-]"; DDL_EXCLUSIVE leaves out
// the plain files. Patterns compare without regard to case, and "*.*" also
// matches names without a dot. The static control `staticId` (0 for none)
// shows the current directory as a Windows path. Returns FALSE, changing
// nothing, when the directory does not exist.
int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT fileType);
int DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int comboId, int staticId, UINT fileType);
