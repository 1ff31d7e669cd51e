// Little-endian records of the binary Save-As formats (dBASE tables, Excel
// worksheets and workbooks), built in a small buffer before they are written
// in one piece.
#pragma once

#include <cstdint>
#include <cstring>

// A record of at most Capacity bytes; bytes past the capacity are dropped
// (callers size their records to fit).
template <std::size_t Capacity>
class RecordBytes {
 public:
  RecordBytes& u8(uint8_t value) { return put(&value, 1); }
  RecordBytes& u16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return put(bytes, 2);
  }
  RecordBytes& u32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return put(bytes, 4);
  }
  RecordBytes& f64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    u32(static_cast<uint32_t>(bits));
    return u32(static_cast<uint32_t>(bits >> 32));
  }
  RecordBytes& zeros(std::size_t count) {
    for (std::size_t at = 0; at < count; ++at) u8(0);
    return *this;
  }
  RecordBytes& put(const void* bytes, std::size_t count) {
    if (count > Capacity - size_) count = Capacity - size_;
    std::memcpy(bytes_ + size_, bytes, count);
    size_ += count;
    return *this;
  }

  const uint8_t* data() const { return bytes_; }
  uint32_t size() const { return static_cast<uint32_t>(size_); }

 private:
  uint8_t bytes_[Capacity] = {};
  std::size_t size_ = 0;
};
