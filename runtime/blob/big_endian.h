// Numbers as the data blob stores them: most significant byte first, the
// same on every processor. Values are taken apart and put together with
// shifts, so no record or number is ever copied to or from the bytes as it
// lies in memory.
#pragma once

#include <bit>
#include <cstdint>

inline void shBigEndianStore16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 8);
  bytes[1] = static_cast<uint8_t>(value);
}

inline void shBigEndianStore32(uint8_t* bytes, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[index] = static_cast<uint8_t>(value >> (24 - 8 * index));
}

inline void shBigEndianStore64(uint8_t* bytes, uint64_t value) {
  for (int index = 0; index < 8; ++index) bytes[index] = static_cast<uint8_t>(value >> (56 - 8 * index));
}

inline uint16_t shBigEndianLoad16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint32_t shBigEndianLoad32(const uint8_t* bytes) {
  uint32_t value = 0;
  for (int index = 0; index < 4; ++index) value = value << 8 | bytes[index];
  return value;
}

inline uint64_t shBigEndianLoad64(const uint8_t* bytes) {
  uint64_t value = 0;
  for (int index = 0; index < 8; ++index) value = value << 8 | bytes[index];
  return value;
}
