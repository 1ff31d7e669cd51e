// The buffering shared by files and streams: a request of any size is served
// through a buffer of `size` bytes, refilled from (or emptied into) the file
// or stream as often as it takes. The counts of the buffer stay within its
// size and every sum is taken in 32 bits, so nothing wraps. Internal to the
// file layer.
#pragma once

#include <cstdint>
#include <cstring>

// Reads up to `count` bytes into `destination`: what the buffer holds first,
// then refills of the whole buffer through `refill(buffer, size)`, which
// answers the bytes it put there (0 at the end or on an error). `avail` is the
// number of unread bytes in the buffer, `pos` the offset of the first. Returns
// the bytes delivered, fewer than `count` only at the end of the data.
template <typename Count, typename Refill>
uint32_t bufferedRead(char* buffer, Count& avail, Count& pos, Count size, void* destination, uint32_t count,
                      Refill refill) {
  char* out = static_cast<char*>(destination);
  uint32_t done = 0;
  while (done < count) {
    uint32_t rest = count - done;
    if (rest > avail) {
      std::memcpy(out + done, buffer + pos, avail);
      done += avail;
      uint32_t got = refill(buffer, size);
      pos = 0;
      avail = static_cast<Count>(got > size ? 0 : got);
      if (avail == 0) return done;
    } else {
      std::memcpy(out + done, buffer + pos, rest);
      pos = static_cast<Count>(pos + rest);
      avail = static_cast<Count>(avail - rest);
      done += rest;
    }
  }
  return done;
}

// Writes the `pos` waiting bytes through `drain(buffer, count)`, which answers
// the bytes it took, and empties the buffer (avail = size). False on a short
// write, when the bytes stay waiting.
template <typename Count, typename Drain>
bool bufferedFlush(char* buffer, Count& avail, Count& pos, Count size, Drain drain) {
  if (pos != 0 && drain(buffer, static_cast<uint32_t>(pos)) != static_cast<uint32_t>(pos)) return false;
  pos = 0;
  avail = size;
  return true;
}

// Writes `count` bytes of `data` through the buffer; `avail` is the free room
// in it and `pos` the bytes waiting. A full buffer goes out through
// `drain(buffer, count)`. Returns `count`, or 0 when a drain wrote short.
template <typename Count, typename Drain>
uint32_t bufferedWrite(char* buffer, Count& avail, Count& pos, Count size, const void* data, uint32_t count,
                       Drain drain) {
  const char* in = static_cast<const char*>(data);
  uint32_t done = 0;
  while (done < count) {
    uint32_t rest = count - done;
    if (rest > avail) {
      if (avail != 0) {
        std::memcpy(buffer + pos, in + done, avail);
        done += avail;
        pos = static_cast<Count>(pos + avail);
        avail = 0;
      } else if (!bufferedFlush(buffer, avail, pos, size, drain)) {
        return 0;
      }
    } else {
      std::memcpy(buffer + pos, in + done, rest);
      pos = static_cast<Count>(pos + rest);
      avail = static_cast<Count>(avail - rest);
      done += rest;
    }
  }
  return count;
}
