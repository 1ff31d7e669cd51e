// The pool heap: a sub-allocating heap that carves small pieces out of global
// memory blocks, gives every big piece a block of its own, and files every
// block under an owner tag, so that an operation can allocate under a mark of
// its own and release all of it with one call. Every engine module allocates
// from one; a failed allocation asks the user to retry or end the program.
#pragma once

#include <cstdint>

#include "platform/kernel/catch_throw.h"
#include "platform/win_types.h"

// An allocation mark: an owner tag handed out for one operation.
using AllocMark = uint32_t;

struct OwnerTable;

// One heap, living in a global block of its own that stays locked while the
// heap lives; the heap is named by the pointer to it.
struct PoolHeap {
  OwnerTable* ownerTable;  // at first the table that lies inside the heap block
  CATCHBUF* catchPoint;    // where out-of-memory unwinds to; null: ask the user
  uint32_t defaultTag;     // used when an operation is given tag 0
  uint32_t nextTag;        // the next tag shPoolNewTag hands out
  uint32_t livePieces;     // over all blocks
  uint32_t peakBlocks;     // the most blocks held at once
  uint32_t liveBlocks;     // small-piece blocks and large pieces held
  uint32_t blockSize;      // the size of the last standard block made
  HGLOBAL ownHandle;       // the heap block
  uint16_t blockFlags;     // GlobalAlloc flags of every block
  uint8_t* spareBlock;     // one empty block kept for the next new block, or null
  HGLOBAL spareHandle;
  uint32_t lastOwner;      // the owner entry found last, tried first next time
};

// Filled by shPoolGetStats.
struct PoolStats {
  uint32_t livePieces;
  uint32_t peakBlockBytes;   // peak blocks x current block size (at most UINT32_MAX)
  uint32_t totalBytes;       // every block, directory and grown owner table
  uint32_t totalBytesAgain;  // the same sum
  uint32_t bytesInUse;
  uint32_t bytesFree;        // bytes on the blocks' free lists
};

// Pieces of more than this many bytes get a global block of their own.
constexpr uint32_t kPoolLargestSmallPiece = 63996;

// Every piece handed out is aligned to this many bytes.
constexpr uint32_t kPoolPieceAlignment = 8;

// The block size a heap starts with when its creator passes 0.
constexpr uint16_t kPoolDefaultBlockSize = 4088;

// Creates a heap whose blocks are GMEM_MOVEABLE global memory. `blockSize` 0
// means kPoolDefaultBlockSize. Never returns null: when memory cannot be had
// the out-of-memory loop runs (see shPoolAlloc). shPoolCreateAlias is the
// same entry under a second name.
PoolHeap* shPoolCreate(uint16_t blockSize);
PoolHeap* shPoolCreateAlias(uint16_t blockSize);

// The same with `blockFlags` as the GlobalAlloc flags of every block (the OLE
// layer passes GMEM_SHARE | GMEM_MOVEABLE).
PoolHeap* shPoolCreateEx(uint16_t blockSize, uint16_t blockFlags);

// Returns `size` uncleared bytes under `tag` (0: the default tag), aligned to
// kPoolPieceAlignment; the piece belongs to the heap until freed one by one or
// with its tag. A tag at or above the tag counter moves the counter past it.
// Standard blocks grow from 4 KB to 128 KB as the live pieces double past
// 100,000. When no block can be had and a catch point is set, Throw(catch
// point, 1); otherwise a task-modal "Out of Memory" box offers Retry, which
// tries again, and Cancel, which destroys the heap and ends the program. The
// first box defaults to Retry and later ones to Cancel, so that nobody
// answering ends the loop after one retry; a size beyond any global block
// (GLOBAL_LARGEST_BLOCK) is not retried at all. Returns null only when the
// tag's directory cannot be found or made, which this heap never meets;
// callers test for null all the same.
void* shPoolAlloc(PoolHeap* heap, uint32_t size, uint32_t tag);

