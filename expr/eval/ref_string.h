// RefString: a reference-counted text in a control's pool, the result of
// every string evaluation. Whoever holds a reference releases it. A string
// literal's lexer token has the same layout (count, then text), so a literal
// hands out its token as its value.
#pragma once

#include <cstdint>

struct PoolHeap;
struct Token;

struct RefString {
  int32_t references;
  char text[];  // NUL-terminated
};

// A new RefString with one reference holding the `length` bytes at `text`
// and a NUL, in `heap` under `tag`.
RefString* gfRefStringNew(PoolHeap* heap, uint32_t tag, const char* text, uint32_t length);

// gfRefStringNew of a whole NUL-terminated text.
RefString* gfRefStringCopy(PoolHeap* heap, uint32_t tag, const char* text);

// A new RefString with one reference and room for `capacity` characters and
// a NUL; its text is empty.
RefString* gfRefStringAlloc(PoolHeap* heap, uint32_t tag, uint32_t capacity);

// Adds a reference to `string` and returns it.
inline RefString* gfRefStringRetain(RefString* string) {
  ++string->references;
  return string;
}

// The token of a string literal as the RefString it is.
RefString* gfRefStringFromToken(Token* token);

// Drops one reference of `string` (null is ignored) and frees it in `heap`
// when none is left.
void gfRefStringRelease(PoolHeap* heap, RefString* string);
