// The library manager over the block layer: opening (with the trailer of a
// library appended to a program file), the owner context's cache, entries
// opened for reading or writing, information, listing and the attached list.
#include "files/library/library_manager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/file_io.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/containers/hash_table.h"
#include "runtime/files/file_name.h"
#include "runtime/images/library_entries.h"
#include "runtime/text/regex.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr uint32_t RETRY_WAIT_MS = 4000;

// Takes entry names, list patterns and cache keys before they are searched or compared, which
// makes those lookups ignore case. The cast to unsigned char is needed because tolower is
// undefined for negative values, and a plain char above 127 may be negative. The text must not be
// null.
std::string lowerCase(const char* text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The size test has to come first: the sizes are unsigned, so a one-letter name minus a
// four-character tail would wrap to a huge start position.
bool endsWith(const std::string& text, const char* tail) {
  std::size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Waits until more than four seconds have passed on the platform clock; a
// fixed clock is moved on instead of waited for.
void waitBeforeRetry() {
  // The unsigned difference from this start stays right even when the tick counter wraps to zero
  // during the wait.
  DWORD start = GetTickCount();
  // The extra millisecond matters: the loop goes on while the difference is 4000 or less, so 4001
  // ends it at once.
  if (clockIsFixed()) clockAdvance(RETRY_WAIT_MS + 1);
  while (GetTickCount() - start <= RETRY_WAIT_MS) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// OF_EXIST opens the file and closes it again, so there is no handle to release here. The answer
// separates a file that is present but cannot be opened now, which is worth a retry, from one that
// is absent.
bool fileExists(const char* name) {
  OFSTRUCT record{};
  return OpenFile(name, &record, OF_EXIST) != HFILE_ERROR;
}

// Frees memory only; the caller closes the file first. The cache goes before the handle because
// the handle holds the pointers to both the heap and the cache. The cache is null when opening
// failed before it was allocated.
void freeHandle(LibraryFile* lib) {
  if (lib->cache) shPoolFree(lib->heap, lib->cache);
  shPoolFree(lib->heap, lib);
}

// Compares the four version characters at offset 18. The listed versions use nodes of 3,072 bytes;
// with any other text the library is read with nodes of 1,024 bytes.
bool isVersion3072(const uint8_t* header) {
  static const char* const versions[] = {"0200", "0300", "0301", "0400", "0500", "0600"};
  for (const char* version : versions)
    if (std::memcmp(header + 18, version, 4) == 0) return true;
  return false;
}

// Reads the header area at the base and sets the node geometry; false when
// the file is not a library. The root node is checked like every other.
bool readHeaderArea(LibraryFile* lib) {
  // Small-node libraries fill only the first 2,048 bytes of the area, so clearing it keeps bytes
  // of an earlier read out of the rest.
  std::memset(lib->header, 0, LM_HEADER_AREA);
  // 2,048 bytes cover the header at 0, the first free-space block at 512 and a 1,024-byte root at
  // 1,024. The second half is needed only for a large root.
  if (lmReadAt(lib, lib->base, lib->header, 2048) != 2048) return false;
  if (std::memcmp(lib->header, "HDR*", 4) != 0 || std::memcmp(lib->header + 4, "Zanthor\0", 8) != 0 ||
      std::memcmp(lib->header + LM_BLOCK, "FRE*", 4) != 0)
    return false;
  if (isVersion3072(lib->header)) {
    if (lmReadAt(lib, lib->base + 2048, lib->header + 2048, 2048) != 2048) return false;
    lib->nodeSize = 3072;
  } else {
    lib->nodeSize = 1024;
  }
  // The 32 bytes are the node's own fields before its first entry: an empty node has 3,040 or 992
  // bytes free.
  lib->emptyRoom = lib->nodeSize - 32;
  lib->dataStart = LM_ROOT_AT + lib->nodeSize;
  long length = lmFileLength(lib);
  // This test also keeps the unsigned subtraction below from wrapping when the file ends before
  // the base.
  if (length < 0 || static_cast<uint32_t>(length) < lib->base + lib->dataStart) return false;
  // Rounds up, so a partial block at the end counts as a block: with base 0, 4,608 bytes give 9
  // and 4,700 give 10.
  lib->endBlock = (static_cast<uint32_t>(length) - lib->base + LM_BLOCK - 1) / LM_BLOCK;
  // Offset 0 marks a buffer as empty. A cached handle comes through here again, and without this
  // reset it would go on using nodes and bitmaps read before the file changed.
  lib->nodeBufferOffset = 0;
  lib->mapBufferOffset = 0;
  lib->mapDirty = lib->firstMapDirty = false;
  lib->allocAtEnd = false;
  lib->node = lmRoot(lib);
  lib->nodeOffset = lmRootOffset(lib);
  return lmCheckNode(lib, lmRoot(lib)) == 0;
}

// The common gate for calls that need a handle with no entry open and a name that is not empty.
// The null test must stay first because the next one reads the handle.
int refuseEntryCall(const LibraryFile* lib, const char* name) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (lib->entryState != 0) return LM_ERR_ENTRY_OPEN;
  if (!name || !*name) return LM_ERR_NO_NAME;
  return 0;
}

// Valid only while the current node is the one that lib->entryPos refers to, that is, after a
// successful search or after loading lib->entryNode. Take the pointer again after a call that may
// have loaded another node.
uint8_t* openEntryRecord(LibraryFile* lib) { return lib->node + lib->entryPos; }

// Reads the comment of the entry at the current node into the handle's
// comment buffer: 0 or an error.
int readComment(LibraryFile* lib, const uint8_t* entry) {
  // The comment is stored as the first bytes of the entry's data chain and is counted in its
  // length: a length of 300 with a 20-byte comment leaves 280 bytes of contents. A comment longer
  // than the total therefore cannot be right.
  uint32_t commentLength = lmGet16(entry + ENT_COMMENT), total = lmGet32(entry + ENT_LENGTH);
  // Clearing comes before the checks, so a refused entry leaves an empty comment and not that of
  // the previous entry. As at most 255 of the 512 bytes are filled, the text always ends in a
  // zero.
  std::memset(lib->comment, 0, sizeof lib->comment);
  if (commentLength > LM_COMMENT_MAX || commentLength > total) return LM_ERR_INVALID;
  if (commentLength == 0) return 0;
  lmStartRead(lib, lmGet32(entry + ENT_FIRST), total);
  long got = lmReadData(lib, lib->comment, commentLength);
  if (got < 0) return static_cast<int>(got);
  return got == static_cast<long>(commentLength) ? 0 : LM_ERR_INVALID;
}

// Turns the search result into a result code: 1 becomes 0, and 0 becomes LM_ERR_NOT_FOUND. After
// success the current node and lib->entryPos name the record, ready for openEntryRecord.
int findName(LibraryFile* lib, const std::string& name) {
  int found = lmFindEntry(lib, name.c_str(), lmRootOffset(lib));
  if (found < 0) return found;
  return found == 1 ? 0 : LM_ERR_NOT_FOUND;
}

// One item of the owner's hash table. The name is a lower-case copy that serves as the key; the
// copy and the item are freed along with the library in lmFreeLibraryCache.
struct CachedLibrary {
  char* name;
  LibraryFile* lib;
};

const void* cachedName(void* item) { return static_cast<CachedLibrary*>(item)->name; }

// Both listing calls end here. The pattern is lower-cased like the entry names and compiled into a
// fixed 1,024-byte buffer; a pattern that fails to compile into it gives LM_ERR_PATTERN and no
// entry is visited.
int walkWith(LibraryFile* lib, const char* pattern, LmListCallback callback, void* data, bool comments) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (lib->entryState != 0) return LM_ERR_ENTRY_OPEN;
  if (!pattern || !callback) return LM_ERR_PATTERN;
  BYTE code[1024];
  if (shRegexCompile(sizeof code, lowerCase(pattern).c_str(), code) != 0) return LM_ERR_PATTERN;
  return lmWalkEntries(lib, code, lmRootOffset(lib), callback, data, comments);
}

}  // namespace

