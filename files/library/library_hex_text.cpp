// An entry's bytes as hex text, for embedding in report source text, and
// the search for the last occurrence of a byte pattern in memory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/library/library_manager.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr uint32_t HEX_CHUNK = 3992;
constexpr std::size_t HEX_NAME_MAX = 3998;
const char* const HEX_START = "Start of Zanthor Binary Data Section : Do NOT Edit";
const char* const HEX_END = "End of Zanthor Binary Data Section : No Source Expected After This Point";

std::string headerLine(char kind, const char* name, uint32_t length, uint32_t time) {
  std::string shown(name, std::min(std::strlen(name), HEX_NAME_MAX));
  unsigned sum = 0;
  for (unsigned char c : shown) sum += c;
  char tail[32];
  std::snprintf(tail, sizeof tail, " %lu %lu\r\n", static_cast<unsigned long>(length),
                static_cast<unsigned long>(time));
  return std::string(1, kind) + "0123456789ABCDEF"[sum % 16] + shown + tail;
}

// One data line; a last word that the chunk does not fill is completed
// with zero bytes.
std::string dataLine(const uint8_t* bytes, uint32_t count) {
  std::string line = "20";
  for (uint32_t at = 0; at < count; at += 4) {
    uint32_t word = 0;
    for (uint32_t i = 0; i < 4 && at + i < count; ++i) word |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(word));
    line += digits;
  }
  return line + "\r\n";
}

}  // namespace

int lmEntryToHexText(const char* library, const char* entry, PoolHeap* heap, char** text) {
  if (!text) return LM_ERR_NO_BUFFER;
  *text = nullptr;
  if (!heap) return LM_ERR_NO_HANDLE;
  std::string out;
  int result = LM_ERR_NO_HANDLE;
  LibraryFile* lib = library ? lmOpenLibraryFile(heap, library, LM_READ, 0) : nullptr;
  if (lib) {
    result = lmOpenEntry(lib, entry, LM_ENTRY_READ, nullptr);
    LmEntryInfoWithComment info{};
    if (result == 0) result = lmEntryInfoWithComment(lib, entry, &info);
    if (result == 0) {
      out = std::string("\r\n") + HEX_START + "\r\n" + headerLine('0', info.name, info.length, info.time);
      std::string body;
      uint8_t chunk[HEX_CHUNK];
      for (uint32_t left = info.length; left > 0 && result == 0;) {
        uint32_t want = std::min(left, HEX_CHUNK);
        long got = lmReadEntry(lib, chunk, want);
        if (got != static_cast<long>(want)) {
          result = got < 0 ? static_cast<int>(got) : LM_ERR_INVALID;
          break;
        }
        out += dataLine(chunk, want);
        left -= want;
      }
      out += headerLine('1', info.name, info.length, info.time) + HEX_END + "\r\n";
      if (int rc = lmCloseEntry(lib); rc < 0 && result == 0) result = rc;
    }
    lmCloseLibrary(lib);
  }
  if (result < 0) out.clear();
  *text = shStrDup(heap, out.c_str(), 0);
  return result;
}

const void* lmFindLastBytes(const void* start, uint32_t size, const void* pattern, uint32_t length) {
  if (!start || !pattern || length == 0 || length > size) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(start);
  for (uint32_t at = size - length + 1; at-- > 0;)
    if (std::memcmp(bytes + at, pattern, length) == 0) return bytes + at;
  return nullptr;
}
