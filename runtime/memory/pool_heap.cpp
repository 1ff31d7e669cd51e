// The pool heap's blocks, pieces, owner table and directories, and the
// out-of-memory loop behind every global allocation the heap makes.
//
// A standard block starts with {u32 owner tag, u16 first free offset, u16 live
// pieces, u16 directory index, u16 unused}; pieces tile the rest up to the
// last two bytes, each with a 4-byte header {u16 size, u16 offset in the
// block (top bit: length trailer) or, when free, the next free offset}.
// Offsets inside a standard block count 4-byte units, so that blocks can grow
// to 128 KB; a free piece holds at most 65,535 bytes, so a big block's free
// space is laid out as several adjacent free pieces. Piece headers sit 4 bytes
// before an 8-byte boundary and sizes step by 8, so every piece handed out is
// aligned for native records. A large piece's block is {u32 tag, u16 0, u16 1,
// ..., u32 usable size, header {64001, offset in bytes}, data}.
#include "runtime/memory/pool_heap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/kernel/file_io.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dialogs/message_box.h"

// The owner table; `capacity` entries follow it.
struct alignas(8) OwnerTable {
  HGLOBAL ownHandle;  // 0 for the table inside the heap block
  uint16_t capacity;
  uint16_t inUse;
};

namespace {

// The fuzz build gives every piece a global block of its own, so that the
// sanitizer sees a write past one piece instead of into its neighbour.
#ifdef GF_POOL_PIECE_BLOCKS
constexpr bool kEveryPieceOwnBlock = true;
#else
constexpr bool kEveryPieceOwnBlock = false;
#endif

struct BlockEntry {
  uint8_t* block;            // null: the entry is free
  uint32_t largestFree;      // exact; 0 for a block holding one large piece
  HGLOBAL handle;
  uint16_t largeDataOffset;  // 0 for a standard block; where a large piece's data starts
};

// One owner's blocks, in a global block of its own: `capacity` entries follow,
// then a max-tree over their largest-free values (leaves padded to a power of
// two) that finds the first block in directory order able to serve a need
// without walking the directory. The tree is exact for every entry except the
// last-used one, which is brought up to date before the tree is asked or the
// last-used block changes, so that allocating from that block costs nothing.
struct alignas(8) BlockDirectory {
  HGLOBAL ownHandle;
  uint16_t blocksInUse;
  uint16_t capacity;
  int16_t lastUsed;        // -1: none yet
  uint16_t firstFreeHint;  // no entry below it is free
};

struct OwnerEntry {
  uint32_t tag;
  BlockDirectory* directory;  // null: a hole the next new owner takes
};

struct PieceHeader {
  uint16_t size;
  uint16_t link;
};

struct BlockPrefix {
  uint32_t tag;
  uint16_t firstFree;
  uint16_t livePieces;
};

struct StandardBlockHeader {
  BlockPrefix prefix;
  uint16_t directoryIndex;
  uint16_t unused;
};

constexpr uint32_t kPieceHeaderBytes = sizeof(PieceHeader);
constexpr uint16_t kFirstPieceOffset = sizeof(StandardBlockHeader);
constexpr uint32_t kBlockTailBytes = 2;  // never handed out
constexpr uint32_t kBlockOverhead = kFirstPieceOffset + kBlockTailBytes;
constexpr uint32_t kSmallestPiece = kPoolPieceAlignment;
constexpr uint32_t kPrefetchDistance = 256;
constexpr uint16_t kLargeMark = 64001;
constexpr uint32_t kLargeDataOffset = 16;
constexpr uint16_t kTrailerBit = 0x8000;
constexpr uint16_t kOffsetMask = 0x7FFF;

constexpr uint32_t kOffsetUnit = 4;  // offsets in a standard block count these
constexpr uint32_t kLargestFreePiece = 65528;  // the largest multiple of 8 a size word holds

// Blocks start at 4 KB and double each time the live pieces double past
// 100,000, up to 128 KB, so that the number of global handles a heap holds
// grows only with the logarithm of its pieces until the last size.
constexpr uint32_t kStandardBlockBytes = 4096;
constexpr uint32_t kLargestBlockBytes = 131072;
constexpr uint32_t kFirstGrowthPieces = 100000;
constexpr DWORD kSpareSmallest = 4096;
constexpr DWORD kSpareLargest = 4196;
constexpr uint32_t kSpareNeedLimit = kStandardBlockBytes - kBlockOverhead;

constexpr uint16_t kOwnerTableCapacity = 100;
constexpr uint16_t kOwnerTableStep = 100;
constexpr uint16_t kDirectoryCapacity = 200;
constexpr uint16_t kDirectoryStep = 200;
constexpr UINT kTableFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

constexpr uint32_t kHugeLeadBase = 65520;
constexpr uint32_t kHugeSmallLimit = 64000;
// Bigger elements would push a huge array's header past what a piece's
// offset word can hold; they get no lead.
constexpr uint16_t kLargestLeadElement = kOffsetMask - kLargeDataOffset;

constexpr uint32_t kCountedLimit = 63994;
constexpr DWORD kDumpBytesPerBlock = 4076;
constexpr uint32_t kTextSearchWindow = 16;

uint16_t load16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void store16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }

