// The compiled-object image writer: walks a report's record graph, gives
// every record met a block number in the order first met, lays each record
// out as its block with references as block numbers, and writes the
// container (magic, byte-order byte 0, block count, then each block as its
// 4-byte length and bytes) to a stream ("ZGF0600") or into a library entry
// ("ZGF0606").
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class IStream;
struct ReportObject;

constexpr char IMAGE_MAGIC_STREAM[8] = "ZGF0600";
constexpr char IMAGE_MAGIC_LIBRARY[8] = "ZGF0606";
constexpr uint32_t IMAGE_HEADER_SIZE = 12;

// A block waiting to be written, laid out as it appears in the image; its
// bytes live in the writer's chunks.
struct PendingBlock {
  uint32_t number;
  uint32_t length;
  uint8_t* bytes;
};

// One record written, keyed on the record's address.
struct BlockEntry {
  uint32_t number;
  PendingBlock* block;
  uint16_t kind;
};

// A record whose block number is handed out but whose bytes are still to be
// laid out; records are laid out in the order they were met.
struct PendingRecord {
  uint16_t kind;
  const void* record;
  const void* owner;
  PendingBlock* block;
};

struct ImageWriter {
  std::unordered_map<const void*, BlockEntry> addresses;
  std::deque<PendingBlock> pending;  // in number order
  std::vector<std::unique_ptr<uint8_t[]>> chunks;  // zero-filled block bytes
  size_t chunkUsed = 0;
  size_t chunkCapacity = 0;
  std::deque<PendingRecord> toLayOut;
  uint32_t nextNumber = 1;
  IStream* output = nullptr;
};

// What gfWriteImageBlock yields.
struct ImageBlockWrite {
  uint32_t number;
  uint8_t* bytes;
  bool alreadyWritten;
};

// The address table's key of `entry`'s record: the record itself.
const void* gfImageHashKey(const std::pair<const void* const, BlockEntry>& entry);

// The block of `record`: number 0 (already written) for null; the existing
// number when the record has one; else a new zero-filled pending block of
// `length` bytes with the next number.
ImageBlockWrite gfWriteImageBlock(ImageWriter* writer, const void* record, uint32_t length);

// Builds every pending block of `report`'s record graph; the report is
// block 1. Returns 1.
int gfBuildObjectImage(ImageWriter* writer, ReportObject* report);

// Writes the "ZGF0600" header and every pending block to the writer's output
// stream through one 64,000-byte buffer. 1 on success; 0 when any write,
// the header's included, comes up short.
int gfWriteObjectImage(ImageWriter* writer);

// Writes the "ZGF0606" header and every pending block into entry
// `entryName` of the existing library file `libraryName` (a name the caller
// trusts), replacing an entry of that name. 1 on success; 0 when the library
// or the entry cannot be opened, any write comes up short, or closing the
// entry or the library does not write them out. No companion
// entry of OLE data is written.
int gfWriteLibraryImage(ImageWriter* writer, const char* libraryName, const char* entryName);