// Returns null on every failure, with the file closed and the memory given back. A cache size of 0
// selects the default, while 1 to 511 is refused because it could not hold one block.
LibraryFile* gfOpenLibrary(PoolHeap* heap, const char* name, int mode, uint32_t cacheSize, bool retry) {
  if (!heap || !name || mode < 1 || mode > 3 || (cacheSize > 0 && cacheSize < LM_BLOCK)) return nullptr;
  if (cacheSize == 0) cacheSize = LM_DEFAULT_CACHE;
  // Limits the size and rounds it down to whole blocks: 1,000 becomes 512 and 70,000 becomes
  // 64,000.
  cacheSize = std::min(cacheSize, LM_LARGEST_CACHE) / LM_BLOCK * LM_BLOCK;
  int access = mode == LM_READ ? OF_READ : OF_READWRITE;
  HFILE file = _lopen(name, access);
  if (file == HFILE_ERROR && mode != LM_READ && retry && fileExists(name)) {
    waitBeforeRetry();
    file = _lopen(name, access);
  }
  if (file == HFILE_ERROR) return nullptr;
  auto* lib = static_cast<LibraryFile*>(shPoolAlloc(heap, sizeof(LibraryFile), 0));
  if (!lib) {
    _lclose(file);
    return nullptr;
  }
  // Zero means no entry open, empty buffers and no cache, which freeHandle relies on if a later
  // step fails. The file field is set separately because its closed mark is -1, not 0.
  std::memset(lib, 0, sizeof *lib);
  lib->heap = heap;
  lib->file = file;
  lib->mode = mode;
  std::string lower = lowerCase(name);
  bool ok = true;
  // Only names with these endings are examined for a trailer; for others the base stays 0 and the
  // header is expected at the start of the file.
  if (endsWith(lower, ".exe") || endsWith(lower, ".dll") || endsWith(lower, ".ocx")) {
    long length = lmFileLength(lib);
    uint8_t trailer[8];
    if (length >= static_cast<long>(LM_BLOCK) &&
        lmReadAt(lib, static_cast<uint32_t>(length) - LM_BLOCK, trailer, 8) == 8 &&
        std::memcmp(trailer, "TRL*", 4) == 0) {
      lib->base = lmGet32(trailer + 4);
      lib->appended = true;
      // The base comes from the file, so it must fall on a block boundary and lie before the
      // trailer. The length test above has already ruled out a wrap in this subtraction.
      ok = lib->base % LM_BLOCK == 0 && lib->base < static_cast<uint32_t>(length) - LM_BLOCK;
    }
  }
  ok = ok && readHeaderArea(lib);
  if (ok && lib->appended && mode != LM_READ) {
    // The trailer is cut off only once the library has proved sound, and is
    // written again at close.
    long length = lmFileLength(lib);
    ok = length >= static_cast<long>(LM_BLOCK) && lmCutFile(lib, static_cast<uint32_t>(length) - LM_BLOCK) == 0;
    // readHeaderArea counted the trailer as part of the library, so the end is worked out again.
    // With a length of 10,240 and a base of 4,096 it goes from block 12 to block 11.
    if (ok) lib->endBlock = (static_cast<uint32_t>(length) - LM_BLOCK - lib->base + LM_BLOCK - 1) / LM_BLOCK;
  }
  if (ok) {
    lib->cacheSize = cacheSize;
    // The block offsets follow the data in the same piece, four bytes for each block: 16,384 bytes
    // of cache need 32 offsets, 16,512 bytes in all.
    lib->cache = static_cast<uint8_t*>(shPoolAlloc(heap, cacheSize + cacheSize / LM_BLOCK * 4, 0));
    ok = lib->cache != nullptr;
  }
  if (!ok) {
    _lclose(file);
    freeHandle(lib);
    return nullptr;
  }
  return lib;
}

