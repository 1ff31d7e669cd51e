// The profile functions' memory of INI files already read. Reading WIN.INI
// for every date token of a report made compiling slow, so each file's lines
// are kept after the first read and served again while the file is unchanged:
// same inode, size and modification time (or, for a file that is missing,
// the same directory). A file changed within the last moments is read afresh
// every time, because a change that quick may not move its time stamp.
// Writes through the profile functions and WM_WININICHANGE flush it.
#pragma once

#include "platform/kernel/ini_lines.h"

// The lines of INI file `fileName` (a bare name lies in the settings
// directory) as a reader sees them: none for a missing or unreadable file.
// The reference stays valid until the next call into this module.
const IniLines& profileCachedLines(const char* fileName);

// Forgets every file read, so that the next read goes to the disk.
void profileCacheFlush();

// While one lives, a file read once is served again without a look at the
// disk, so that a long run of reads (every date literal of a large DATA
// statement) pays for one look; changes made from outside meanwhile are
// seen once the last hold ends. Writes through the profile functions and
// WM_WININICHANGE still flush at once. Holds nest.
class ProfileCacheHold {
 public:
  ProfileCacheHold();
  ~ProfileCacheHold();
  ProfileCacheHold(const ProfileCacheHold&) = delete;
  ProfileCacheHold& operator=(const ProfileCacheHold&) = delete;
};