uint32_t load32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void store32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

uint8_t* bytesOf(const void* piece) { return static_cast<uint8_t*>(const_cast<void*>(piece)); }

// A piece's header, read by value: a huge array's header need not be aligned.
PieceHeader loadHeader(const void* piece) {
  PieceHeader header;
  std::memcpy(&header, bytesOf(piece) - kPieceHeaderBytes, sizeof header);
  return header;
}

uint32_t fromUnits(uint16_t units) { return units * kOffsetUnit; }

uint16_t toUnits(uint32_t offset) { return static_cast<uint16_t>(offset / kOffsetUnit); }

// The byte offset of a piece's header in its block.
uint32_t headerOffset(PieceHeader header) {
  const uint16_t word = header.link & kOffsetMask;
  return header.size == kLargeMark ? word : fromUnits(word);
}

uint8_t* blockOfPiece(const void* piece, PieceHeader header) {
  return bytesOf(piece) - kPieceHeaderBytes - headerOffset(header);
}

BlockPrefix* prefixOf(uint8_t* block) { return reinterpret_cast<BlockPrefix*>(block); }

PieceHeader* pieceAt(uint8_t* block, uint32_t offset) { return reinterpret_cast<PieceHeader*>(block + offset); }

uint32_t pieceNeed(uint32_t size) {
  return (size + kPieceHeaderBytes + kPoolPieceAlignment - 1) & ~(kPoolPieceAlignment - 1);
}

uint32_t standardBlockBytes(uint32_t livePieces) {
  uint32_t bytes = kStandardBlockBytes;
  for (uint32_t pieces = kFirstGrowthPieces; livePieces >= pieces && bytes < kLargestBlockBytes; pieces *= 2) {
    bytes *= 2;
  }
  return bytes;
}

uint32_t hugeLead(uint16_t elementSize) {
  if (elementSize == 0 || elementSize > kLargestLeadElement) return 0;
  return kHugeLeadBase % elementSize;
}

bool dumpsAllowed = false;

// ---- global memory and the out-of-memory loop

// Tells of the `attempt`-th failure (from 1) to get a block of `bytes`:
// unwinds to the heap's catch point when one is set, else asks the user.
// Returns only when the user chose Retry. The first box offers Retry as its
// default, later ones Cancel, so that a box nobody answers ends the loop
// after one retry. A size no global block can have is not worth a retry.
// Cancel destroys the heap (null while the heap itself is being made) and
// ends the program.
void reportOutOfMemory(PoolHeap* heap, uint64_t bytes, int attempt) {
  if (heap && heap->catchPoint) Throw(heap->catchPoint, 1);
  if (bytes <= GLOBAL_LARGEST_BLOCK) {
    const UINT style = MB_TASKMODAL | MB_ICONHAND | MB_RETRYCANCEL | (attempt > 1 ? MB_DEFBUTTON2 : 0);
    if (MessageBox(0, "Out of Memory", nullptr, style) == IDRETRY) return;
  }
  if (heap) shPoolDestroy(heap);
  FatalAppExit(0, "Insufficient memory to continue.");
}

HGLOBAL tryGlobalAlloc(UINT flags, uint64_t bytes) {
  return bytes <= GLOBAL_LARGEST_BLOCK ? GlobalAlloc(flags, static_cast<DWORD>(bytes)) : 0;
}

// After a failed GlobalAlloc: asks, and allocates again on every Retry.
HGLOBAL allocateAfterFailure(PoolHeap* heap, UINT flags, uint64_t bytes) {
  for (int attempt = 1;; ++attempt) {
    reportOutOfMemory(heap, bytes, attempt);
    if (HGLOBAL handle = tryGlobalAlloc(flags, bytes)) return handle;
  }
}

// Allocates and locks a global block for `heap`, through the out-of-memory
// loop when it fails. Never returns without the block.
uint8_t* allocateLocked(PoolHeap* heap, UINT flags, uint64_t bytes, HGLOBAL& handle) {
  handle = tryGlobalAlloc(flags, bytes);
  if (!handle) handle = allocateAfterFailure(heap, flags, bytes);
  return static_cast<uint8_t*>(GlobalLock(handle));
}

// Resizes a locked block, through the out-of-memory loop when it fails, and
// returns its (possibly new) address; the block stays locked throughout.
uint8_t* resizeLocked(PoolHeap* heap, HGLOBAL handle, uint64_t bytes, UINT flags) {
  for (int attempt = 1;; ++attempt) {
    GlobalUnlock(handle);
    HGLOBAL resized = bytes <= GLOBAL_LARGEST_BLOCK ? GlobalReAlloc(handle, static_cast<DWORD>(bytes), flags) : 0;
    auto* block = static_cast<uint8_t*>(GlobalLock(handle));
    if (resized) return block;
    reportOutOfMemory(heap, bytes, attempt);
  }
}

