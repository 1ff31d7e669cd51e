// Making, sharing and releasing reference-counted texts.
#include "expr/eval/ref_string.h"

#include <cstddef>
#include <cstring>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

// Builds each string as one pool piece, the count first and the text behind it, and frees the
// piece with its last reference. Copying goes through the sized form and that through the
// allocation, which sets the count to 1. The assertion guards the token cast below, which moves no
// bytes.
static_assert(offsetof(RefString, text) == sizeof(Token), "a token's text lies where a RefString's does");

RefString* gfRefStringAlloc(PoolHeap* heap, uint32_t tag, uint32_t capacity) {
  auto* string = static_cast<RefString*>(shPoolAlloc(heap, sizeof(RefString) + capacity + 1, tag));
  string->references = 1;
  string->text[0] = '\0';
  return string;
}

RefString* gfRefStringNew(PoolHeap* heap, uint32_t tag, const char* text, uint32_t length) {
  RefString* string = gfRefStringAlloc(heap, tag, length);
  std::memcpy(string->text, text, length);
  string->text[length] = '\0';
  return string;
}

RefString* gfRefStringCopy(PoolHeap* heap, uint32_t tag, const char* text) {
  return gfRefStringNew(heap, tag, text, static_cast<uint32_t>(std::strlen(text)));
}

// No reference is added here, so whoever hands the result out must retain it first, or the later
// release would take one the token already had.
RefString* gfRefStringFromToken(Token* token) { return reinterpret_cast<RefString*>(token); }

void gfRefStringRelease(PoolHeap* heap, RefString* string) {
  if (string == nullptr) return;
  if (--string->references <= 0) shPoolFree(heap, string);
}