// Resolves the name to a full path first and opens with the retry enabled. The name record is
// needed only during the open, so it is freed whether or not that succeeds.
LibraryFile* lmOpenLibraryFile(PoolHeap* heap, const char* name, int mode, uint32_t cacheSize) {
  FileNameRecord* record = shFileNameCreate(heap, 0, name);
  if (!record) return nullptr;
  LibraryFile* lib = gfOpenLibrary(heap, record->fullPath, mode, cacheSize, true);
  shFileNameFree(record);
  return lib;
}

// May be called repeatedly: an existing table is kept and reported as success.
bool lmStartLibraryCache(OwnerContext* owner, PoolHeap* heap) {
  if (!owner || !heap) return false;
  if (!owner->libraryCache) owner->libraryCache = shHashCreate(17, cachedName, 1, 0, heap, 0);
  return owner->libraryCache != nullptr;
}

void lmFreeLibraryCache(OwnerContext* owner) {
  if (!owner || !owner->libraryCache) return;
  for (void* item = shHashFirst(owner->libraryCache); item; item = shHashNext(owner->libraryCache)) {
    auto* cached = static_cast<CachedLibrary*>(item);
    // The heap pointer is saved because closing frees the handle that holds it, while the name and
    // the item still have to be freed.
    PoolHeap* heap = cached->lib->heap;
    // With this flag set, lmCloseLibrary would return early and leave both the file and the handle
    // open.
    cached->lib->keepOpen = false;
    lmCloseLibrary(cached->lib);
    shPoolFree(heap, cached->name);
    shPoolFree(heap, cached);
  }
  shHashDestroy(owner->libraryCache);
  owner->libraryCache = nullptr;
}