void unlockAndFree(HGLOBAL handle) {
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// ---- the owner table

OwnerEntry* ownerEntries(OwnerTable* table) { return reinterpret_cast<OwnerEntry*>(table + 1); }

std::size_t ownerTableBytes(uint16_t capacity) { return sizeof(OwnerTable) + capacity * sizeof(OwnerEntry); }

// Calls `visit` with each owner entry that has a directory.
template <typename Visit>
void forEachOwner(PoolHeap& heap, Visit&& visit) {
  OwnerTable* table = heap.ownerTable;
  OwnerEntry* entries = ownerEntries(table);
  for (uint32_t index = 0, seen = 0; seen < table->inUse; ++index) {
    if (!entries[index].directory) continue;
    ++seen;
    visit(entries[index]);
  }
}

void growOwnerTable(PoolHeap& heap) {
  OwnerTable* old = heap.ownerTable;
  uint16_t capacity = static_cast<uint16_t>(std::min<uint32_t>(old->capacity + kOwnerTableStep, UINT16_MAX));
  HGLOBAL handle;
  auto* table = reinterpret_cast<OwnerTable*>(allocateLocked(&heap, kTableFlags, ownerTableBytes(capacity), handle));
  std::memcpy(ownerEntries(table), ownerEntries(old), old->capacity * sizeof(OwnerEntry));
  table->ownHandle = handle;
  table->capacity = capacity;
  table->inUse = old->inUse;
  heap.ownerTable = table;
  if (old->ownHandle) unlockAndFree(old->ownHandle);
}

// ---- directories

uint32_t fitTreeLeaves(uint16_t capacity) {
  uint32_t leaves = 1;
  while (leaves < capacity) leaves <<= 1;
  return leaves;
}

std::size_t directoryBytes(uint16_t capacity) {
  return sizeof(BlockDirectory) + capacity * sizeof(BlockEntry) + 2 * fitTreeLeaves(capacity) * sizeof(uint32_t);
}

BlockEntry* blockEntries(BlockDirectory* directory) { return reinterpret_cast<BlockEntry*>(directory + 1); }

uint32_t* fitTree(BlockDirectory* directory) {
  return reinterpret_cast<uint32_t*>(blockEntries(directory) + directory->capacity);
}

void fitTreeSet(BlockDirectory* directory, uint32_t index, uint32_t value) {
  uint32_t* tree = fitTree(directory);
  uint32_t node = fitTreeLeaves(directory->capacity) + index;
  tree[node] = value;
  for (node >>= 1; node > 0; node >>= 1) {
    uint32_t larger = std::max(tree[2 * node], tree[2 * node + 1]);
    if (tree[node] == larger) break;
    tree[node] = larger;
  }
}

void fitTreeRebuild(BlockDirectory* directory) {
  uint32_t* tree = fitTree(directory);
  uint32_t leaves = fitTreeLeaves(directory->capacity);
  BlockEntry* entries = blockEntries(directory);
  for (uint32_t index = 0; index < leaves; ++index) {
    tree[leaves + index] = index < directory->capacity ? entries[index].largestFree : 0;
  }
  for (uint32_t node = leaves - 1; node > 0; --node) tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
}

void flushLastUsed(BlockDirectory* directory) {
  if (directory->lastUsed >= 0) {
    fitTreeSet(directory, directory->lastUsed, blockEntries(directory)[directory->lastUsed].largestFree);
  }
}

void setLastUsed(BlockDirectory* directory, int index) {
  if (index == directory->lastUsed) return;
  flushLastUsed(directory);
  directory->lastUsed = static_cast<int16_t>(index);
}

void setLargestFree(BlockDirectory* directory, int index, uint32_t value) {
  blockEntries(directory)[index].largestFree = value;
  if (index != directory->lastUsed) fitTreeSet(directory, index, value);
}

// The first block in directory order whose largest free piece holds `need`
// bytes, or -1.
int firstFittingBlock(BlockDirectory* directory, uint32_t need) {
  flushLastUsed(directory);
  uint32_t* tree = fitTree(directory);
  if (tree[1] < need) return -1;
  uint32_t leaves = fitTreeLeaves(directory->capacity);
  uint32_t node = 1;
  while (node < leaves) node = tree[2 * node] >= need ? 2 * node : 2 * node + 1;
  return static_cast<int>(node - leaves);
}

BlockDirectory* newDirectory(PoolHeap& heap) {
  HGLOBAL handle;
  auto* directory =
      reinterpret_cast<BlockDirectory*>(allocateLocked(&heap, kTableFlags, directoryBytes(kDirectoryCapacity), handle));
  directory->ownHandle = handle;
  directory->capacity = kDirectoryCapacity;
  directory->lastUsed = -1;
  return directory;
}

void growDirectory(PoolHeap& heap, OwnerEntry& owner) {
  BlockDirectory* directory = owner.directory;
  uint16_t oldCapacity = directory->capacity;
  uint16_t capacity = static_cast<uint16_t>(std::min<uint32_t>(oldCapacity + kDirectoryStep, UINT16_MAX));
  directory = reinterpret_cast<BlockDirectory*>(
      resizeLocked(&heap, directory->ownHandle, directoryBytes(capacity), kTableFlags));
  std::memset(static_cast<void*>(blockEntries(directory) + oldCapacity), 0,
              (capacity - oldCapacity) * sizeof(BlockEntry));
  directory->capacity = capacity;
  fitTreeRebuild(directory);
  owner.directory = directory;
}

// The owner entry of `tag`, made (with a new directory) when `create` is set
// and there is none; null otherwise. The new entry takes the first hole, else
// the place after the last entry in use.
OwnerEntry* ownerOf(PoolHeap& heap, uint32_t tag, bool create) {
  OwnerTable* table = heap.ownerTable;
  OwnerEntry* entries = ownerEntries(table);
  // Pieces come and go under one tag in long runs.
  OwnerEntry* last = heap.lastOwner < table->capacity ? &entries[heap.lastOwner] : nullptr;
  if (last && last->directory && last->tag == tag) return last;
  OwnerEntry* hole = nullptr;
  uint32_t index = 0;
  for (uint32_t seen = 0; seen < table->inUse; ++index) {
    if (!entries[index].directory) {
      if (!hole) hole = &entries[index];
      continue;
    }
    ++seen;
    if (entries[index].tag == tag) {
      heap.lastOwner = index;
      return &entries[index];
    }
  }
  if (!create) return nullptr;
  if (!hole && table->inUse == table->capacity) growOwnerTable(heap);
  BlockDirectory* directory = newDirectory(heap);
  OwnerEntry* entry = hole ? hole : &ownerEntries(heap.ownerTable)[index];
  entry->tag = tag;
  entry->directory = directory;
  ++heap.ownerTable->inUse;
  return entry;
}

// The index of a free directory entry, growing the directory when it is full.
int reserveEntry(PoolHeap& heap, OwnerEntry& owner) {
  if (owner.directory->blocksInUse == owner.directory->capacity) growDirectory(heap, owner);
  BlockDirectory* directory = owner.directory;
  BlockEntry* entries = blockEntries(directory);
  int index = directory->firstFreeHint;
  while (entries[index].block) ++index;
  return index;
}

void enterBlock(PoolHeap& heap, BlockDirectory* directory, int index, const BlockEntry& entry) {
  blockEntries(directory)[index] = entry;
  setLargestFree(directory, index, entry.largestFree);
  ++directory->blocksInUse;
  directory->firstFreeHint = static_cast<uint16_t>(index + 1);
  ++heap.liveBlocks;
  heap.peakBlocks = std::max(heap.peakBlocks, heap.liveBlocks);
}

// ---- blocks

// Gives a released block back: it becomes the spare when the heap has none and
// its size suits, otherwise it is freed.
void releaseBlock(PoolHeap& heap, uint8_t* block, HGLOBAL handle) {
  heap.livePieces -= prefixOf(block)->livePieces;
  if (--heap.liveBlocks == 0) heap.livePieces = 0;
  if (!heap.spareBlock) {
    DWORD size = GlobalSize(handle);
    if (size >= kSpareSmallest && size <= kSpareLargest) {
      heap.spareBlock = block;
      heap.spareHandle = handle;
      return;
    }
  }
  unlockAndFree(handle);
}

void releaseEntry(PoolHeap& heap, BlockDirectory* directory, int index) {
  BlockEntry& entry = blockEntries(directory)[index];
  releaseBlock(heap, entry.block, entry.handle);
  entry = BlockEntry{};
  setLargestFree(directory, index, 0);
  --directory->blocksInUse;
  directory->firstFreeHint = std::min(directory->firstFreeHint, static_cast<uint16_t>(index));
}

// The free piece at a free-list link (in offset units).
PieceHeader* freePieceAt(uint8_t* block, uint16_t link) { return pieceAt(block, fromUnits(link)); }

uint32_t largestFreeIn(uint8_t* block) {
  uint32_t largest = 0;
  for (uint16_t link = prefixOf(block)->firstFree; link != 0; link = freePieceAt(block, link)->link) {
    largest = std::max<uint32_t>(largest, freePieceAt(block, link)->size);
  }
  return largest;
}

uint32_t freeBytesIn(uint8_t* block) {
  uint32_t bytes = 0;
  for (uint16_t link = prefixOf(block)->firstFree; link != 0; link = freePieceAt(block, link)->link) {
    bytes += freePieceAt(block, link)->size;
  }
  return bytes;
}

// Lays out `freeBytes` from the first piece offset as adjacent free pieces of
// at most kLargestFreePiece bytes, linked in address order; returns the size
// of the largest.
uint32_t layOutFreeSpace(uint8_t* block, uint32_t freeBytes) {
  uint32_t offset = kFirstPieceOffset;
  uint32_t largest = std::min(freeBytes, kLargestFreePiece);
  while (freeBytes > UINT16_MAX) {
    const uint32_t nextOffset = offset + kLargestFreePiece;
    *pieceAt(block, offset) = PieceHeader{static_cast<uint16_t>(kLargestFreePiece), toUnits(nextOffset)};
    offset = nextOffset;
    freeBytes -= kLargestFreePiece;
  }
  *pieceAt(block, offset) = PieceHeader{static_cast<uint16_t>(freeBytes), 0};
  return std::max(largest, freeBytes);
}

// Takes a new standard block for a piece of `need` bytes under `owner`: the
// spare when it can serve, else a block of the size the live-piece count
// calls for, or one sized for the piece alone. Returns its directory index.
int takeNewBlock(PoolHeap& heap, OwnerEntry& owner, uint32_t need) {
  int index = reserveEntry(heap, owner);
  uint8_t* block;
  HGLOBAL handle;
  uint32_t bytes;
  if (heap.spareBlock && need < kSpareNeedLimit) {
    block = heap.spareBlock;
    handle = heap.spareHandle;
    heap.spareBlock = nullptr;
    heap.spareHandle = 0;
    heap.blockSize = kStandardBlockBytes;
    bytes = GlobalSize(handle);
  } else {
    heap.blockSize = standardBlockBytes(heap.livePieces);
    bytes = need + kBlockOverhead >= heap.blockSize ? need + kBlockOverhead : heap.blockSize;
    handle = GlobalAlloc(heap.blockFlags, bytes);
    if (!handle && heap.blockSize > kStandardBlockBytes && need < kSpareNeedLimit) {
      heap.blockSize = kStandardBlockBytes;
      bytes = kStandardBlockBytes;
      handle = GlobalAlloc(heap.blockFlags, bytes);
    }
    if (!handle) handle = allocateAfterFailure(&heap, heap.blockFlags, bytes);
    block = static_cast<uint8_t*>(GlobalLock(handle));
  }
  auto* header = reinterpret_cast<StandardBlockHeader*>(block);
  *header = StandardBlockHeader{{owner.tag, toUnits(kFirstPieceOffset), 0}, static_cast<uint16_t>(index), 0};
  uint32_t largestFree = layOutFreeSpace(block, bytes - kBlockOverhead);
  enterBlock(heap, owner.directory, index, BlockEntry{block, largestFree, handle, 0});
  return index;
}

// Takes `need` bytes from the first free piece of the block that holds them.
void* carvePiece(PoolHeap& heap, BlockDirectory* directory, int index, uint32_t need) {
  BlockEntry& entry = blockEntries(directory)[index];
  uint8_t* block = entry.block;
  BlockPrefix* prefix = prefixOf(block);
  uint16_t* link = &prefix->firstFree;
  PieceHeader* piece = freePieceAt(block, *link);
  while (piece->size < need) {
    link = &piece->link;
    piece = freePieceAt(block, *link);
  }
  const uint16_t units = *link;
  const uint32_t offset = fromUnits(units);
  bool wasLargest = piece->size == entry.largestFree;
  bool wasOnlyFree = link == &prefix->firstFree && piece->link == 0;
  uint32_t rest = piece->size - need;
  if (rest >= kSmallestPiece) {
    *pieceAt(block, offset + need) = PieceHeader{static_cast<uint16_t>(rest), piece->link};
    *link = toUnits(offset + need);
    piece->size = static_cast<uint16_t>(need);
    // Blocks fill front to back: ask for the lines ahead before they are
    // written (a hint only, harmless past the block's end).
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) + offset + need +
                                                     kPrefetchDistance),
                       1);
  } else {
    *link = piece->link;
    rest = 0;
  }
  piece->link = units;
  ++prefix->livePieces;
  ++heap.livePieces;
  // Filling a block from its one free piece, the common case, needs no walk.
  if (wasLargest) setLargestFree(directory, index, wasOnlyFree ? rest : largestFreeIn(block));
  return piece + 1;
}

