// Stream buffering through IStream::Read and IStream::Write.
#include "runtime/files/stream_buffer.h"

#include "runtime/files/buffered_copy.h"

namespace {

// Feeds the shared buffered copy routines with a lambda that calls the IStream, after a check that
// a record without buffer, stream or size answers 0.
bool isUsable(const StreamBuffer* stream) { return stream && stream->buffer && stream->stream && stream->size != 0; }

}  // namespace

uint32_t shStreamRead(StreamBuffer* stream, void* destination, uint32_t count) {
  if (!isUsable(stream) || !destination) return 0;
  IStream* source = stream->stream;
  return bufferedRead(stream->buffer, stream->avail, stream->pos, stream->size, destination, count,
                      [source](char* buffer, uint32_t size) -> uint32_t {
                        ULONG got = 0;
                        // A failed HRESULT is negative and counts as no bytes, whatever the call
                        // left in got.
                        return source->Read(buffer, size, &got) < 0 ? 0 : got;
                      });
}

uint32_t shStreamWrite(StreamBuffer* stream, const void* data, uint32_t count) {
  if (!isUsable(stream)) return 0;
  IStream* target = stream->stream;
  auto drain = [target](const char* buffer, uint32_t bytes) -> uint32_t {
    ULONG written = 0;
    return target->Write(buffer, bytes, &written) < 0 ? 0 : written;
  };
  // Null data asks for a flush, so count is ignored and the answer is 1 or 0, not a byte count.
  if (!data) return bufferedFlush(stream->buffer, stream->avail, stream->pos, stream->size, drain) ? 1 : 0;
  return bufferedWrite(stream->buffer, stream->avail, stream->pos, stream->size, data, count, drain);
}