// Without a cache the result is an ordinary read-only handle that the caller closes. With one, the
// handle is shared by all who ask for the same name and stays open; keepOpen tells the two apart,
// as lmReleaseContentLibrary shows.
LibraryFile* lmOpenCachedLibrary(OwnerContext* owner, PoolHeap* heap, const char* name) {
  if (!name || !untrustedFileAllowed(name)) return nullptr;
  if (!owner || !owner->libraryCache) return lmOpenLibraryFile(heap, name, LM_READ, 0);
  std::string key = lowerCase(name);
  if (auto* cached = static_cast<CachedLibrary*>(shHashLookup(owner->libraryCache, key.c_str()))) {
    LibraryFile* lib = cached->lib;
    if (lib->file == HFILE_ERROR) {
      FileNameRecord* record = shFileNameCreate(lib->heap, 0, name);
      if (!record) return nullptr;
      lib->file = _lopen(record->fullPath, OF_READ);
      shFileNameFree(record);
      if (lib->file == HFILE_ERROR) return nullptr;
      lib->mode = LM_READ;
    }
    // Another program may have changed the library since it was cached.
    if (!readHeaderArea(lib)) return nullptr;
    // Drops an entry that an earlier user left open. Cached libraries are opened for reading only,
    // so no data is waiting to be written.
    lib->entryState = 0;
    return lib;
  }
  LibraryFile* lib = lmOpenLibraryFile(heap, name, LM_READ, 0);
  if (!lib) return nullptr;
  auto* cached = static_cast<CachedLibrary*>(shPoolAlloc(heap, sizeof(CachedLibrary), 0));
  char* copy = shStrDup(heap, key.c_str(), 0);
  if (cached) {
    cached->name = copy;
    cached->lib = lib;
  }
  // One exit for three failures: no item, no name copy, or a refused insertion. keepOpen is still
  // false at this point, so lmCloseLibrary really closes the file and frees the handle.
  if (!cached || !copy || shHashInsert(owner->libraryCache, cached) == 0) {
    if (cached) shPoolFree(heap, cached);
    if (copy) shPoolFree(heap, copy);
    lmCloseLibrary(lib);
    return nullptr;
  }
  lib->keepOpen = true;
  return lib;
}

// Builds the 4,096-byte header area in memory and writes it in one go. An existing file of that
// name is truncated by _lcreat. The new library is closed again, so the caller opens it
// separately.
int lmCreateLibrary(const char* name, const char* comment) {
  if (!name || !*name) return LM_ERR_NO_NAME;
  HFILE file = _lcreat(name, 0);
  if (file == HFILE_ERROR) return LM_ERR_FILE;
  uint8_t area[LM_HEADER_AREA] = {};
  std::memcpy(area, "HDR*", 4);
  // Seven letters are copied and the cleared area supplies the zero after them, which
  // readHeaderArea compares as the eighth byte.
  std::memcpy(area + 4, "Zanthor", 7);
  // This version is in the list of isVersion3072, so it must agree with the 3,072-byte root set up
  // below.
  std::memcpy(area + 18, "0600", 4);
  lmPut32(area + 22, lmNow());
  // The text starts at 28 and takes at most 255 bytes, so byte 283 stays zero and ends it.
  if (comment) std::memcpy(area + 28, comment, std::min<std::size_t>(std::strlen(comment), LM_COMMENT_MAX));
  std::memcpy(area + LM_BLOCK, "FRE*", 4);
  area[LM_BLOCK + 8] = 0xFF;  // header, free-space block and the root's six blocks
  uint8_t* root = area + LM_ROOT_AT;
  std::memcpy(root, "NOD*", 4);
  lmPut16(root + NODE_FREE, 3072 - 32);
  bool written = _hwrite(file, area, sizeof area) == static_cast<long>(sizeof area);
  // The close is kept apart from the result test so that the file is closed even when the write
  // failed.
  bool closed = _lclose(file) != HFILE_ERROR;
  return written && closed ? 0 : LM_ERR_FILE;
}

