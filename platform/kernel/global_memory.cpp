// Global memory blocks behind 16-bit handles. Handles index a table of
// blocks; freed handles wait in a queue so they are reused as late as possible.
#include "platform/kernel/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/fault_points.h"

namespace {

// A block's bytes: exactly as many as were asked for, aligned for any record,
// so that the sanitizer build sees a write past a block's end.
struct StorageRelease {
  // The alignment has to match the one newStorage passes to operator new[], because aligned
  // storage must be released by the matching aligned delete.
  void operator()(std::byte* bytes) const { ::operator delete[](bytes, std::align_val_t{alignof(std::max_align_t)}); }
};
using BlockStorage = std::unique_ptr<std::byte[], StorageRelease>;

// A pointer to an entry holds only until takeHandle grows the vector. The bytes themselves stay
// put when entries move, since only the owning pointer is moved, so addresses from GlobalLock
// survive later allocations.
struct GlobalBlock {
  BlockStorage storage;
  DWORD size = 0;
  UINT flags = 0;
  UINT lockCount = 0;
  bool live = false;
};

struct GlobalHeap {
  std::vector<GlobalBlock> blocks{1};  // handle 0 is never handed out
  std::deque<HGLOBAL> freeHandles;
  std::size_t liveCount = 0;
};

GlobalHeap& heap() {
  static GlobalHeap instance;
  return instance;
}

BlockStorage newStorage(DWORD bytes) {
  // A request for 0 bytes still takes one, so a block of size 0 has an address of its own. With
  // nothrow, a lack of memory comes back as a null pointer, which the callers test.
  void* storage = ::operator new[](bytes == 0 ? 1 : bytes, std::align_val_t{alignof(std::max_align_t)}, std::nothrow);
  return BlockStorage(static_cast<std::byte*>(storage));
}

GlobalBlock* liveBlock(HGLOBAL handle) {
  GlobalHeap& globals = heap();
  if (handle == 0 || handle >= globals.blocks.size()) return nullptr;
  GlobalBlock& block = globals.blocks[handle];
  return block.live ? &block : nullptr;
}

HGLOBAL takeHandle() {
  GlobalHeap& globals = heap();
  // The table grows before any freed handle is reused: a size of 1 gives handle 1, and a size of
  // 65,535 gives handle 65,535, the last one. After that the handle freed longest ago goes first.
  if (globals.blocks.size() <= GLOBAL_HANDLE_COUNT) {
    globals.blocks.emplace_back();
    return static_cast<HGLOBAL>(globals.blocks.size() - 1);
  }
  if (globals.freeHandles.empty()) return 0;
  HGLOBAL handle = globals.freeHandles.front();
  globals.freeHandles.pop_front();
  return handle;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > GLOBAL_LARGEST_BLOCK || faultShouldFail(FaultPoint::GlobalAlloc)) return 0;
  // Storage comes before the handle, so running out of memory uses up no handle; if no handle is
  // left, the owning pointer releases the storage on return.
  auto storage = newStorage(bytes);
  if (!storage) return 0;
  HGLOBAL handle = takeHandle();
  if (handle == 0) return 0;
  if (flags & GMEM_ZEROINIT) std::memset(storage.get(), 0, bytes);
  GlobalHeap& globals = heap();
  GlobalBlock& block = globals.blocks[handle];
  block.storage = std::move(storage);
  block.size = bytes;
  block.flags = flags & ~GMEM_ZEROINIT;
  block.lockCount = 0;
  block.live = true;
  ++globals.liveCount;
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
  GlobalBlock* block = liveBlock(handle);
  if (!block) return 0;
  // Under GMEM_MODIFY `bytes` is ignored, and only the moveable and discardable bits are replaced.
  if (flags & GMEM_MODIFY) {
    block->flags = (block->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) | (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
    return handle;
  }
  if (bytes > GLOBAL_LARGEST_BLOCK || faultShouldFail(FaultPoint::GlobalAlloc)) return 0;
  auto storage = newStorage(bytes);
  if (!storage) return 0;
  // The contents always move to new storage, even when shrinking, so pointers from an earlier
  // GlobalLock are dead after success. Growing from 10 to 16 bytes copies 10 and, under
  // GMEM_ZEROINIT, clears the last 6. The lock count carries over.
  std::memcpy(storage.get(), block->storage.get(), bytes < block->size ? bytes : block->size);
  if ((flags & GMEM_ZEROINIT) && bytes > block->size) {
    std::memset(storage.get() + block->size, 0, bytes - block->size);
  }
  block->storage = std::move(storage);
  block->size = bytes;
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  GlobalBlock* block = liveBlock(handle);
  if (!block) return handle;
  GlobalHeap& globals = heap();
  *block = GlobalBlock{};
  // The reset above released the storage and dropped any locks still counted, so a locked block is
  // freed like any other.
  globals.freeHandles.push_back(handle);
  --globals.liveCount;
  return 0;
}

void* GlobalLock(HGLOBAL handle) {
  GlobalBlock* block = liveBlock(handle);
  if (!block) return nullptr;
  // The count stops at 255, so that it fits the low byte GlobalFlags reports and never runs into
  // the flag bits.
  if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
  return block->storage.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalBlock* block = liveBlock(handle);
  // FALSE covers a bad handle, a block that was not locked and the release of the last lock alike.
  if (!block || block->lockCount == 0) return FALSE;
  --block->lockCount;
  return block->lockCount > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL handle) {
  GlobalBlock* block = liveBlock(handle);
  return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
  GlobalBlock* block = liveBlock(handle);
  if (!block) return 0;
  return (block->flags & GMEM_DISCARDABLE) | block->lockCount;
}

// Rarely asked, so a walk of the table rather than an index that every
// allocation and free would have to keep.
HGLOBAL GlobalHandle(const void* address) {
  GlobalHeap& globals = heap();
  for (std::size_t handle = 1; handle < globals.blocks.size(); ++handle) {
    const GlobalBlock& block = globals.blocks[handle];
    if (block.live && block.storage.get() == address) return static_cast<HGLOBAL>(handle);
  }
  return 0;
}

void hmemcpy(void* destination, const void* source, long bytes) {
  // memmove allows the two ranges to overlap; a zero or negative count copies nothing.
  if (bytes > 0) std::memmove(destination, source, static_cast<std::size_t>(bytes));
}

std::size_t globalLiveBlockCount() { return heap().liveCount; }
