// The compiled-object image reader: loads the blocks of an image from a
// stream, from memory or from a library entry (with the OLE data of its
// companion entry), then rebuilds the report's native records in a new
// pool heap from block 1. Everything in an image comes from outside: every
// reference is checked against the block count and against the kind of
// block the referring field names, every length against its block, every
// node type against the node tables, and chains and expression trees that
// close on themselves or grow past the expression bounds are refused, so a
// hostile image fails cleanly and never yields a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class IStream;
struct OwnerContext;
struct PoolHeap;
struct ReportObject;

// One block of the loaded image.
struct BlockSlot {
  uint32_t offset;  // of its bytes in the reader's image
  uint32_t length;
  void* record;     // its native record once resolved, else null
  uint16_t kind;    // the kind it was resolved as
  bool resolved;
};

// A resolved block whose native record is still to be filled in.
struct PendingResolve {
  uint32_t number;
  void* owner;
};

struct ImageReader {
  PoolHeap* heap = nullptr;  // receives the records; the caller's
  uint32_t ownerTag = 0;
  OwnerContext* ownerContext = nullptr;
  IStream* input = nullptr;
  bool swap = false;
  uint8_t ownByteOrder = 0;
  ReportObject* result = nullptr;
  std::vector<uint8_t> image;  // the loaded image: header, then the blocks
  // The OLE data records of a library entry's companion entry, each a 4-byte
  // length and its bytes in the image's byte order; record k is the data of
  // the ole objects whose data number is k.
  std::vector<uint8_t> companion;
  bool hasCompanion = false;
  std::vector<BlockSlot> blocks;
  std::deque<PendingResolve> toFill;
  bool failed = false;
};

// The longest image read from a stream: report files come from web pages,
// so a longer "object" stream is refused before it is held in memory.
constexpr size_t IMAGE_STREAM_LIMIT = size_t{32} << 20;

// Loads the "ZGF0600" image of the reader's input stream: 1 when the header
// and every block were read whole, else 0 (also for a stream longer than
// IMAGE_STREAM_LIMIT, which is read no further). With a library list it loads the
// library entry `entryName` instead (gfReadLibraryImage).
int gfReadImageHeader(ImageReader* reader, const char* const* libraries = nullptr, int16_t count = 0,
                      const char* entryName = nullptr);

// The same from `size` bytes at `data`.
int gfReadImageMemory(ImageReader* reader, const uint8_t* data, size_t size);

// Loads the blocks of the image in `reader->image` when it begins with
// `magic` and every block lies whole inside it: 1, else 0.
int gfLoadImageBlocks(ImageReader* reader, const char* magic);

// Loads the "ZGF0606" image of library entry `entryName` (".gfo" appended
// when it has no full stop) from the first of the `count` `libraries` that
// holds it, and the entry of the same name with ".bin" in place of its
// extension as the companion data when that library has one: 1 or 0. With
// an owner context and several libraries the owner's search chooses the
// library, and it knows of none. Library names come from outside content:
// they open only where the untrusted-content policy allows.
int gfReadLibraryImage(ImageReader* reader, const char* const* libraries, int16_t count, const char* entryName);

// The record of block `number` as a block of `kind` (an image kind), with
// `owner` the record that holds the reference: null for 0; otherwise the
// block's native record, made and queued to be filled the first time, the
// same record after that. Sets the reader's failed flag (and yields null)
// for a number outside the image, a block met as two kinds, or a block
// too short for its kind.
void* gfResolveBlock(ImageReader* reader, uint16_t kind, uint32_t number, void* owner);

// Rebuilds the report from block `number` (callers pass 1) into the reader's
// heap: null for 0, or when the image is not sound.
ReportObject* gfRebuildObject(ImageReader* reader, uint32_t number);

// Frees the first `count` loaded blocks and the block table.
void gfFreeImageBlocks(ImageReader* reader, uint32_t count);

// The whole read of an in-memory image: a new report with a heap of its own,
// or null (nothing left behind) when the image cannot be read.
ReportObject* gfLoadImageMemory(const uint8_t* data, size_t size, OwnerContext* ownerContext);

// The same for the image of `stream` (a report file's "object" stream).
ReportObject* gfLoadImageStream(IStream* stream, OwnerContext* ownerContext);

// The same for a library entry (gfReadLibraryImage). An ole object whose data
// number names a companion record gets that record as its saved data, where
// the untrusted-content policy lets OLE data create objects.
ReportObject* gfLoadImageLibrary(const char* const* libraries, int16_t count, const char* entryName,
                                 OwnerContext* ownerContext);
