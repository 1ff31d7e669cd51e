// Byte comparison, copies and fills.
#include "runtime/memory/memory_helpers.h"

#include <algorithm>
#include <cstring>

int shMemCmp(const void* a, const void* b, uint32_t count) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  auto [leftAt, rightAt] = std::mismatch(left, left + count, right);
  // The end test comes first because `leftAt` is one past the range when all bytes match. Bytes
  // 0x80 and 0x7F give 1.
  return leftAt == left + count ? 0 : *leftAt - *rightAt;
}

void* shMemCpy(void* destination, const void* source, uint32_t count) {
  // std::memcpy here would make overlapping areas undefined.
  return shMemMove(destination, source, count);
}

void* shMemMove(void* destination, const void* source, uint32_t count) {
  return std::memmove(destination, source, count);
}

// Only the low byte of `value` is stored: 0x1FF fills with 0xFF.
void* shMemSet(void* destination, int value, uint32_t count) { return std::memset(destination, value, count); }
