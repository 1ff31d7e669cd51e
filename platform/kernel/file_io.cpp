// The file functions over POSIX descriptors: path mapping and search, DOS
// error codes, the table of handles opened here, and temporary files.
#include "platform/kernel/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/windows_path.h"

namespace {

// DOS error codes reported in OFSTRUCT.nErrCode.
constexpr WORD kFileNotFound = 2;
constexpr WORD kPathNotFound = 3;
constexpr WORD kTooManyOpenFiles = 4;
constexpr WORD kAccessDenied = 5;
constexpr WORD kGeneralFailure = 31;

// Holds the descriptors that openRegularFile handed out and _lclose has not yet taken back.
// Reading, writing, seeking and closing refuse any other number, so a stray value cannot reach a
// descriptor that belongs to the rest of the process.
std::set<HFILE>& openHandles() {
  static std::set<HFILE> handles;
  return handles;
}

bool isOpenHere(HFILE file) { return openHandles().count(file) != 0; }

bool exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

// The DOS code for a failure with `error` on the native file `path`: a
// missing file is "not found" when its directory exists, "path not found" else.
WORD dosErrorFor(int error, const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  switch (error) {
    // An empty directory means a bare name, which lies in the current directory, so only the file
    // itself can be missing.
    case ENOENT: return directory.empty() || exists(directory) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kGeneralFailure;
  }
}

int accessFlags(UINT mode) {
  // Only the low two bits choose the access; other style bits are ignored here, and the value 3
  // falls to read-only.
  switch (mode & 0x3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

// Opens a regular file (never a directory) and records the handle. Sets errno
// and returns HFILE_ERROR on failure.
HFILE openRegularFile(const std::string& path, int flags, mode_t permissions = 0666) {
  int descriptor = open(path.c_str(), flags | O_CLOEXEC, permissions);
  if (descriptor < 0) return HFILE_ERROR;
  struct stat status;
  // Checking the open descriptor rather than the path ensures the file tested is the one opened.
  // errno is set after close, which could change it, and dosErrorFor turns EISDIR into access
  // denied.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    errno = EISDIR;
    return HFILE_ERROR;
  }
  openHandles().insert(descriptor);
  return descriptor;
}

std::string programDirectory() {
  char file[4096];
  if (GetModuleFileName(programModule(), file, sizeof file) == 0) return "";
  return std::filesystem::path(nativePath(file)).parent_path().string();
}

// The native file a name given to OpenFile stands for. A bare name missing
// from the current directory is looked for where the system looked next.
std::string locate(const std::string& fileName, bool search) {
  std::string path = nativePath(fileName);
  // When nothing is found anywhere, the current-directory path is returned, so the later error
  // refers to the name as the caller gave it. The settings directory is tried before the
  // program's.
  if (!search || hasDirectoryPart(fileName) || exists(path)) return path;
  for (const std::string& directory : {settingsDirectory(), programDirectory()}) {
    std::string candidate = pathInDirectory(directory, fileName);
    if (exists(candidate)) return candidate;
  }
  return path;
}

HFILE failOpen(OFSTRUCT& record, WORD error) {
  record.nErrCode = error;
  record.szPathName[0] = '\0';
  return HFILE_ERROR;
}

std::string temporaryDirectory() {
  std::string directory = settingsPath("temp");
  // EEXIST also arises when a plain file has that name, hence the stat before the directory is
  // accepted. Any other outcome falls back to TMPDIR, then /tmp.
  if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat status;
    if (stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return directory;
  }
  const char* fromEnvironment = std::getenv("TMPDIR");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : "/tmp";
}

std::string temporaryName(const std::string& directory, const char* prefix, UINT number) {
  char digits[8];
  // Four hex digits with leading zeros: number 26 with prefix "ab" gives "ab001A.TMP".
  std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
  return directory + "/" + (prefix ? prefix : "") + digits + ".TMP";
}

// Creates the file `path` only if it does not exist yet.
bool createNew(const std::string& path) {
  // O_EXCL makes the test and the creation one step, so two processes cannot both claim a name. On
  // failure errno is left for GetTempFileName to examine.
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

}  // namespace

// Only a plain open or create returns a handle to be closed with _lclose. Parsing gives 0,
// deleting and existence tests give 1, and failures go through failOpen, which leaves the path
// empty and the DOS code in the record.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* openRecord, UINT style) {
  if (!openRecord) return HFILE_ERROR;
  OFSTRUCT& record = *openRecord;
  std::memset(&record, 0, sizeof record);
  record.cBytes = sizeof record;
  record.fFixedDisk = 1;
  if (!fileName || !*fileName) return failOpen(record, kFileNotFound);

  // A new file belongs exactly where the name says; searching could instead truncate a file of the
  // same name in the settings or program directory.
  bool search = !(style & (OF_CREATE | OF_PARSE));
  std::string path = locate(fileName, search);
  std::string qualified = windowsFullPath(path);
  // Tested before anything is deleted, created or truncated, so a name too long to report leaves
  // the disk untouched. Equality fails too, as the NUL needs a byte.
  if (qualified.size() >= sizeof record.szPathName) return failOpen(record, kPathNotFound);

  HFILE result = HFILE_ERROR;
  if (style & OF_PARSE) {
    result = 0;
  } else if (style & OF_DELETE) {
    if (unlink(path.c_str()) != 0) return failOpen(record, dosErrorFor(errno, path));
    result = 1;
  } else {
    if (faultShouldFail(FaultPoint::FileOpen)) return failOpen(record, kAccessDenied);
    int flags = accessFlags(style);
    // A created file must be writable to be of use, and POSIX leaves O_TRUNC with O_RDONLY
    // undefined, so read-only access is raised to read and write.
    if (style & OF_CREATE) flags = (flags == O_RDONLY ? O_RDWR : flags) | O_CREAT | O_TRUNC;
    result = openRegularFile(path, flags);
    if (result == HFILE_ERROR) return failOpen(record, dosErrorFor(errno, path));
    // The test really opens the file, so it also fails for one that exists but cannot be opened in
    // the requested mode.
    if (style & OF_EXIST) {
      _lclose(result);
      result = 1;
    }
  }
  lstrcpyn(record.szPathName, qualified.c_str(), sizeof record.szPathName);
  return result;
}

HFILE _lopen(LPCSTR path, int mode) {
  if (!path || faultShouldFail(FaultPoint::FileOpen)) return HFILE_ERROR;
  return openRegularFile(nativePath(path), accessFlags(static_cast<UINT>(mode)));
}

HFILE _lcreat(LPCSTR path, int attribute) {
  if (!path || faultShouldFail(FaultPoint::FileOpen)) return HFILE_ERROR;
  // Bit 0 of the attribute asks for a read-only file. The permissions apply only to a newly
  // created file, and the handle returned here can still write to it.
  return openRegularFile(nativePath(path), O_RDWR | O_CREAT | O_TRUNC, (attribute & 1) ? 0444 : 0666);
}

// Loops because read may return less than asked for. A result below `count` means the end of the
// file was reached; an error discards the partial count.
long _hread(HFILE file, void* buffer, long count) {
  if (!isOpenHere(file) || count < 0) return HFILE_ERROR;
  auto* bytes = static_cast<char*>(buffer);
  long total = 0;
  while (total < count) {
    ssize_t got = read(file, bytes + total, static_cast<std::size_t>(count - total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return HFILE_ERROR;
    if (got == 0) break;
    total += got;
  }
  return total;
}

long _hwrite(HFILE file, const void* buffer, long count) {
  if (!isOpenHere(file) || count < 0) return HFILE_ERROR;
  if (faultShouldFail(FaultPoint::FileWrite)) return 0;
  // A write of no bytes sets the file's length to the current position: at position 100, a file of
  // 300 bytes is cut to 100.
  if (count == 0) {
    off_t position = lseek(file, 0, SEEK_CUR);
    return position >= 0 && ftruncate(file, position) == 0 ? 0 : HFILE_ERROR;
  }
  const auto* bytes = static_cast<const char*>(buffer);
  long total = 0;
  while (total < count) {
    ssize_t put = write(file, bytes + total, static_cast<std::size_t>(count - total));
    if (put < 0 && errno == EINTR) continue;
    // Bytes already written take precedence over the error: if 600 of 1000 bytes went out before
    // the failure, the result is 600.
    if (put < 0) return (total > 0 || errno == ENOSPC) ? total : HFILE_ERROR;  // a full disk is a short write
    total += put;
  }
  return total;
}

// A failure arrives as HFILE_ERROR converted to UINT, so callers must test for that before using
// the result as a count.
UINT _lread(HFILE file, void* buffer, UINT count) {
  return static_cast<UINT>(_hread(file, buffer, static_cast<long>(count)));
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  return static_cast<UINT>(_hwrite(file, buffer, static_cast<long>(count)));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (!isOpenHere(file) || origin < 0 || origin > 2) return HFILE_ERROR;
  off_t position = lseek(file, offset, kOrigins[origin]);
  // Larger positions do not fit the signed 32-bit result.
  if (position < 0 || position > 0x7FFFFFFF) return HFILE_ERROR;
  return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
  if (!isOpenHere(file)) return HFILE_ERROR;
  // The handle is forgotten even if close reports an error, since the system may give the same
  // number to another file.
  openHandles().erase(file);
  return close(file) == 0 ? 0 : HFILE_ERROR;
}

int removeFile(LPCSTR path) {
  if (!path) return -1;
  return unlink(nativePath(path).c_str()) == 0 ? 0 : -1;
}

// A nonzero `unique` only forms a name, without creating or checking for a file. With 0, a number
// is chosen and its empty file is left on disk to reserve the name. The first argument is ignored.
UINT GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!tempFileName) return 0;
  std::string directory = temporaryDirectory();
  UINT number = unique & 0xFFFF;
  bool create = number == 0;
  if (create) {
    if (faultShouldFail(FaultPoint::FileOpen)) return 0;
    UINT start = GetTickCount() & 0xFFFF;
    // 0 is never used as a number, because returning it means failure.
    if (start == 0) start = 1;
    number = start;
    while (!createNew(temporaryName(directory, prefix, number))) {
      // Only a name already taken is worth another try; a missing or unwritable directory would
      // fail for every number.
      if (errno != EEXIST) return 0;
      number = number == 0xFFFF ? 1 : number + 1;
      // Numbers run from `start` through 0xFFFF, on to 1 and back to `start`, so the search ends
      // after 65535 names.
      if (number == start) return 0;
    }
  }
  std::string name = temporaryName(directory, prefix, number);
  std::string qualified = windowsFullPath(name);
  if (qualified.size() >= kTempFileNameSize) {
    // Removes the file just created, so a failed call leaves nothing behind.
    if (create) unlink(name.c_str());
    return 0;
  }
  lstrcpy(tempFileName, qualified.c_str());
  return number;
}
