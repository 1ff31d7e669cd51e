// Buffered files over the KERNEL's file functions: a file opened for reading
// or created for writing keeps a pool buffer, and reads and writes of any
// size pass through it. The record is part of the caller's own structure.
#pragma once

#include <cstdint>

#include "platform/kernel/file_io.h"
#include "runtime/memory/pool_heap.h"

// The buffer size asked for with 0.
constexpr uint16_t SH_FILE_DEFAULT_BUFFER = 16284;

struct BufferedFile {
  PoolHeap* heap;
  uint32_t tag;
  HFILE handle;           // HFILE_ERROR when the open failed
  char* buffer;           // pool piece of `size` bytes
  OFSTRUCT openRecord;    // filled by OpenFile; its path is the fully qualified name
  uint16_t avail;         // reading: bytes left in the buffer; writing: free bytes
  uint16_t pos;           // reading: offset of the next unread byte; writing: bytes waiting
  uint16_t size;
  uint16_t reading;       // 1 for a file opened for reading
};

// TRUE when OpenFile with OF_EXIST finds the file.
BOOL shFileExists(const char* name);

// Creates (or empties) `name` for writing through a buffer of `size` bytes
// (0: SH_FILE_DEFAULT_BUFFER) from `heap` under `tag`. FALSE when the file
// cannot be created, with the handle at HFILE_ERROR and no buffer.
BOOL shFileCreate(PoolHeap* heap, uint32_t tag, BufferedFile* file, const char* name, uint16_t size);

// Opens `name` for reading, with critical-error boxes off, and a buffer as for
// shFileCreate. FALSE when it cannot be opened, with the handle at
// HFILE_ERROR and no buffer.
BOOL shFileOpenRead(PoolHeap* heap, uint32_t tag, BufferedFile* file, const char* name, uint16_t size);

// Reads up to `count` bytes into `destination`. Returns the bytes read, fewer
// at the end of the file; 0 for a file opened for writing.
uint32_t shFileRead(BufferedFile* file, void* destination, uint32_t count);

// Writes `count` bytes of `data`. Returns `count`, or 0 when the file took
// fewer than it was given (or the file is open for reading). Null `data`
// flushes the waiting bytes instead: 1 when they were written, 0 when not.
uint32_t shFileWrite(BufferedFile* file, const void* data, uint32_t count);

// The size of a file opened for reading, its read position unchanged; 0 for
// a file opened for writing or not open.
uint32_t shFileSize(BufferedFile* file);

// Closes the file: bytes still waiting in a write buffer are written first
// whatever `flush` says, then the handle is closed and the buffer freed.
// Returns TRUE when the waiting bytes were written and the handle closed;
// FALSE when the file was not open, the flush wrote short (those bytes are
// lost) or the close failed.
BOOL shFileClose(BufferedFile* file, BOOL flush);

// OpenFile.
HFILE shOpenFile(const char* name, OFSTRUCT* openRecord, UINT style);