// Makes a large piece of `usable` bytes whose data starts `lead` bytes later
// than usual, in a block of its own.
void* allocateLarge(PoolHeap& heap, OwnerEntry& owner, uint32_t usable, uint32_t lead) {
  int index = reserveEntry(heap, owner);
  uint32_t dataOffset = kLargeDataOffset + lead;
  HGLOBAL handle;
  uint8_t* block = allocateLocked(&heap, heap.blockFlags, uint64_t{usable} + dataOffset, handle);
  *prefixOf(block) = BlockPrefix{owner.tag, 0, 1};
  store32(block + dataOffset - 8, usable);
  PieceHeader header{kLargeMark, static_cast<uint16_t>(dataOffset - kPieceHeaderBytes)};
  std::memcpy(block + dataOffset - kPieceHeaderBytes, &header, sizeof header);
  ++heap.livePieces;
  enterBlock(heap, owner.directory, index, BlockEntry{block, 0, handle, static_cast<uint16_t>(dataOffset)});
  return block + dataOffset;
}

// Applies an operation's tag: 0 is the default tag, and a tag at or above the
// counter moves the counter past it.
uint32_t ownerTag(PoolHeap& heap, uint32_t tag) {
  if (tag >= heap.nextTag) heap.nextTag = tag + 1;
  return tag ? tag : heap.defaultTag;
}

