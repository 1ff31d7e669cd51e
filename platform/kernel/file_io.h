// Files of our KERNEL: OpenFile with its 136-byte record, the _l* and _h*
// handle functions, deletion and temporary file names. Paths are Windows
// paths, mapped by windows_path.h; the paths handed back are in Windows form.
// Handles are the native descriptors, and only those opened here are accepted.
#pragma once

#include <cstddef>

#include "platform/win_types.h"

// The record OpenFile fills, laid out as the system had it.
struct OFSTRUCT {
  BYTE cBytes;       // size of the record: 136
  BYTE fFixedDisk;   // 1: the file is on a fixed disk
  WORD nErrCode;     // DOS error code of a failed call: 2 not found, 3 path not found, 4 no handles left, 5 access denied
  BYTE reserved[4];
  char szPathName[128];  // the fully qualified name; empty after a failure
};
static_assert(sizeof(OFSTRUCT) == 136);

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

// Opens, creates, tests, deletes or only qualifies a file, by `style`:
// - OF_PARSE fills the record and returns 0 without touching the file;
// - OF_EXIST opens and closes the file and returns 1;
// - OF_DELETE deletes it and returns 1;
// - OF_CREATE creates it (emptying a file that exists) and returns a handle;
// - otherwise the file is opened for OF_READ, OF_WRITE or OF_READWRITE.
// Sharing flags are accepted; one process has nothing to share with. A name
// without a directory part that is not in the current directory is looked
// for in the settings directory (the system's directory), then in the
// program's directory, except by OF_CREATE and OF_PARSE. On success the
// record holds the full Windows path. On failure the result is HFILE_ERROR,
// nErrCode says why and the path is empty; a full path of 128 bytes or more
// does not fit the record and fails with code 3. FaultPoint::FileOpen fails
// the opening styles with code 5.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* openRecord, UINT style);

// Opens an existing file for OF_READ, OF_WRITE or OF_READWRITE (sharing flags
// accepted). Returns HFILE_ERROR on failure or when FaultPoint::FileOpen fires.
HFILE _lopen(LPCSTR path, int mode);

// Creates a file, or empties an existing one, open for reading and writing;
// attribute 1 makes a new file read-only. Returns HFILE_ERROR on failure or
// when FaultPoint::FileOpen fires.
HFILE _lcreat(LPCSTR path, int attribute);

// Reads up to `count` bytes. Returns the bytes read (fewer at the end of the
// file), or HFILE_ERROR as a UINT.
UINT _lread(HFILE file, void* buffer, UINT count);

// Writes `count` bytes; a count of 0 cuts the file at the current position.
// Returns the bytes written (fewer when the disk is full), or HFILE_ERROR as a
// UINT. FaultPoint::FileWrite makes it write nothing and return 0.
UINT _lwrite(HFILE file, const void* buffer, UINT count);

// _lread and _lwrite with 32-bit counts (no 64 KB limit); HFILE_ERROR on failure.
long _hread(HFILE file, void* buffer, long count);
long _hwrite(HFILE file, const void* buffer, long count);

// Moves the file position: `origin` 0 from the start, 1 from the current
// position, 2 from the end. Returns the new position or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);

// Closes a handle. Returns 0, or HFILE_ERROR for a handle not open here.
HFILE _lclose(HFILE file);

// Deletes a file. Returns 0 on success, -1 when it cannot be deleted (as the
// C run time's remove).
int removeFile(LPCSTR path);

// Makes a temporary file name: prefix + four hex digits + ".TMP" in the
// settings directory's "temp" folder (or in $TMPDIR, else /tmp, when that
// folder cannot be made); the drive is ignored. With `unique` 0 the number is
// chosen so that the file does not exist yet, and the file is created empty;
// otherwise the name is made from `unique` and nothing is created. The full
// Windows path goes into `tempFileName` (at least 144 bytes, as the system
// asked). Returns the number used, or 0 when no file could be made
// (FaultPoint::FileOpen, or a path of 144 bytes or more).
UINT GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);

// The size of the buffer GetTempFileName fills.
constexpr std::size_t kTempFileNameSize = 144;
