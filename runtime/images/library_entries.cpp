// File and library reading for the image readers, bounded and refused
// where the content policy does not allow the file.
#include "runtime/images/library_entries.h"

#include <cstring>

#include "platform/kernel/file_io.h"
#include "platform/policy/untrusted_content.h"

namespace {

// Reads files and library entries into byte vectors, and copies them into pool blocks for the blob
// functions. Library entries come through one installed reader, kept in this function's static and
// shared by all callers; it starts as nullptr, so lookups fail until shSetLibraryEntryReader is
// called.
ShLibraryEntryReader& entryReader() {
  static ShLibraryEntryReader reader = nullptr;
  return reader;
}

// Returns nullptr when the pool has no block to give. The spare bytes are zeroed: 100 bytes with
// SH_BLOB_WITH_SPARE make a block of 20,580.
void* blobOf(PoolHeap* heap, uint32_t tag, const std::vector<uint8_t>& bytes, int mode) {
  const uint32_t spare = mode == SH_BLOB_WITH_SPARE ? SH_BLOB_SPARE_BYTES : 0;
  void* block = shPoolAlloc(heap, static_cast<uint32_t>(bytes.size()) + spare, tag);
  if (block) {
    std::memcpy(block, bytes.data(), bytes.size());
    std::memset(static_cast<uint8_t*>(block) + bytes.size(), 0, spare);
  }
  return block;
}

}  // namespace

ShLibraryEntryReader shSetLibraryEntryReader(ShLibraryEntryReader reader) {
  ShLibraryEntryReader previous = entryReader();
  entryReader() = reader;
  return previous;
}

bool shReadLibraryEntry(void* owner, const char* const* libraries, const char* entry, std::vector<uint8_t>& bytes) {
  if (!entryReader() || !libraries || !entry) return false;
  for (const char* const* library = libraries; *library; ++library) {
    // The policy is asked only when there is no owner, and a refused library is skipped without
    // ending the search.
    if (!owner && !untrustedFileAllowed(*library)) continue;
    bytes.clear();
    // An entry over the size limit counts as not found, and the next library is tried.
    if (entryReader()(owner, *library, entry, bytes) && bytes.size() <= SH_LARGEST_IMAGE_FILE) return true;
  }
  bytes.clear();
  return false;
}

bool shReadWholeFile(const char* name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!name || !untrustedFileAllowed(name)) return false;
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) return false;
  long length = _llseek(file, 0, 2);
  // `length > 0` turns away an empty file as well as a failed seek (-1), and makes the unsigned
  // cast sound. Measuring left the position at the end, hence the seek back.
  bool read = length > 0 && static_cast<unsigned long>(length) <= SH_LARGEST_IMAGE_FILE && _llseek(file, 0, 0) == 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(length));
    read = _hread(file, bytes.data(), length) == length;
  }
  _lclose(file);
  if (!read) bytes.clear();
  return read;
}

void* shLoadFileBlob(PoolHeap* heap, uint32_t tag, const char* name, int mode) {
  std::vector<uint8_t> bytes;
  return shReadWholeFile(name, bytes) ? blobOf(heap, tag, bytes, mode) : nullptr;
}

void* shLoadLibraryBlob(PoolHeap* heap, uint32_t tag, const char* name, const char* const* libraries, int mode) {
  std::vector<uint8_t> bytes;
  return shReadLibraryEntry(nullptr, libraries, name, bytes) ? blobOf(heap, tag, bytes, mode) : nullptr;
}