// Where a piece lives: its owner's directory and entry, read from its header.
struct PieceLocation {
  BlockDirectory* directory;
  int index;
  uint8_t* block;
  PieceHeader header;  // the trailer bit cleared
  bool large;
};

// Finds the directory entry of a piece's block; false when the piece's owner
// has no directory or the directory does not hold the block.
bool locatePiece(PoolHeap& heap, const void* piece, PieceLocation& where) {
  where.header = loadHeader(piece);
  where.header.link &= kOffsetMask;
  where.block = blockOfPiece(piece, where.header);
  where.large = where.header.size == kLargeMark;
  OwnerEntry* owner = ownerOf(heap, prefixOf(where.block)->tag, false);
  if (!owner) return false;
  where.directory = owner->directory;
  BlockEntry* entries = blockEntries(where.directory);
  if (!where.large) {
    uint16_t index = reinterpret_cast<StandardBlockHeader*>(where.block)->directoryIndex;
    where.index = index;
    return index < where.directory->capacity && entries[index].block == where.block;
  }
  for (where.index = 0; where.index < where.directory->capacity; ++where.index) {
    if (entries[where.index].block == where.block) return true;
  }
  return false;
}

uint32_t usableSize(const void* piece, PieceHeader header) {
  if (header.size == kLargeMark) return load32(bytesOf(piece) - 8);
  return header.size - kPieceHeaderBytes;
}