// The order matters: an open entry is finished first, since that may write data and free blocks;
// then the file is trimmed; the trailer comes last because gfOpenLibrary looks for it in the final
// 512 bytes. The first error is kept while the later steps are considered.
int lmCloseLibrary(LibraryFile* lib) {
  if (!lib) return LM_ERR_NO_HANDLE;
  int result = 0;
  if (lib->file != HFILE_ERROR) {
    if (lib->entryState != 0) result = lmCloseEntry(lib);
    if (lib->freedBlocks && lib->mode != LM_READ)
      if (int rc = lmTrimFile(lib); rc < 0 && result == 0) result = rc;
    if (lib->mode != LM_READ && lib->appended && result == 0 && !lib->failed) {
      uint8_t trailer[LM_BLOCK] = {};
      std::memcpy(trailer, "TRL*", 4);
      lmPut32(trailer + 4, lib->base);
      long end = lmFileLength(lib);
      if (end < 0 || _hwrite(lib->file, trailer, LM_BLOCK) != static_cast<long>(LM_BLOCK)) result = LM_ERR_FILE;
    }
  }
  if (lib->keepOpen) return result;
  if (lib->file != HFILE_ERROR && _lclose(lib->file) == HFILE_ERROR) return LM_ERR_FILE;
  freeHandle(lib);
  return result;
}

// Reading leaves the handle at the first byte after the comment. Writing replaces the whole entry:
// an existing record is emptied and its chain freed, or a new record is added, and the new chain's
// position and length are filled in by lmCloseEntry.
int lmOpenEntry(LibraryFile* lib, const char* name, int mode, const char* comment) {
  if (int rc = refuseEntryCall(lib, name); rc < 0) return rc;
  if (mode != LM_ENTRY_READ && mode != LM_ENTRY_WRITE) return LM_ERR_MODE;
  if (mode == LM_ENTRY_READ && lib->mode == LM_WRITE_ENTRIES) return LM_ERR_NOT_READING;
  if (mode == LM_ENTRY_WRITE && lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  std::string lower = lowerCase(name);
  lib->allocAtEnd = false;
  int found = lmFindEntry(lib, lower.c_str(), lmRootOffset(lib));
  if (found < 0) return found;
  if (mode == LM_ENTRY_READ) {
    if (found == 0) return LM_ERR_NOT_FOUND;
    const uint8_t* entry = openEntryRecord(lib);
    if (int rc = readComment(lib, entry); rc < 0) return rc;
    uint32_t total = lmGet32(entry + ENT_LENGTH);
    // An entry cannot hold more bytes than the library has blocks for. The product is taken in 64
    // bits because 8,388,608 blocks of 512 would come out as 0 in 32 bits.
    if (total > static_cast<uint64_t>(lib->endBlock) * LM_BLOCK) return LM_ERR_INVALID;
    // Reading starts again from the chain's first block, past the comment.
    lmStartRead(lib, lmGet32(entry + ENT_FIRST), total);
    // readComment has already refused lengths above 255, so the skipped bytes fit the 512-byte
    // buffer.
    if (uint32_t skip = lmGet16(entry + ENT_COMMENT); skip > 0) {
      char discard[LM_BLOCK];
      if (lmReadData(lib, discard, skip) != static_cast<long>(skip)) return LM_ERR_INVALID;
    }
    lib->entryState = 1;
    return 0;
  }
  if (found == 1) {
    uint8_t* entry = openEntryRecord(lib);
    // The old comment must be read before its chain is freed, because it is written again when the
    // caller gives no new one.
    if (int rc = readComment(lib, entry); rc < 0) return rc;
    if (uint32_t first = lmGet32(entry + ENT_FIRST); first != 0)
      if (int rc = lmFreeChain(lib, lmGet32(entry + ENT_LENGTH), first); rc < 0) return rc;
    // Freeing the chain may leave another node current, so the record's node is loaded and the
    // pointer taken again before the record is changed.
    if (int rc = lmLoadNode(lib, lib->entryNode); rc < 0) return rc;
    entry = openEntryRecord(lib);
    lmPut32(entry + ENT_FIRST, 0);
    lmPut32(entry + ENT_LENGTH, 0);
    lmPut16(entry + ENT_COMMENT, 0);
    lmPut32(entry + ENT_TIME, lmNow());
    // The freed chain must not stay named by the record on disk.
    if (int rc = lmWriteNode(lib); rc < 0) return rc;
  } else {
    std::memset(lib->comment, 0, sizeof lib->comment);
    if (int rc = lmAddEntry(lib, lower.c_str()); rc < 0) return rc;
  }
  // A null or empty comment keeps the old one. A comment of spaces only passes this test, is
  // trimmed to nothing and so removes the old one.
  if (comment && *comment) {
    std::string text(comment, std::min<std::size_t>(std::strlen(comment), LM_COMMENT_MAX));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::memset(lib->comment, 0, sizeof lib->comment);
    std::memcpy(lib->comment, text.data(), text.size());
  }
  // The comment is written through the same chain as the contents and before them, which is where
  // readComment expects it.
  lmStartChain(lib);
  lib->entryState = 3;
  uint32_t commentLength = static_cast<uint32_t>(std::strlen(lib->comment));
  if (commentLength > 0)
    if (int rc = lmWriteData(lib, lib->comment, commentLength); rc < 0) return rc;
  if (int rc = lmLoadNode(lib, lib->entryNode); rc < 0) return rc;
  // Changes the node in memory only; lmCloseEntry writes it out together with the chain's first
  // block and length.
  lmPut16(openEntryRecord(lib) + ENT_COMMENT, commentLength);
  return 0;
}

long lmReadEntry(LibraryFile* lib, void* buffer, uint32_t count) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (!buffer) return LM_ERR_NO_BUFFER;
  if (count == 0) return LM_ERR_ZERO_COUNT;
  if (lib->entryState == 0) return LM_ERR_NOT_OPEN;
  if (lib->entryState != 1) return LM_ERR_NOT_READING;
  return lmReadData(lib, buffer, count);
}

