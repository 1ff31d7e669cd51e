// Growable text buffers: three variables the caller owns (a pool piece, its
// capacity and the text's length) that the appends grow in the caller's heap
// under the caller's tag. The source writer, Describe and the Save-As
// drivers write into them.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

// The three variables of a buffer, for callers that keep them together;
// start with {nullptr, 0, 0}.
struct TextBuffer {
  char* text;
  uint32_t capacity;
  uint32_t length;
};

// Appends `text` and returns its length. When the free room is not more than
// that length, the capacity grows by a quarter (at least 512 bytes) plus the
// length and the piece is resized (a null text is allocated). The text is
// NUL-terminated afterwards. shTextAppendHuge is the same entry for texts of
// any length.
uint32_t shTextAppend(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                      const char* append);
uint32_t shTextAppendHuge(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                          const char* append);

// Appends one character, growing the capacity by 501 bytes when fewer than
// two bytes are free; the text is NUL-terminated afterwards.
void shTextAppendChar(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                      char character);