// Resizes a large piece's own block, keeping where its data starts.
void* resizeLargeInPlace(PoolHeap& heap, const PieceLocation& where, uint32_t size) {
  uint32_t dataOffset = where.header.link + kPieceHeaderBytes;
  BlockEntry& entry = blockEntries(where.directory)[where.index];
  entry.block = resizeLocked(&heap, entry.handle, uint64_t{size} + dataOffset, heap.blockFlags);
  store32(entry.block + dataOffset - 8, size);
  return entry.block + dataOffset;
}

// Resizes the block of a small piece that is alone in it to fit `size` bytes.
void* resizeAloneInPlace(PoolHeap& heap, const PieceLocation& where, uint32_t size) {
  uint32_t need = pieceNeed(size);
  BlockEntry& entry = blockEntries(where.directory)[where.index];
  const uint32_t offset = headerOffset(where.header);
  entry.block = resizeLocked(&heap, entry.handle, offset + need, heap.blockFlags);
  PieceHeader* header = pieceAt(entry.block, offset);
  *header = PieceHeader{static_cast<uint16_t>(need), where.header.link};
  setLargestFree(where.directory, where.index, 0);
  return header + 1;
}

// Copies what fits of `from` into `to` and frees `from`; returns `to`.
void* moveContents(PoolHeap* heap, void* from, uint32_t fromUsable, void* to, uint32_t toSize) {
  std::memcpy(to, from, std::min(fromUsable, toSize));
  shPoolFree(heap, from);
  return to;
}

PoolHeap* createHeap(uint16_t blockSize, uint16_t blockFlags) {
  constexpr std::size_t tableAt = (sizeof(PoolHeap) + alignof(OwnerTable) - 1) & ~(alignof(OwnerTable) - 1);
  HGLOBAL handle;
  uint8_t* base = allocateLocked(nullptr, kTableFlags, tableAt + ownerTableBytes(kOwnerTableCapacity), handle);
  auto* table = new (base + tableAt) OwnerTable{0, kOwnerTableCapacity, 0};
  auto* heap = new (base) PoolHeap{};
  heap->ownerTable = table;
  heap->defaultTag = 1;
  heap->nextTag = 2;
  heap->blockSize = blockSize ? blockSize : kPoolDefaultBlockSize;
  heap->ownHandle = handle;
  heap->blockFlags = blockFlags;
  return heap;
}

}  // namespace

PoolHeap* shPoolCreate(uint16_t blockSize) { return createHeap(blockSize, GMEM_MOVEABLE); }

PoolHeap* shPoolCreateAlias(uint16_t blockSize) { return shPoolCreate(blockSize); }

PoolHeap* shPoolCreateEx(uint16_t blockSize, uint16_t blockFlags) { return createHeap(blockSize, blockFlags); }

void* shPoolAlloc(PoolHeap* heap, uint32_t size, uint32_t tag) {
  OwnerEntry* owner = ownerOf(*heap, ownerTag(*heap, tag), true);
  if (kEveryPieceOwnBlock || size > kPoolLargestSmallPiece) return allocateLarge(*heap, *owner, size, 0);
  uint32_t need = pieceNeed(size);
  BlockDirectory* directory = owner->directory;
  int index = -1;
  if (need + kBlockOverhead < heap->blockSize) {
    int last = directory->lastUsed;
    index = last >= 0 && blockEntries(directory)[last].largestFree >= need ? last
                                                                            : firstFittingBlock(directory, need);
  }
  if (index < 0) index = takeNewBlock(*heap, *owner, need);
  directory = owner->directory;
  setLastUsed(directory, index);
  return carvePiece(*heap, directory, index, need);
}