long lmWriteEntry(LibraryFile* lib, const void* bytes, uint32_t count) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (!bytes) return LM_ERR_NO_BUFFER;
  if (count == 0) return LM_ERR_ZERO_COUNT;
  if (lib->entryState == 0) return LM_ERR_NOT_OPEN;
  if (lib->entryState != 3) return LM_ERR_NOT_WRITING;
  if (int rc = lmWriteData(lib, bytes, count); rc < 0) {
    // Remembered until the library is closed, where it keeps the trailer from being written.
    lib->failed = true;
    return rc;
  }
  return count;
}

// The record is written only after the data and the bitmap have both succeeded, so a failed write
// never makes it name an incomplete chain. The first three steps run even if an earlier one fails,
// and the first error is returned. Trimming waits until the record is on disk.
int lmCloseEntry(LibraryFile* lib) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (lib->entryState == 0) return LM_ERR_NOT_OPEN;
  int result = 0;
  if (lib->entryState == 3) {
    result = lmFlushCache(lib);
    if (int rc = lmWriteBitmap(lib); rc < 0 && result == 0) result = rc;
    if (int rc = lmLoadNode(lib, lib->entryNode); rc < 0 && result == 0) result = rc;
    if (result == 0) {
      uint8_t* entry = openEntryRecord(lib);
      lmPut32(entry + ENT_FIRST, lib->chainFirst);
      lmPut32(entry + ENT_LENGTH, lib->chainLength);
      lmPut32(entry + ENT_TIME, lmNow());
      result = lmWriteNode(lib);
    }
    if (result == 0 && lib->freedBlocks) result = lmTrimFile(lib);
    if (result < 0) lib->failed = true;
  }
  // Cleared whatever the result, so the handle accepts other calls after a failed close.
  lib->entryState = 0;
  lmStartRead(lib, 0, 0);
  return result;
}

