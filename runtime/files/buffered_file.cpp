// Buffered reading and writing of files through a pool buffer.
#include "runtime/files/buffered_file.h"

#include <cstring>

#include "platform/kernel/task.h"
#include "runtime/files/buffered_copy.h"

namespace {

// The error mode under which opens for reading run: no box for a missing
// disk or file.
constexpr UINT kQuietErrors = SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS;

// The bytes _lread put into the buffer; an error reads as nothing.
uint32_t readChunk(HFILE handle, char* buffer, uint16_t size) {
  UINT got = _lread(handle, buffer, size);
  // _lread reports failure as HFILE_ERROR, which has to be cast to compare with its unsigned
  // result. Turning it into 0 makes bufferedRead stop as it does at the end of the data, so
  // callers cannot tell a read error from the end of the file.
  return got == static_cast<UINT>(HFILE_ERROR) ? 0 : got;
}

uint32_t writeChunk(HFILE handle, const char* buffer, uint32_t count) {
  UINT written = _lwrite(handle, buffer, static_cast<UINT>(count));
  // Zero never equals the non-zero count that bufferedFlush hands over, so a failed write counts
  // as a short one.
  return written == static_cast<UINT>(HFILE_ERROR) ? 0 : written;
}

// Relies on openBuffered and shFileClose leaving HFILE_ERROR and a null buffer behind; a record
// that has never been through an open holds no such marks.
bool isOpen(const BufferedFile* file) { return file && file->handle != HFILE_ERROR && file->buffer; }

// Opens with `style` and takes the buffer; the record is left closed on any
// failure.
BOOL openBuffered(PoolHeap* heap, uint32_t tag, BufferedFile* file, const char* name, uint16_t size, UINT style) {
  if (!file) return FALSE;
  // Wipes any earlier handle and buffer pointer, so a record still in use has to be closed before
  // it is opened again.
  std::memset(file, 0, sizeof *file);
  file->heap = heap;
  file->tag = tag;
  // Set before the first early return, because the zero left by memset is not HFILE_ERROR.
  file->handle = HFILE_ERROR;
  file->size = size == 0 ? SH_FILE_DEFAULT_BUFFER : size;
  if (!heap || !name) return FALSE;
  file->handle = OpenFile(name, &file->openRecord, style);
  if (file->handle == HFILE_ERROR) return FALSE;
  // The buffer is taken only once the file is open, so a failure here has to close the handle
  // again. Under OF_CREATE the file has by then already been created or emptied.
  file->buffer = static_cast<char*>(shPoolAlloc(heap, file->size, tag));
  if (!file->buffer) {
    _lclose(file->handle);
    file->handle = HFILE_ERROR;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL shFileExists(const char* name) {
  OFSTRUCT record;
  return name && OpenFile(name, &record, OF_EXIST) != HFILE_ERROR ? TRUE : FALSE;
}

BOOL shFileCreate(PoolHeap* heap, uint32_t tag, BufferedFile* file, const char* name, uint16_t size) {
  if (!openBuffered(heap, tag, file, name, size, OF_CREATE)) return FALSE;
  // All of the buffer is free room and nothing waits, which is what avail and pos mean when
  // writing.
  file->avail = file->size;
  file->pos = 0;
  file->reading = 0;
  return TRUE;
}

BOOL shFileOpenRead(PoolHeap* heap, uint32_t tag, BufferedFile* file, const char* name, uint16_t size) {
  UINT previous = SetErrorMode(kQuietErrors);
  BOOL opened = openBuffered(heap, tag, file, name, size, OF_READ);
  // Restored before the result is tested, so a failed open also gives the caller's error mode
  // back.
  SetErrorMode(previous);
  if (!opened) return FALSE;
  // No unread bytes, so the first read goes straight to a refill.
  file->avail = 0;
  file->pos = 0;
  file->reading = 1;
  return TRUE;
}

uint32_t shFileRead(BufferedFile* file, void* destination, uint32_t count) {
  if (!isOpen(file) || !file->reading || !destination) return 0;
  HFILE handle = file->handle;
  // With a 16284-byte buffer, a first read of 20000 from a long file copies 16284 bytes, refills,
  // then copies 3716 and leaves 12568 unread.
  return bufferedRead(file->buffer, file->avail, file->pos, file->size, destination, count,
                      [handle](char* buffer, uint16_t size) { return readChunk(handle, buffer, size); });
}

uint32_t shFileWrite(BufferedFile* file, const void* data, uint32_t count) {
  if (!isOpen(file) || file->reading) return 0;
  HFILE handle = file->handle;
  auto drain = [handle](const char* buffer, uint32_t bytes) { return writeChunk(handle, buffer, bytes); };
  if (!data) return bufferedFlush(file->buffer, file->avail, file->pos, file->size, drain) ? 1 : 0;
  // A full buffer is drained only when more data arrives: 16284 bytes written into an empty buffer
  // of that size just wait there.
  return bufferedWrite(file->buffer, file->avail, file->pos, file->size, data, count, drain);
}

uint32_t shFileSize(BufferedFile* file) {
  if (!isOpen(file) || !file->reading) return 0;
  // Origins 1, 2 and 0 are the current position, the end and the start. The position is put back
  // because the next refill continues from it, beyond the bytes already buffered.
  LONG here = _llseek(file->handle, 0, 1);
  LONG end = _llseek(file->handle, 0, 2);
  _llseek(file->handle, here, 0);
  return here < 0 || end < 0 ? 0 : static_cast<uint32_t>(end);
}

BOOL shFileClose(BufferedFile* file, BOOL /*flush: the waiting bytes are always written*/) {
  if (!isOpen(file)) return FALSE;
  // The flush must come before _lclose, as shFileWrite needs an open record. Its failure is only
  // remembered, so the handle and the buffer are released either way.
  bool flushed = file->reading || shFileWrite(file, nullptr, 0) == 1;
  bool closed = _lclose(file->handle) == 0;
  shPoolFree(file->heap, file->buffer);
  // With buffer and handle reset, a second close stops at isOpen and frees nothing twice.
  file->buffer = nullptr;
  file->handle = HFILE_ERROR;
  file->avail = 0;
  file->pos = 0;
  return flushed && closed ? TRUE : FALSE;
}

HFILE shOpenFile(const char* name, OFSTRUCT* openRecord, UINT style) { return OpenFile(name, openRecord, style); }
