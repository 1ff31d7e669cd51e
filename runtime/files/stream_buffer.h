// Buffered reading and writing of report-file streams, the same buffering as
// buffered files over a stream object's Read and Write. The caller keeps the
// record: it sets the buffer, its size and the stream, and starts a reading
// record with avail 0 and a writing one with avail = size, pos 0 for both.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct StreamBuffer {
  char* buffer;
  IStream* stream;
  uint32_t avail;  // reading: bytes left in the buffer; writing: free bytes
  uint32_t pos;    // reading: offset of the next unread byte; writing: bytes waiting
  uint32_t size;
};

// Reads up to `count` bytes into `destination`, refilling the buffer through
// the stream's Read. Returns the bytes read, fewer at the end of the stream
// or when Read fails.
uint32_t shStreamRead(StreamBuffer* stream, void* destination, uint32_t count);

// Writes `count` bytes of `data`, emptying a full buffer through the stream's
// Write. Returns `count`, or 0 when Write took fewer bytes than it was given.
// Null `data` flushes the waiting bytes: 1 when they were written, else 0.
uint32_t shStreamWrite(StreamBuffer* stream, const void* data, uint32_t count);
