// The attached list kept with a library's header: records {text 1, NUL,
// text 2, NUL, text 3, NUL, code byte} in a data chain of their own. Every
// change rewrites the whole list as a new chain.
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "files/library/library_file.h"

namespace {

// Looks up, appends and removes entries of a small list of three texts and a code. Each operation
// loads the whole list into a vector through readList; a change then hands the edited vector to
// writeList, which frees the old chain, builds a new one and stores its place. The list's first
// offset and byte length sit in the library header at 284 and 288, with length 0 meaning no list.
// Negative codes from the block layer pass straight back to the caller.
struct AttachedRecord {
  std::string text1, text2, text3;
  char code;
};

// Parses the list; false when a record is cut short.
bool parseList(const uint8_t* bytes, uint32_t length, std::vector<AttachedRecord>& records) {
  uint32_t at = 0;
  while (at < length) {
    AttachedRecord record;
    std::string* texts[] = {&record.text1, &record.text2, &record.text3};
    for (std::string* text : texts) {
      const void* end = std::memchr(bytes + at, 0, length - at);
      if (!end) return false;
      uint32_t stop = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - bytes);
      text->assign(reinterpret_cast<const char*>(bytes + at), stop - at);
      at = stop + 1;
    }
    // The code byte must still follow the third NUL. For the six bytes a, NUL, b, NUL, NUL, r the
    // texts are "a", "b" and "", `at` is 5, and the code is 'r'.
    if (at >= length) return false;
    record.code = static_cast<char>(bytes[at++]);
    records.push_back(record);
  }
  return true;
}

int readList(LibraryFile* lib, std::vector<AttachedRecord>& records) {
  uint32_t first = lmGet32(lib->header + 284), length = lmGet32(lib->header + 288);
  if (length == 0) return 0;
  uint8_t* bytes = nullptr;
  if (int rc = lmReadChain(lib, first, length, &bytes); rc < 0) return rc;
  bool parsed = parseList(bytes, length, records);
  shPoolFree(lib->heap, bytes);
  return parsed ? 0 : LM_ERR_INVALID;
}

// Replaces the list's chain by `records` and writes the header back.
int writeList(LibraryFile* lib, const std::vector<AttachedRecord>& records) {
  uint32_t first = lmGet32(lib->header + 284), length = lmGet32(lib->header + 288);
  if (first != 0)
    if (int rc = lmFreeChain(lib, length, first); rc < 0) return rc;
  std::string bytes;
  for (const AttachedRecord& record : records) {
    bytes += record.text1;
    bytes += '\0';
    bytes += record.text2;
    bytes += '\0';
    bytes += record.text3;
    bytes += '\0';
    bytes += record.code;
  }
  // The reset must come before lmWriteData, because lmFlushCache takes chainFirst 0 to mean that
  // no block of this chain is on disk yet.
  lmStartChain(lib);
  if (int rc = lmWriteData(lib, bytes.data(), static_cast<uint32_t>(bytes.size())); rc < 0) return rc;
  // lmWriteData leaves the last blocks in the cache, so chainFirst is final only after this flush.
  // An empty list flushes nothing and stores 0 for both header fields.
  if (int rc = lmFlushCache(lib); rc < 0) return rc;
  lmPut32(lib->header + 284, lib->chainFirst);
  lmPut32(lib->header + 288, lib->chainLength);
  if (int rc = lmWriteBitmap(lib); rc < 0) return rc;
  if (int rc = lmWriteAt(lib, lib->base, lib->header, LM_BLOCK); rc < 0) return rc;
  return lib->freedBlocks ? lmTrimFile(lib) : 0;
}

// The target must hold LM_BLOCK bytes; longer text is cut to LM_BLOCK - 1 and its NUL.
void copyOut(char* to, const std::string& text) {
  if (!to) return;
  std::size_t length = std::min<std::size_t>(text.size(), LM_BLOCK - 1);
  std::memcpy(to, text.data(), length);
  to[length] = 0;
}

}  // namespace

int lmLookupAttachedList(LibraryFile* lib, const char* text2, char* text1, char* code, char* text3) {
  std::vector<AttachedRecord> records;
  if (int rc = readList(lib, records); rc < 0) return rc;
  for (const AttachedRecord& record : records)
    if (record.text2 == text2) {
      copyOut(text1, record.text1);
      copyOut(text3, record.text3);
      if (code) *code = record.code;
      return record.code == 'r' ? LM_ATTACHED_FOUND_R : LM_ATTACHED_FOUND;
    }
  return 0;
}

// Duplicates are not checked: a lookup of the same text2 finds the older record first.
int lmAttachedAppend(LibraryFile* lib, const char* text1, const char* text2, const char* text3, char code) {
  std::vector<AttachedRecord> records;
  if (int rc = readList(lib, records); rc < 0) return rc;
  records.push_back({text1 ? text1 : "", text2 ? text2 : "", text3 ? text3 : "", code});
  return writeList(lib, records);
}

int lmAttachedAppendRemoved(LibraryFile* lib, const char* text2) { return lmAttachedAppend(lib, "", text2, "", 'r'); }

// Removes only the first match. No match also returns 0, while an empty list returns LM_ERR_FILE.
int lmAttachedRemove(LibraryFile* lib, const char* text2, char* text1) {
  std::vector<AttachedRecord> records;
  if (int rc = readList(lib, records); rc < 0) return rc;
  if (records.empty()) return LM_ERR_FILE;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].text2 == (text2 ? text2 : "")) {
      copyOut(text1, records[i].text1);
      records.erase(records.begin() + static_cast<long>(i));
      return writeList(lib, records);
    }
  return 0;
}
