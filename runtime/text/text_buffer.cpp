// Appends to growable text buffers.
#include "runtime/text/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends text to a buffer held in three variables of the caller, growing the pool piece before
// the write when it could not hold the text and its NUL. Whole texts go through shTextAppendHuge
// and single characters through shTextAppendChar; both grow through resize, which changes pointer
// and capacity together.
constexpr uint32_t kSmallestGrowth = 512;
constexpr uint32_t kCharacterGrowth = 501;

void resize(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t newCapacity) {
  *text = static_cast<char*>(shPoolRealloc(heap, *text, newCapacity, tag));
  *capacity = newCapacity;
}

}  // namespace

uint32_t shTextAppend(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                      const char* append) {
  return shTextAppendHuge(heap, tag, text, capacity, length, append);
}

uint32_t shTextAppendHuge(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                          const char* append) {
  auto appended = static_cast<uint32_t>(std::strlen(append));
  // Equality grows too, because the NUL needs a byte of its own: 10 free bytes hold at most 9
  // characters.
  if (*capacity - *length <= appended) {
    // The product is taken in 64 bits so that capacity * 25 cannot wrap. Capacity 4000 gives 1000;
    // capacity 1000 gives 250, so 512 is used instead.
    auto quarter = static_cast<uint32_t>(uint64_t{*capacity} * 25 / 100);
    resize(heap, tag, text, capacity, *capacity + std::max(quarter, kSmallestGrowth) + appended);
  }
  std::memcpy(*text + *length, append, appended + 1);
  *length += appended;
  return appended;
}

void shTextAppendChar(PoolHeap* heap, uint32_t tag, char** text, uint32_t* capacity, uint32_t* length,
                      char character) {
  if (*capacity - *length <= 1) resize(heap, tag, text, capacity, *capacity + kCharacterGrowth);
  (*text)[*length] = character;
  (*text)[++*length] = '\0';
}
