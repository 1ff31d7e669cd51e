// Splitting and joining Windows paths into caller buffers.
#include "runtime/files/path_helpers.h"

#include <cstring>
#include <string>

#include "runtime/text/text_helpers.h"

namespace {

bool startsWithDrive(const std::string& path) {
  // The length is tested first, so both characters exist before they are looked at. Only the ASCII
  // letters count as drives.
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

int copyResult(const std::string& result, char* buffer, int size) {
  // The size has to cover the NUL: "c:\a" needs 5 and returns 4. On -1 the buffer is left
  // untouched.
  if (!buffer || size < 0 || result.size() + 1 > static_cast<std::size_t>(size)) return -1;
  std::memcpy(buffer, result.c_str(), result.size() + 1);
  return static_cast<int>(result.size());
}

std::string directoryPart(const std::string& path) {
  std::size_t last = path.rfind('\\');
  // Without a backslash only a drive can name a directory: "c:b.txt" gives "c:" and "b.txt" gives
  // an empty text.
  if (last == std::string::npos) return startsWithDrive(path) ? path.substr(0, 2) : "";
  // A root keeps its backslash, because "c:" alone means the current directory of that drive. So
  // "c:\b.txt" gives "c:\", but "c:\a\b.txt" gives "c:\a".
  bool root = last == 0 || (last == 2 && startsWithDrive(path));
  return path.substr(0, root ? last + 1 : last);
}

std::string filePart(const std::string& path) {
  std::size_t last = path.rfind('\\');
  if (last != std::string::npos) return path.substr(last + 1);
  return startsWithDrive(path) ? path.substr(2) : path;
}

std::string joined(const std::string& directory, const std::string& name) {
  // An empty directory adds no backslash, which would otherwise turn a relative name into one at
  // the root.
  if (directory.empty() || directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

}  // namespace

int shPathDir(const char* path, char* buffer, int size) { return copyResult(directoryPart(path ? path : ""), buffer, size); }

int shPathFile(const char* path, char* buffer, int size) { return copyResult(filePart(path ? path : ""), buffer, size); }

int shPathCopy(const char* path, char* buffer, int size) { return copyResult(path ? path : "", buffer, size); }

int shPathJoin(const char* directory, const char* name, char* buffer, int size) {
  // The joined text is complete before it is copied, so the buffer may be one of the inputs.
  return copyResult(joined(directory ? directory : "", name ? name : ""), buffer, size);
}

ShList* shSplitMultiSelect(PoolHeap* heap, uint32_t tag, const char* selection) {
  if (!heap || !selection) return nullptr;
  ShList* list = shListCreate(heap, tag);
  if (!list) return nullptr;
  // Looks beyond the first NUL, so even a single path must end in two NULs, the form
  // shOpenFileDialog returns for multiple selections.
  const char* name = selection + std::strlen(selection) + 1;
  if (!*name) {
    shListAppend(list, shStrDup(heap, selection, tag));
    return list;
  }
  // "c:\docs", "a.txt" and "b.txt" in the selection become "c:\docs\a.txt" and "c:\docs\b.txt";
  // the empty name after the last one ends the loop.
  for (; *name; name += std::strlen(name) + 1) shListAppend(list, shStrDup(heap, joined(selection, name).c_str(), tag));
  return list;
}