// While an entry is open only that entry can be asked about; another name gives LM_ERR_ENTRY_OPEN.
// The returned name points into the current node, so copy it before a call that may load another
// node.
int lmEntryInfo(LibraryFile* lib, const char* name, LmEntryInfo* info) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (!info) return LM_ERR_NO_RECORD;
  if (!name || !*name) return LM_ERR_NO_NAME;
  std::string lower = lowerCase(name);
  if (lib->entryState != 0) {
    if (lmLoadNode(lib, lib->entryNode) < 0 ||
        std::strcmp(reinterpret_cast<const char*>(openEntryRecord(lib) + ENT_NAME), lower.c_str()) != 0)
      return LM_ERR_ENTRY_OPEN;
  } else if (int rc = findName(lib, lower); rc < 0) {
    return rc;
  }
  const uint8_t* entry = openEntryRecord(lib);
  // During writing the record still holds length 0, so the running chain length is used. A chain
  // of 120 bytes with a 20-byte comment reports 100.
  uint32_t total = lib->entryState == 3 ? lib->chainLength : lmGet32(entry + ENT_LENGTH);
  uint32_t commentLength = lmGet16(entry + ENT_COMMENT);
  if (commentLength > total) return LM_ERR_INVALID;
  info->time = lmGet32(entry + ENT_TIME);
  info->length = total - commentLength;
  info->name = reinterpret_cast<const char*>(entry + ENT_NAME);
  return 0;
}

int lmEntryInfoWithComment(LibraryFile* lib, const char* name, LmEntryInfoWithComment* info) {
  if (!info) return LM_ERR_NO_RECORD;
  LmEntryInfo plain{};
  if (int rc = lmEntryInfo(lib, name, &plain); rc < 0) return rc;
  std::memset(info->comment, 0, sizeof info->comment);
  // lmOpenEntry has already put an open entry's comment in the buffer. Reading it again would
  // restart the chain and lose the caller's reading position.
  if (lib->entryState == 0) {
    if (int rc = readComment(lib, openEntryRecord(lib)); rc < 0) return rc;
  }
  std::memcpy(info->comment, lib->comment, LM_COMMENT_MAX);
  info->time = plain.time;
  info->length = plain.length;
  info->name = plain.name;
  return 0;
}

// Returns 0 when the entry exists and a negative code otherwise, so the result must not be tested
// as a truth value.
int lmEntryExists(LibraryFile* lib, const char* name) {
  if (int rc = refuseEntryCall(lib, name); rc < 0) return rc;
  return findName(lib, lowerCase(name));
}

