// Reading a stream of a report file through one 64,000-byte buffer taken from
// global memory, with every read bounded by the bytes the stream holds and
// numbers optionally byte-swapped.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

class StreamReader {
 public:
  static constexpr uint32_t kBufferSize = 64000;

  // Reads a freshly opened `stream` from its start to its end (its size
  // from Stat).
  explicit StreamReader(IStream* stream);
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  // False when the buffer could not be had or the stream's size is unknown.
  bool usable() const { return buffer_ != nullptr; }
  // Bytes still to be read.
  uint32_t remaining() const { return unread_ + (buffered_ - offset_); }

  // Copies the next `count` bytes to `out`; false (nothing more is read
  // afterwards) when fewer remain.
  bool read(void* out, uint32_t count);
  bool skip(uint32_t count);
  // Numbers, byte-swapped while swapping is on.
  bool read8(uint8_t* out) { return read(out, 1); }
  bool read16(uint16_t* out);
  bool read32(uint32_t* out);

  bool swapping = false;

 private:
  bool fill();

  IStream* stream_;
  HGLOBAL block_ = 0;
  uint8_t* buffer_ = nullptr;
  uint32_t buffered_ = 0;
  uint32_t offset_ = 0;
  uint32_t unread_ = 0;  // bytes of the stream not yet in the buffer
  bool failed_ = false;
};

// Byte order reversal of 16- and 32-bit numbers and of 8-byte values.
uint16_t rfSwap16(uint16_t value);
uint32_t rfSwap32(uint32_t value);
void rfSwap64(void* value);
