// Reading a file whole and replacing one through a temporary sibling.
#include "platform/ole/whole_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/kernel/file_io.h"
#include "platform/kernel/windows_path.h"

// Loads a file in one go, and saves by writing a sibling file and renaming it over the target.
// This function names the sibling from the process id and a counter that moves on with each try:
// id 0x1234 and count 5 give ".~12340005". The replace step needs the name free and in the same
// directory, so that the rename stays within one file system.
std::string wholeFileSiblingName(const std::string& native) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%x%04x", static_cast<unsigned>(getpid()) & 0xFFFF, counter++ & 0xFFFF);
    std::string candidate = native + suffix;
    if (access(candidate.c_str(), F_OK) != 0) return candidate;
  }
  return "";
}

HRESULT wholeFileRead(const char* path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return STG_E_FILENOTFOUND;
  HRESULT result = S_OK;
  const LONG size = _llseek(file, 0, 2);
  if (size < 0 || _llseek(file, 0, 0) != 0) {
    result = STG_E_READFAULT;
  } else {
    bytes->resize(static_cast<std::size_t>(size));
    if (size > 0 && _hread(file, bytes->data(), size) != size) result = STG_E_READFAULT;
  }
  _lclose(file);
  if (FAILED(result)) bytes->clear();
  return result;
}

HRESULT wholeFileReplace(const char* path, const uint8_t* bytes, std::size_t size) {
  const std::string target = nativePath(path);
  const std::string temporary = wholeFileSiblingName(target);
  if (temporary.empty()) return STG_E_ACCESSDENIED;
  HFILE file = _lcreat(windowsFullPath(temporary).c_str(), 0);
  if (file == HFILE_ERROR) return STG_E_ACCESSDENIED;
  HRESULT result = S_OK;
  std::size_t done = 0;
  while (done < size && SUCCEEDED(result)) {
    // Large buffers go out in pieces of at most 1 GiB, so 2.5 GiB takes three writes and each
    // length fits a long.
    const long piece = static_cast<long>(std::min<std::size_t>(size - done, 1u << 30));
    const long written = _hwrite(file, bytes + done, piece);
    if (written == HFILE_ERROR)
      result = STG_E_WRITEFAULT;
    else if (written < piece)
      result = STG_E_MEDIUMFULL;
    else
      done += static_cast<std::size_t>(written);
  }
  // Closing can report a late write error, so it is checked before the rename makes the new
  // content visible.
  if (_lclose(file) != 0 && SUCCEEDED(result)) result = STG_E_WRITEFAULT;
  if (SUCCEEDED(result) && std::rename(temporary.c_str(), target.c_str()) != 0) result = STG_E_ACCESSDENIED;
  if (FAILED(result)) std::remove(temporary.c_str());
  return result;
}