// The record goes first, then the bitmap is written and the file trimmed, each step only after the
// one before succeeded.
int lmDeleteLibraryEntry(LibraryFile* lib, const char* name) {
  if (int rc = refuseEntryCall(lib, name); rc < 0) return rc;
  if (lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  int rc = lmDeleteEntry(lib, lowerCase(name).c_str(), true);
  if (rc == 0) rc = lmWriteBitmap(lib);
  if (rc == 0 && lib->freedBlocks) rc = lmTrimFile(lib);
  return rc;
}

int lmRenameLibraryEntry(LibraryFile* lib, const char* oldName, const char* newName) {
  if (int rc = refuseEntryCall(lib, oldName); rc < 0) return rc;
  if (!newName || !*newName) return LM_ERR_NO_NAME;
  if (lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  int rc = lmRenameEntry(lib, lowerCase(oldName).c_str(), lowerCase(newName).c_str());
  if (rc == 0) rc = lmWriteBitmap(lib);
  if (rc == 0 && lib->freedBlocks) rc = lmTrimFile(lib);
  return rc;
}

int lmFindInLibraries(OwnerContext*, PoolHeap*, const char*) { return 0; }

// The result owns a private heap only when the owner has no cache. Either way it goes back through
// lmReleaseContentLibrary; a failed open yields two null pointers, which that function accepts.
LmContentLibrary lmOpenContentLibrary(OwnerContext* owner, const char* name) {
  // Cached libraries live in the cache's heap; others in one of their own.
  const bool cached = owner && owner->libraryCache;
  PoolHeap* own = cached ? nullptr : shPoolCreate(0);
  if (!cached && !own) return {nullptr, nullptr};
  PoolHeap* heap = own ? own : owner->libraryCache->heap;
  LibraryFile* lib = lmOpenCachedLibrary(owner, heap, name);
  if (!lib && own) {
    shPoolDestroy(own);
    own = nullptr;
  }
  return {lib, own};
}

// The heap goes last because the handle lives in it. A cached library only has its entry closed.
// Both pointers are cleared, so a second release does nothing.
void lmReleaseContentLibrary(LmContentLibrary* library) {
  if (LibraryFile* lib = library->lib) {
    if (lib->entryState != 0) lmCloseEntry(lib);
    if (!lib->keepOpen) lmCloseLibrary(lib);
  }
  if (library->ownHeap) shPoolDestroy(library->ownHeap);
  *library = {nullptr, nullptr};
}

int lmReadWholeEntry(LibraryFile* lib, const char* name, uint32_t largest, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (int rc = lmOpenEntry(lib, name, LM_ENTRY_READ, nullptr); rc < 0) return rc;
  LmEntryInfo info{};
  int rc = lmEntryInfo(lib, name, &info);
  // The length is checked before the buffer is sized, so a large length in the file cannot cause a
  // large allocation.
  if (rc == 0 && info.length > largest) rc = LM_ERR_INVALID;
  // An empty entry succeeds with no bytes; the read is skipped because lmReadEntry refuses a count
  // of 0.
  if (rc == 0 && info.length > 0) {
    bytes.resize(info.length);
    long got = lmReadEntry(lib, bytes.data(), info.length);
    if (got != static_cast<long>(info.length)) rc = got < 0 ? static_cast<int>(got) : LM_ERR_INVALID;
  }
  lmCloseEntry(lib);
  if (rc < 0) bytes.clear();
  return rc;
}

int lmListEntries(LibraryFile* lib, const char* pattern, LmListCallback callback, void* data) {
  return walkWith(lib, pattern, callback, data, false);
}

int lmListEntriesWithComments(LibraryFile* lib, const char* pattern, LmListCallback callback, void* data) {
  return walkWith(lib, pattern, callback, data, true);
}

// A callback for the listing calls, with an ShList as its data. Each name is copied into the
// list's heap; a name whose copy fails is left out without stopping the walk.
void lmCollectEntryName(const LmListRecord* record, void* data) {
  auto* list = static_cast<ShList*>(data);
  if (char* copy = shStrDup(list->heap, record->name, list->tag)) shListAppend(list, copy);
}

int lmLibraryInfo(LibraryFile* lib, LmLibraryInfo* info) {
  if (!lib) return LM_ERR_NO_HANDLE;
  if (!info) return LM_ERR_NO_RECORD;
  info->attachedLength = lmGet32(lib->header + 288);
  info->created = lmGet32(lib->header + 22);
  // The file may fill the comment field completely, so its end is forced to zero. The returned
  // comment points into the handle and lasts only as long as the handle does.
  lib->header[28 + LM_COMMENT_MAX] = 0;
  info->comment = reinterpret_cast<const char*>(lib->header + 28);
  return 0;
}

// Looking up works on a library opened for reading, while the three calls below that change the
// list refuse one.
int lmLookupAttached(LibraryFile* lib, const char* text2, char* text1, char* code, char* text3) {
  if (int rc = refuseEntryCall(lib, text2); rc < 0) return rc;
  return lmLookupAttachedList(lib, text2, text1, code, text3);
}

int lmAppendAttached(LibraryFile* lib, const char* text1, const char* text2, const char* text3, char code) {
  if (int rc = refuseEntryCall(lib, text2); rc < 0) return rc;
  if (lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  return lmAttachedAppend(lib, text1, text2, text3, code);
}

int lmAppendAttachedRemoved(LibraryFile* lib, const char* text2) {
  if (int rc = refuseEntryCall(lib, text2); rc < 0) return rc;
  if (lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  return lmAttachedAppendRemoved(lib, text2);
}

int lmRemoveAttached(LibraryFile* lib, const char* text2, char* text1) {
  if (int rc = refuseEntryCall(lib, text2); rc < 0) return rc;
  if (lib->mode == LM_READ) return LM_ERR_NOT_WRITING;
  return lmAttachedRemove(lib, text2, text1);
}

namespace {

// Opens and releases the library for each entry, so no handle passes to the caller. The release
// also runs after a failed open, where it finds null pointers.
bool readEntryBytes(void* owner, const char* library, const char* entry, std::vector<uint8_t>& bytes) {
  LmContentLibrary opened = lmOpenContentLibrary(static_cast<OwnerContext*>(owner), library);
  const bool read = opened.lib && lmReadWholeEntry(opened.lib, entry, SH_LARGEST_IMAGE_FILE, bytes) == 0;
  lmReleaseContentLibrary(&opened);
  return read;
}

}  // namespace

void lmInstallEntryReader() { shSetLibraryEntryReader(readEntryBytes); }