// Returns a piece of `size` bytes holding the old piece's contents (as many
// as fit); the result may lie under the new tag. A null piece is allocated.
// A large piece under the same tag, or a small piece alone in a block of its
// own, is resized where it is; otherwise the contents move to a new piece and
// the old one is freed. Returns null when the piece's block is not in its
// owner's directory. Memory failures as for shPoolAlloc.
void* shPoolRealloc(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag);

// Frees a piece; null, and a piece whose block the heap does not know, are
// ignored. A block left without live pieces is released.
void shPoolFree(PoolHeap* heap, void* piece);

// An array of `size` bytes of `elementSize`-byte elements that may pass
// 64 KB. A big array starts 65,520 mod elementSize bytes into its block's
// data, so that no element crosses a 64 KB boundary of the block. Elements
// whose alignment divides 16 are aligned.
void* shPoolAllocHuge(PoolHeap* heap, uint32_t size, uint32_t tag, uint16_t elementSize);

// Resizes a huge array, keeping its contents: null is allocated, sizes that
// fit a small piece go through shPoolRealloc, a big array under the same tag
// is resized in place, anything else moves to a new array.
void* shPoolReallocHuge(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag, uint16_t elementSize);

// Hands out the next tag (a fresh mark). shPoolNewMark is a second entry.
AllocMark shPoolNewTag(PoolHeap* heap);
AllocMark shPoolNewMark(PoolHeap* heap);

// Called by each operation that takes a mark, with the operation's name
// ("gfCompile", "gfSaveFile"...). It does nothing.
void shPoolTraceMark(PoolHeap* heap, AllocMark mark, const char* routineName);

// Frees every piece and block of `tag` (0: the default tag) and forgets the
// tag; an unknown tag is ignored. Whole blocks go without visiting pieces.
void shPoolFreeTag(PoolHeap* heap, uint32_t tag);

// Releases every block, directory and table of the heap, and the heap block
// last. The heap pointer is dead afterwards.
void shPoolDestroy(PoolHeap* heap);

// The usable bytes of a piece (the heap is not used).
uint32_t shPoolPieceSize(PoolHeap* heap, const void* piece);

// The owner tag of the block holding a piece.
uint32_t shPoolPieceTag(const void* piece);

// Sets the catch point out-of-memory unwinds to (null: ask the user) and
// returns the previous one.
CATCHBUF* shPoolSetCatch(PoolHeap* heap, CATCHBUF* catchPoint);

// Sets the default tag and returns the previous one.
uint32_t shPoolSetDefaultTag(PoolHeap* heap, uint32_t tag);

// Sets the tag counter and returns the value set.
uint32_t shPoolSetNextTag(PoolHeap* heap, uint32_t tag);

// Fills `stats` (which may be null) and returns the total bytes the heap holds.
uint32_t shPoolGetStats(PoolHeap* heap, PoolStats* stats);

// Allows or forbids shPoolDumpTag for the whole process and returns the
// previous setting. Dumps are forbidden until a host or a debugging session
// allows them, because a heap's raw bytes can hold passwords and connection
// texts.
bool shPoolAllowDumps(bool allowed);

// Writes, for every owner whose tag is `tag` (every owner for 0), the first
// 4,076 bytes of each of its blocks (fewer for a shorter block) to a new file
// `fileName`, stopping at the first short write. Returns 1, or 0 when the file
// cannot be created, a write fell short (the file then holds what went
// before it) or dumps are not allowed.
int shPoolDumpTag(PoolHeap* heap, uint32_t tag, const char* fileName);

// Allocates `size` + 2 bytes and keeps `size` in the piece's last two bytes,
// so that shPoolTextLength answers without scanning; sizes above 63,994 are
// allocated plainly.
void* shPoolAllocCounted(PoolHeap* heap, uint32_t size, uint32_t tag);

// The length of the text in a piece: the counted size - 1 for a counted
// piece, else the length up to its NUL.
uint32_t shPoolTextLength(const void* piece);

// The length of a text that fills its piece: 0 for an empty text, 1 for a
// one-character text, else the position of the first NUL among the piece's
// last 16 usable bytes (the most a piece can exceed its request), -1 when
// none of them is NUL.
int32_t shPoolPieceTextLength(const void* piece);
