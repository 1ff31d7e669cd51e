// Window and class extra bytes, little-endian as on the original machine.
#include "platform/user/windows/extra_bytes.h"

// Keeps 16-bit and 32-bit values in one little-endian byte array, where words and longs may
// overlap. A value too wide for 32 bits has its upper half in a side map keyed by offset. Access
// outside the array returns 0 and changes nothing.
bool ExtraBytes::holds(int offset, int size) const {
  return offset >= 0 && size >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(size) <= bytes_.size();
}

WORD ExtraBytes::word(int offset) const {
  if (!holds(offset, 2)) return 0;
  return static_cast<WORD>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

WORD ExtraBytes::setWord(int offset, WORD value) {
  if (!holds(offset, 2)) return 0;
  WORD old = word(offset);
  // A changed word makes the upper half of any long covering it stale.
  dropUpperHalves(offset, 2);
  bytes_[offset] = LOBYTE(value);
  bytes_[offset + 1] = HIBYTE(value);
  return old;
}

intptr_t ExtraBytes::longValue(int offset) const {
  if (!holds(offset, 4)) return 0;
  uint32_t low = static_cast<uint32_t>(word(offset)) | (static_cast<uint32_t>(word(offset + 2)) << 16);
  auto upper = upperHalves_.find(offset);
  if (upper == upperHalves_.end()) return static_cast<intptr_t>(static_cast<int32_t>(low));
  uint64_t whole = (static_cast<uint64_t>(upper->second) << 32) | low;
  return static_cast<intptr_t>(whole);
}

intptr_t ExtraBytes::setLong(int offset, intptr_t value) {
  if (!holds(offset, 4)) return 0;
  intptr_t old = longValue(offset);
  uint64_t whole = static_cast<uint64_t>(value);
  setWord(offset, static_cast<WORD>(whole & 0xFFFF));
  setWord(offset + 2, static_cast<WORD>((whole >> 16) & 0xFFFF));
  // This must follow the setWord calls, which erase upper halves. -1 survives sign extension and
  // needs no entry; 0x80000000 would turn negative, so its upper half 0 is stored.
  if (static_cast<intptr_t>(static_cast<int32_t>(whole & 0xFFFFFFFF)) != value)
    upperHalves_[offset] = static_cast<uint32_t>(whole >> 32);
  return old;
}

void ExtraBytes::dropUpperHalves(int offset, int size) {
  for (auto it = upperHalves_.begin(); it != upperHalves_.end();) {
    // A long covers four bytes: writing two at offset 6 hits one at 4 but not one at 8.
    bool overlaps = it->first < offset + size && offset < it->first + 4;
    it = overlaps ? upperHalves_.erase(it) : std::next(it);
  }
}
