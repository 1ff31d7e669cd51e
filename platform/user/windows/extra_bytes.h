// The extra bytes of a window or a class: words and longs at byte offsets,
// as the class declared them. A long set to a value wider than 32 bits (a
// procedure or a record address) keeps its upper half beside the bytes, so
// that it reads back whole; writing any byte of it drops that upper half.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/win_types.h"

class ExtraBytes {
 public:
  explicit ExtraBytes(int count = 0) : bytes_(count > 0 ? static_cast<size_t>(count) : 0, 0) {}

  // True when `size` bytes from `offset` lie inside the area.
  bool holds(int offset, int size) const;

  // Reads and writes; an offset outside the area reads 0 and writes nothing,
  // and the write returns the old value.
  WORD word(int offset) const;
  WORD setWord(int offset, WORD value);
  intptr_t longValue(int offset) const;
  intptr_t setLong(int offset, intptr_t value);

 private:
  void dropUpperHalves(int offset, int size);

  std::vector<BYTE> bytes_;
  std::map<int, uint32_t> upperHalves_;
};