void* shPoolRealloc(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag) {
  if (!piece) return shPoolAlloc(heap, size, tag);
  PieceLocation where;
  if (!locatePiece(*heap, piece, where)) return nullptr;
  uint32_t effectiveTag = tag ? tag : heap->defaultTag;
  BlockPrefix* prefix = prefixOf(where.block);
  bool sameTag = effectiveTag == prefix->tag;
  if (where.large && (kEveryPieceOwnBlock || size > kPoolLargestSmallPiece) && sameTag) {
    return resizeLargeInPlace(*heap, where, size);
  }
  bool aloneInBlock = !where.large && where.header.size + 8u > heap->blockSize && prefix->livePieces == 1 &&
                      prefix->firstFree == 0;
  if (aloneInBlock && size <= kPoolLargestSmallPiece && sameTag) return resizeAloneInPlace(*heap, where, size);
  return moveContents(heap, piece, usableSize(piece, where.header), shPoolAlloc(heap, size, tag), size);
}

void shPoolFree(PoolHeap* heap, void* piece) {
  if (!piece) return;
  PieceLocation where;
  if (!locatePiece(*heap, piece, where)) return;
  BlockPrefix* prefix = prefixOf(where.block);
  --prefix->livePieces;
  --heap->livePieces;
  if (where.large || prefix->livePieces == 0) {
    releaseEntry(*heap, where.directory, where.index);
    return;
  }
  // Free-list links count offset units; neighbours merge only while the size
  // word can hold the sum.
  uint8_t* block = where.block;
  const uint16_t units = where.header.link;
  PieceHeader* freed = freePieceAt(block, units);
  uint16_t previous = 0;
  uint16_t next = prefix->firstFree;
  while (next != 0 && next < units) {
    previous = next;
    next = freePieceAt(block, next)->link;
  }
  freed->link = next;
  PieceHeader* merged = freed;
  uint16_t mergedUnits = units;
  if (previous == 0) {
    prefix->firstFree = units;
  } else {
    PieceHeader* before = freePieceAt(block, previous);
    before->link = units;
    if (fromUnits(previous) + before->size == fromUnits(units) && before->size + freed->size <= UINT16_MAX) {
      before->size = static_cast<uint16_t>(before->size + freed->size);
      before->link = freed->link;
      merged = before;
      mergedUnits = previous;
    }
  }
  if (merged->link != 0 && fromUnits(mergedUnits) + merged->size == fromUnits(merged->link)) {
    PieceHeader* after = freePieceAt(block, merged->link);
    if (merged->size + after->size <= UINT16_MAX) {
      merged->size = static_cast<uint16_t>(merged->size + after->size);
      merged->link = after->link;
    }
  }
  if (merged->size > blockEntries(where.directory)[where.index].largestFree) {
    setLargestFree(where.directory, where.index, merged->size);
  }
}

void* shPoolAllocHuge(PoolHeap* heap, uint32_t size, uint32_t tag, uint16_t elementSize) {
  uint32_t lead = hugeLead(elementSize);
  if (uint64_t{size} + lead + kPieceHeaderBytes < kHugeSmallLimit) return shPoolAlloc(heap, size, tag);
  OwnerEntry* owner = ownerOf(*heap, ownerTag(*heap, tag), true);
  return allocateLarge(*heap, *owner, size, lead);
}

void* shPoolReallocHuge(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag, uint16_t elementSize) {
  if (!piece) return shPoolAllocHuge(heap, size, tag, elementSize);
  if (uint64_t{size} + kPieceHeaderBytes <= kHugeSmallLimit) return shPoolRealloc(heap, piece, size, tag);
  PieceLocation where;
  if (!locatePiece(*heap, piece, where)) return nullptr;
  uint32_t effectiveTag = tag ? tag : heap->defaultTag;
  if (where.large && effectiveTag == prefixOf(where.block)->tag) return resizeLargeInPlace(*heap, where, size);
  return moveContents(heap, piece, usableSize(piece, where.header), shPoolAllocHuge(heap, size, tag, elementSize),
                      size);
}

AllocMark shPoolNewTag(PoolHeap* heap) { return heap->nextTag++; }

AllocMark shPoolNewMark(PoolHeap* heap) { return shPoolNewTag(heap); }

void shPoolTraceMark(PoolHeap*, AllocMark, const char*) {}

void shPoolFreeTag(PoolHeap* heap, uint32_t tag) {
  OwnerEntry* owner = ownerOf(*heap, tag ? tag : heap->defaultTag, false);
  if (!owner) return;
  BlockDirectory* directory = owner->directory;
  BlockEntry* entries = blockEntries(directory);
  for (uint32_t index = 0, seen = 0; seen < directory->blocksInUse; ++index) {
    if (!entries[index].block) continue;
    ++seen;
    releaseBlock(*heap, entries[index].block, entries[index].handle);
  }
  unlockAndFree(directory->ownHandle);
  *owner = OwnerEntry{0, nullptr};
  --heap->ownerTable->inUse;
}

