// File-name records and the program and module file tests.
#include "runtime/files/file_name.h"

#include <cstring>
#include <string>

#include "platform/kernel/file_io.h"

namespace {

// The text from the last '.', or an empty text without one.
std::string lastDotText(const char* name) {
  // Directories are not considered: "c:\tools.exe\readme" yields ".exe\readme", which matches none
  // of the extensions tested below.
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  return dot ? dot : "";
}

// The offset of the dot that starts the extension of `path`: the last '.'
// after the last `separator` (anywhere when there is no separator), or npos.
std::size_t extensionDot(const std::string& path, char separator) {
  std::size_t dot = path.rfind('.');
  std::size_t last = path.rfind(separator);
  // A dot before the last separator belongs to a directory: in "c:\v1.2\readme" the dot is at 5
  // and the separator at 7, so there is no extension.
  if (dot == std::string::npos || (last != std::string::npos && dot < last)) return std::string::npos;
  return dot;
}

std::string withExtension(const std::string& text, std::size_t dot, const char* extension) {
  // "a.txt" with "ini" becomes "a.ini", and "readme" becomes "readme.ini".
  return (dot == std::string::npos ? text : text.substr(0, dot)) + "." + extension;
}

// Copies a text known to fit.
void setField(char* field, const std::string& text) { std::memcpy(field, text.c_str(), text.size() + 1); }

}  // namespace

BOOL shIsExeFile(const char* name) { return lastDotText(name) == ".exe" ? TRUE : FALSE; }

BOOL shIsModuleFile(const char* name) {
  std::string extension = lastDotText(name);
  return extension == ".ocx" || extension == ".dll" || extension == ".exe" ? TRUE : FALSE;
}

FileNameRecord* shFileNameCreate(PoolHeap* heap, uint32_t tag, const char* name) {
  // setField checks no bounds, so an overlong name has to be refused here, before anything is
  // allocated.
  if (!heap || (name && std::strlen(name) >= SH_FILE_PATH_SIZE)) return nullptr;
  auto* record = static_cast<FileNameRecord*>(shPoolAlloc(heap, sizeof(FileNameRecord), tag));
  if (!record) return nullptr;
  // Zeroing gives empty texts, a null buffer and nameSet 0, the state in which a record without a
  // name is returned.
  std::memset(record, 0, sizeof *record);
  record->heap = heap;
  record->tag = tag;
  record->created = 1;
  record->separator = '\\';
  if (!name || !*name) return record;

  OFSTRUCT found;
  std::string path = OpenFile(name, &found, OF_EXIST) != HFILE_ERROR ? found.szPathName : name;
  setField(record->fullPath, path);
  std::size_t lastSeparator = path.rfind(record->separator);
  std::size_t dot = extensionDot(path, record->separator);
  // The extension is kept only for a path with a separator, so a bare "notes.txt" that was not
  // found leaves the field empty. A longer one such as "html" is left out whole rather than cut to
  // three characters, while the path and the name part still carry it.
  if (lastSeparator != std::string::npos && dot != std::string::npos && path.size() - dot - 1 < SH_FILE_EXT_SIZE)
    setField(record->extension, path.substr(dot + 1));
  // The name also starts after a colon or a slash, so "c:notes.txt" gives "notes.txt".
  std::size_t nameStart = path.find_last_of(std::string(1, record->separator) + ":/");
  std::string namePart = path.substr(nameStart == std::string::npos ? 0 : nameStart + 1);
  setField(record->namePart, namePart.substr(0, SH_FILE_NAME_PART_SIZE - 1));
  record->nameSet = 1;
  return record;
}

BOOL shFileNameSetExt(FileNameRecord* record, const char* extension) {
  if (!record || !extension || !record->nameSet || std::strlen(extension) >= SH_FILE_EXT_SIZE) return FALSE;
  std::string path = record->fullPath;
  std::string namePart = record->namePart;
  // Both results are built and measured before any field changes, which keeps the record intact on
  // refusal.
  std::string newPath = withExtension(path, extensionDot(path, record->separator), extension);
  // The name part was cut after the last separator, so a plain search for the last dot is enough
  // here.
  std::string newName = withExtension(namePart, namePart.rfind('.'), extension);
  // The sizes leave room for the NUL: a 256-character path without an extension plus ".ini" makes
  // 260 and is refused.
  if (newPath.size() >= SH_FILE_PATH_SIZE || newName.size() >= SH_FILE_NAME_PART_SIZE) return FALSE;
  setField(record->fullPath, newPath);
  setField(record->namePart, newName);
  setField(record->extension, extension);
  return TRUE;
}

BOOL shFileNameStripExt(FileNameRecord* record) {
  if (!record) return FALSE;
  std::size_t dot = extensionDot(record->fullPath, record->separator);
  if (dot != std::string::npos) record->fullPath[dot] = '\0';
  // Only the last dot counts, so "archive.tar.gz" becomes "archive.tar". nameSet stays, and
  // shFileNameSetExt can add a new extension afterwards.
  if (char* nameDot = std::strrchr(record->namePart, '.')) *nameDot = '\0';
  record->extension[0] = '\0';
  return TRUE;
}

BOOL shFileNameAttach(FileNameRecord* record, const void* data, uint32_t size) {
  if (!record || !data) return FALSE;
  void* copy = shPoolAlloc(record->heap, size, record->tag);
  if (!copy) return FALSE;
  // The copy is complete before the old buffer is freed, so `data` may point into that buffer, and
  // a failed allocation leaves the old attachment in place.
  std::memcpy(copy, data, size);
  shPoolFree(record->heap, record->buffer);
  record->buffer = copy;
  return TRUE;
}

// The record keeps ownership; the pointer is good only until the next shFileNameAttach or
// shFileNameFree.
void* shFileNameBuffer(const FileNameRecord* record) { return record ? record->buffer : nullptr; }

uint32_t shFileNameBufferSize(const FileNameRecord* record) {
  if (!record || !record->buffer) return 0;
  // The record stores no size of its own, so the pool is asked.
  return shPoolPieceSize(record->heap, record->buffer);
}

int shFileNameNoop(FileNameRecord*, uint16_t) { return 0; }

int shFileNameFree(FileNameRecord* record) {
  if (!record) return 1;
  // The buffer goes first, since its pointer and heap are read from the record.
  shPoolFree(record->heap, record->buffer);
  shPoolFree(record->heap, record);
  return 1;
}
