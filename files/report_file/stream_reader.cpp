// The bounded, buffered stream reader of the report-file readers.
#include "files/report_file/stream_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/global_memory.h"

// Serves reads of any length from a fixed buffer that fill() reloads, and refuses a request past
// the end before a byte is copied. The constructor takes the size from Stat; without it or the
// buffer, buffer_ stays null and later reads fail. A failure sticks, because failed_ is never
// cleared.
StreamReader::StreamReader(IStream* stream) : stream_(stream) {
  STATSTG record{};
  if (stream == nullptr || stream->Stat(&record, STATFLAG_NONAME) != S_OK) return;
  // unread_ has 32 bits, so a larger size would lose its upper half in the cast below.
  if (record.cbSize.QuadPart > 0xFFFFFFFFu) return;
  block_ = GlobalAlloc(GMEM_MOVEABLE, kBufferSize);
  if (block_ == 0) return;
  buffer_ = static_cast<uint8_t*>(GlobalLock(block_));
  unread_ = static_cast<uint32_t>(record.cbSize.QuadPart);
}

StreamReader::~StreamReader() {
  if (block_ == 0) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

bool StreamReader::fill() {
  // With 130,000 bytes unread the fills take 64,000, 64,000 and 2,000; fewer bytes than wanted
  // count as a failure.
  const uint32_t wanted = std::min(kBufferSize, unread_);
  ULONG got = 0;
  if (wanted == 0 || stream_->Read(buffer_, wanted, &got) != S_OK || got != wanted) {
    failed_ = true;
    return false;
  }
  buffered_ = got;
  offset_ = 0;
  unread_ -= got;
  return true;
}

bool StreamReader::read(void* out, uint32_t count) {
  if (buffer_ == nullptr || failed_ || count > remaining()) {
    failed_ = true;
    return false;
  }
  auto* target = static_cast<uint8_t*>(out);
  while (count > 0) {
    if (offset_ == buffered_ && !fill()) return false;
    const uint32_t piece = std::min(count, buffered_ - offset_);
    // A null target is how skip() moves on without copying.
    if (target != nullptr) {
      std::memcpy(target, buffer_ + offset_, piece);
      target += piece;
    }
    offset_ += piece;
    count -= piece;
  }
  return true;
}

bool StreamReader::skip(uint32_t count) { return read(nullptr, count); }

bool StreamReader::read16(uint16_t* out) {
  if (!read(out, 2)) return false;
  if (swapping) *out = rfSwap16(*out);
  return true;
}

bool StreamReader::read32(uint32_t* out) {
  if (!read(out, 4)) return false;
  if (swapping) *out = rfSwap32(*out);
  return true;
}

uint16_t rfSwap16(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

uint32_t rfSwap32(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void rfSwap64(void* value) {
  auto* bytes = static_cast<uint8_t*>(value);
  std::reverse(bytes, bytes + 8);
}
