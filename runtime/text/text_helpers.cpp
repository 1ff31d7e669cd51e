// Character and text helpers over the code page's tables and the pool heap.
#include "runtime/text/text_helpers.h"

#include <cstdlib>
#include <cstring>

#include "platform/kernel/ansi_text.h"

namespace {

// Provides routines on NUL-terminated texts that search, edit in place or return a fresh copy.
// Collation wraps each character in a one-character text for lstrcmp, and shWordCap builds on the
// two case functions. The duplicating routines measure the text with its NUL before they allocate,
// from the caller's pool heap except in shStrDupLocal, which uses malloc.
bool startsWord(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n' || character == '-' ||
         character == '_';
}

}  // namespace

char shCharLower(char character) { return AnsiLowerChar(character); }

char shCharUpper(char character) { return AnsiUpperChar(character); }

int shCharCollate(char left, char right) {
  const char leftText[] = {left, '\0'};
  const char rightText[] = {right, '\0'};
  return lstrcmp(leftText, rightText);
}

int shCharCollateNoCase(char left, char right) {
  const char leftText[] = {left, '\0'};
  const char rightText[] = {right, '\0'};
  return lstrcmpi(leftText, rightText);
}

char* shStrChr(const char* text, char character) {
  // strchr would match the terminator and return its address, so the NUL is turned away first.
  if (character == '\0') return nullptr;
  return const_cast<char*>(std::strchr(text, character));
}

int shCountChar(const char* text, char character) {
  int count = 0;
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    if (*c == character) ++count;
  }
  return count;
}

char* shStrStr(const char* text, const char* needle) { return const_cast<char*>(std::strstr(text, needle)); }

char* shStrCpy(char* destination, const char* source) { return std::strcpy(destination, source); }

uint32_t shStrLen(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

char* shStrNCpy(char* destination, const char* source, uint32_t count) {
  uint32_t copied = 0;
  while (copied < count && source[copied] != '\0') {
    destination[copied] = source[copied];
    ++copied;
  }
  // With count 5 and source "abc", bytes 0 to 2 are copied, the NUL goes to byte 3, and the memset
  // clears bytes 3 and 4; byte 5 is not touched.
  destination[copied] = '\0';
  if (copied < count) std::memset(destination + copied, 0, count - copied);
  return destination;
}

char* shStrTrimRight(char* text, char character) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == character) text[--length] = '\0';
  return text;
}

char* shStrRemoveChar(char* text, char character) {
  // kept never runs ahead of at, so the text can be compacted while it is being read.
  char* kept = text;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at != character) *kept++ = *at;
  }
  *kept = '\0';
  return text;
}

char* shWordCap(char* text) {
  bool wordStart = true;
  for (char* at = text; *at != '\0'; ++at) {
    // Replaced before the word test, so a dash reaches startsWord as a blank, which still starts a
    // word: "foo-BAR" becomes "Foo Bar".
    if (*at == '-' || *at == '_') *at = ' ';
    if (startsWord(*at)) {
      wordStart = true;
      continue;
    }
    *at = wordStart ? shCharUpper(*at) : shCharLower(*at);
    wordStart = false;
  }
  return text;
}

char* shStrDup(PoolHeap* heap, const char* text, uint32_t tag) {
  uint32_t bytes = shStrLen(text) + 1;
  auto* copy = static_cast<char*>(shPoolAlloc(heap, bytes, tag));
  std::memcpy(copy, text, bytes);
  return copy;
}

char* shStrDupAlias(PoolHeap* heap, const char* text, uint32_t tag) { return shStrDup(heap, text, tag); }

char* shStrDupLocal(const char* text) {
  if (!text) return nullptr;
  std::size_t bytes = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(bytes));
  // A failed malloc gives the caller null, the same answer as for a null text.
  if (copy) std::memcpy(copy, text, bytes);
  return copy;
}

char16_t* shStrDupWide(PoolHeap* heap, const char* text, uint32_t tag) {
  uint32_t units = shStrLen(text) + 1;
  auto* wide = static_cast<char16_t*>(shPoolAlloc(heap, units * sizeof(char16_t), tag));
  // The cast keeps a signed char from being sign-extended: byte 0xE4 becomes 0x00E4, not 0xFFE4.
  // units includes the NUL, so the loop ends the copy too.
  for (uint32_t index = 0; index < units; ++index) wide[index] = static_cast<unsigned char>(text[index]);
  return wide;
}

char* shStrDupNarrow(PoolHeap* heap, const char16_t* text, uint32_t tag) {
  uint32_t units = 0;
  while (text[units] != u'\0') ++units;
  // Counts the NUL in, so that the loop below converts it as the last character.
  ++units;
  auto* narrow = static_cast<char*>(shPoolAlloc(heap, units, tag));
  for (uint32_t index = 0; index < units; ++index) {
    narrow[index] = text[index] <= 0xFF ? static_cast<char>(text[index]) : '?';
  }
  return narrow;
}

char* shStrCopyStep(char* destination, const char* source) { return std::strcpy(destination, source); }

char* shStrDupCopyStep(PoolHeap* heap, const char* text, uint32_t tag) {
  if (!text) return nullptr;
  uint32_t length = shStrLen(text);
  uint64_t room = 6 * uint64_t{length} + 1;
  // When 6 x length + 1 does not fit in 32 bits, the piece has room for just the text and its NUL.
  // That is enough, because shStrCopyStep writes no more than the source holds.
  auto* copy = static_cast<char*>(shPoolAlloc(heap, room <= UINT32_MAX ? static_cast<uint32_t>(room) : length + 1, tag));
  shStrCopyStep(copy, text);
  return static_cast<char*>(shPoolRealloc(heap, copy, shStrLen(copy) + 1, tag));
}