void shPoolDestroy(PoolHeap* heap) {
  forEachOwner(*heap, [](OwnerEntry& owner) {
    BlockDirectory* directory = owner.directory;
    BlockEntry* entries = blockEntries(directory);
    for (uint32_t index = 0; index < directory->capacity; ++index) {
      if (entries[index].block) unlockAndFree(entries[index].handle);
    }
    unlockAndFree(directory->ownHandle);
  });
  if (heap->spareBlock) unlockAndFree(heap->spareHandle);
  if (heap->ownerTable->ownHandle) unlockAndFree(heap->ownerTable->ownHandle);
  unlockAndFree(heap->ownHandle);
}

uint32_t shPoolPieceSize(PoolHeap*, const void* piece) { return usableSize(piece, loadHeader(piece)); }

uint32_t shPoolPieceTag(const void* piece) { return prefixOf(blockOfPiece(piece, loadHeader(piece)))->tag; }

CATCHBUF* shPoolSetCatch(PoolHeap* heap, CATCHBUF* catchPoint) { return std::exchange(heap->catchPoint, catchPoint); }

uint32_t shPoolSetDefaultTag(PoolHeap* heap, uint32_t tag) { return std::exchange(heap->defaultTag, tag); }

uint32_t shPoolSetNextTag(PoolHeap* heap, uint32_t tag) { return heap->nextTag = tag; }

uint32_t shPoolGetStats(PoolHeap* heap, PoolStats* stats) {
  uint32_t total = 0;
  uint32_t inUse = 0;
  uint32_t freeBytes = 0;
  forEachOwner(*heap, [&](OwnerEntry& owner) {
    BlockDirectory* directory = owner.directory;
    BlockEntry* entries = blockEntries(directory);
    for (uint32_t index = 0; index < directory->capacity; ++index) {
      const BlockEntry& entry = entries[index];
      if (!entry.block) continue;
      DWORD size = GlobalSize(entry.handle);
      total += size;
      if (entry.largeDataOffset) {
        inUse += load32(entry.block + entry.largeDataOffset - 8);
        continue;
      }
      uint32_t blockFree = freeBytesIn(entry.block);
      freeBytes += blockFree;
      inUse += size - kPieceHeaderBytes * prefixOf(entry.block)->livePieces - kFirstPieceOffset - blockFree;
    }
    total += GlobalSize(directory->ownHandle);
  });
  if (heap->ownerTable->ownHandle) total += GlobalSize(heap->ownerTable->ownHandle);
  if (stats) {
    const uint64_t peakBytes = uint64_t{heap->peakBlocks} * heap->blockSize;
    *stats = PoolStats{heap->livePieces, static_cast<uint32_t>(std::min<uint64_t>(peakBytes, UINT32_MAX)),
                       total, total, inUse, freeBytes};
  }
  return total;
}

bool shPoolAllowDumps(bool allowed) { return std::exchange(dumpsAllowed, allowed); }

int shPoolDumpTag(PoolHeap* heap, uint32_t tag, const char* fileName) {
  if (!dumpsAllowed) return 0;
  OFSTRUCT record;
  HFILE file = OpenFile(fileName, &record, OF_CREATE);
  if (file == HFILE_ERROR) return 0;
  bool writing = true;
  forEachOwner(*heap, [&](OwnerEntry& owner) {
    if (tag != 0 && owner.tag != tag) return;
    BlockDirectory* directory = owner.directory;
    BlockEntry* entries = blockEntries(directory);
    for (uint32_t index = 0; writing && index < directory->capacity; ++index) {
      if (!entries[index].block) continue;
      UINT bytes = std::min(GlobalSize(entries[index].handle), kDumpBytesPerBlock);
      writing = _lwrite(file, entries[index].block, bytes) == bytes;
    }
  });
  _lclose(file);
  return writing ? 1 : 0;
}

void* shPoolAllocCounted(PoolHeap* heap, uint32_t size, uint32_t tag) {
  if (size > kCountedLimit) return shPoolAlloc(heap, size, tag);
  auto* piece = static_cast<uint8_t*>(shPoolAlloc(heap, size + 2, tag));
  auto* header = reinterpret_cast<PieceHeader*>(piece - kPieceHeaderBytes);
  header->link |= kTrailerBit;
  store16(piece - kPieceHeaderBytes + header->size - 2, static_cast<uint16_t>(size));
  return piece;
}

uint32_t shPoolTextLength(const void* piece) {
  PieceHeader header = loadHeader(piece);
  if (!(header.link & kTrailerBit)) return static_cast<uint32_t>(std::strlen(static_cast<const char*>(piece)));
  uint16_t counted = load16(bytesOf(piece) - kPieceHeaderBytes + header.size - 2);
  return counted ? counted - 1u : 0u;
}

int32_t shPoolPieceTextLength(const void* piece) {
  const auto* text = static_cast<const char*>(piece);
  uint32_t usable = shPoolPieceSize(nullptr, piece);
  if (text[0] == '\0') return 0;
  if (text[1] == '\0') return 1;
  for (uint32_t index = usable > kTextSearchWindow ? usable - kTextSearchWindow : 0; index < usable; ++index) {
    if (text[index] == '\0') return static_cast<int32_t>(index);
  }
  return -1;
}
