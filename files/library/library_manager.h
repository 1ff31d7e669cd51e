// The library manager: what the rest of the system calls to use library
// files. Open a library by name (also one appended to a program file), open
// one named entry for reading or writing, read or write its bytes, ask for
// directory data, and close again. Result codes are the LM_ERR_* values of
// library_file.h (0 = success). At start-up, lmInstallEntryReader() lets the
// picture and cursor readers take their bytes from library entries.
#pragma once

#include <cstdint>
#include <vector>

#include "files/library/library_file.h"
#include "files/owner_context.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

struct HashTable;

constexpr int LM_READ = 1;
constexpr int LM_READ_WRITE = 2;
constexpr int LM_WRITE_ENTRIES = 3;
constexpr int LM_ENTRY_READ = 1;
constexpr int LM_ENTRY_WRITE = 3;

struct LmEntryInfo {
  uint32_t time;
  uint32_t length;  // content bytes, without the comment
  const char* name;
};
struct LmEntryInfoWithComment {
  char comment[256];
  uint32_t time;
  uint32_t length;
  const char* name;
};
struct LmLibraryInfo {
  uint32_t attachedLength;
  uint32_t created;
  const char* comment;
};

// Opens library file `name` (as given: case is kept) for `mode` 1, 2 or 3
// with a write cache of `cacheSize` bytes (0: 16,384; 1 to 511 refused;
// above 64,000 cut). With `retry`, a read-write open of an existing file
// that fails is tried once more after more than four seconds of the
// platform clock. Null when it cannot be opened or is not a library.
LibraryFile* gfOpenLibrary(PoolHeap* heap, const char* name, int mode, uint32_t cacheSize, bool retry);
// gfOpenLibrary with the name made a full path, and the retry.
LibraryFile* lmOpenLibraryFile(PoolHeap* heap, const char* name, int mode, uint32_t cacheSize);
// The library through `owner`'s cache of open libraries (keyed by the
// lower-cased name), re-reading its header area so that changes on disk
// are seen. Without a cache it is opened for reading. Libraries named by
// outside content open only where the untrusted-content policy allows.
LibraryFile* lmOpenCachedLibrary(OwnerContext* owner, PoolHeap* heap, const char* name);
// A library named by outside content, opened through lmOpenCachedLibrary:
// in the cache's heap when `owner` keeps a cache, else in a heap of its own.
struct LmContentLibrary {
  LibraryFile* lib;  // null when it cannot be opened or is not allowed
  PoolHeap* ownHeap;
};
LmContentLibrary lmOpenContentLibrary(OwnerContext* owner, const char* name);
// Closes what lmOpenContentLibrary opened (a cached library stays open).
void lmReleaseContentLibrary(LmContentLibrary* library);
// Reads entry `name` of `lib` whole into `bytes` and closes it again: 0, or
// the error of opening or reading it (LM_ERR_NOT_FOUND when there is none,
// LM_ERR_INVALID when it holds fewer bytes than it claims or more than
// `largest`).
int lmReadWholeEntry(LibraryFile* lib, const char* name, uint32_t largest, std::vector<uint8_t>& bytes);
// Gives `owner` a cache of open libraries in `heap`; false when it cannot.
bool lmStartLibraryCache(OwnerContext* owner, PoolHeap* heap);
// Closes a cache's libraries and removes the cache.
void lmFreeLibraryCache(OwnerContext* owner);
// Makes file `name` a new empty library with `comment` (null: none).
int lmCreateLibrary(const char* name, const char* comment);
int lmCloseLibrary(LibraryFile* lib);

int lmOpenEntry(LibraryFile* lib, const char* name, int mode, const char* comment);
long lmReadEntry(LibraryFile* lib, void* buffer, uint32_t count);
long lmWriteEntry(LibraryFile* lib, const void* bytes, uint32_t count);
int lmCloseEntry(LibraryFile* lib);
int lmEntryInfo(LibraryFile* lib, const char* name, LmEntryInfo* info);
int lmEntryInfoWithComment(LibraryFile* lib, const char* name, LmEntryInfoWithComment* info);
int lmEntryExists(LibraryFile* lib, const char* name);
int lmDeleteLibraryEntry(LibraryFile* lib, const char* name);
int lmRenameLibraryEntry(LibraryFile* lib, const char* oldName, const char* newName);
// Always 0: no library is found by entry name alone.
int lmFindInLibraries(OwnerContext* owner, PoolHeap* heap, const char* entryName);

// Calls `callback` for every entry whose name `pattern` finds.
int lmListEntries(LibraryFile* lib, const char* pattern, LmListCallback callback, void* data);
int lmListEntriesWithComments(LibraryFile* lib, const char* pattern, LmListCallback callback, void* data);
// A listing callback that appends a heap copy of each name to ShList `data`.
void lmCollectEntryName(const LmListRecord* record, void* data);
int lmLibraryInfo(LibraryFile* lib, LmLibraryInfo* info);

// The attached list: text 1, text 3 (at most 511 characters each) and the
// code of the record for `text2`; -20, -22 ("r") or 0 when there is none.
int lmLookupAttached(LibraryFile* lib, const char* text2, char* text1, char* code, char* text3);
int lmAppendAttached(LibraryFile* lib, const char* text1, const char* text2, const char* text3, char code);
int lmAppendAttachedRemoved(LibraryFile* lib, const char* text2);
int lmRemoveAttached(LibraryFile* lib, const char* text2, char* text1);

// Entry `entry` of library `library` as hex text for source files, in
// `heap`; an empty text when either cannot be opened.
int lmEntryToHexText(const char* library, const char* entry, PoolHeap* heap, char** text);
// The last occurrence of `pattern` in [start, start + size), or null.
const void* lmFindLastBytes(const void* start, uint32_t size, const void* pattern, uint32_t length);

// Installs the library-entry reader of the picture and cursor readers.
void lmInstallEntryReader();
