// File-name records, as the library-file manager keeps them: the fully
// qualified path of a name, its name part and extension, and a pool buffer
// that may be attached to it. Names can come from pages and reports, so
// every field keeps its bound: a name that does not fit is refused, never
// cut into another file's name. Also the tests for program and module files.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

constexpr std::size_t SH_FILE_PATH_SIZE = 260;       // at most 259 characters
constexpr std::size_t SH_FILE_NAME_PART_SIZE = 255;  // at most 254 characters
constexpr std::size_t SH_FILE_EXT_SIZE = 4;          // at most 3 characters

struct FileNameRecord {
  PoolHeap* heap;
  uint32_t tag;
  char fullPath[SH_FILE_PATH_SIZE];
  char namePart[SH_FILE_NAME_PART_SIZE];  // the file name with its extension
  char extension[SH_FILE_EXT_SIZE];       // without the dot
  void* buffer;                           // attached pool copy, null when none
  uint16_t created;                       // 1 from creation on
  char separator;                         // '\'
  uint16_t nameSet;                       // 1 once a name has been given
};

// TRUE when the text from the last '.' of `name` is ".exe" (exact case).
BOOL shIsExeFile(const char* name);

// TRUE when the text from the last '.' of `name` is ".ocx", ".dll" or ".exe"
// (exact case).
BOOL shIsModuleFile(const char* name);

// A zeroed record from `heap` under `tag`. An empty (or null) name leaves it
// empty; otherwise the full path is the fully qualified name of an existing
// file, else the name as given, and the name part and extension are taken
// from it (an extension of four or more characters is not kept). Returns 0
// when the name is longer than 259 characters, or for a null heap.
FileNameRecord* shFileNameCreate(PoolHeap* heap, uint32_t tag, const char* name);

// Replaces the extension of a record with a name (or appends "." and it when
// there is none) in the full path, the name part and the extension field.
// FALSE, with the record unchanged, for a null record or extension, a record
// without a name, an extension longer than 3 characters, or a result that
// would not fit the path or the name part.
BOOL shFileNameSetExt(FileNameRecord* record, const char* extension);

// Cuts the full path and the name part at the dot of their extension and
// empties the extension field. FALSE for a null record.
BOOL shFileNameStripExt(FileNameRecord* record);

// Frees the attached buffer and attaches a pool copy of `size` bytes of
// `data` (the record's heap and tag). FALSE for a null record or data.
BOOL shFileNameAttach(FileNameRecord* record, const void* data, uint32_t size);

// The attached buffer and its pool size; 0 for a null record or no buffer.
void* shFileNameBuffer(const FileNameRecord* record);
uint32_t shFileNameBufferSize(const FileNameRecord* record);

// Always 0.
int shFileNameNoop(FileNameRecord* record, uint16_t flags);

// Frees the attached buffer and the record. Returns 1.
int shFileNameFree(FileNameRecord* record);
