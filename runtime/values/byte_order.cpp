// In-place and copying byte reversal.
#include "runtime/values/byte_order.h"

#include <algorithm>

namespace {

constexpr int kDecimalWords = 7;
constexpr int kDecimalSlotBytes = 16;

void* reverseInPlace(void* value, int bytes) {
  auto* first = static_cast<unsigned char*>(value);
  std::reverse(first, first + bytes);
  return first + bytes;
}

}  // namespace

void* shSwap16(void* value) { return reverseInPlace(value, 2); }

void* shSwap32(void* value) { return reverseInPlace(value, 4); }

void* shSwapFloat(void* value, uint16_t) { return reverseInPlace(value, 4); }

void* shSwap64(void* value) { return reverseInPlace(value, 8); }

void* shSwapDec(void* value) {
  void* word = value;
  for (int index = 0; index < kDecimalWords; ++index) word = shSwap16(word);
  return static_cast<unsigned char*>(value) + kDecimalSlotBytes;
}

void shReverseCopy(void* buffer, const void* source, uint32_t count) {
  const auto* first = static_cast<const unsigned char*>(source);
  std::reverse_copy(first, first + count, static_cast<unsigned char*>(buffer));
}

void* shReverse8(const void* source, void* buffer) {
  shReverseCopy(buffer, source, 8);
  return buffer;
}
