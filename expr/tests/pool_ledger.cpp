// The wrapped pool entries behind the ledger. The linker sends every call of
// shPoolAlloc, shPoolRealloc and shPoolFree made outside the pool's own file
// to the __wrap_ functions here, which note the piece and call the real
// entry.
#include "expr/tests/pool_ledger.h"

#include <cstdint>
#include <unordered_set>

struct PoolHeap;

namespace {

std::unordered_set<const void*>& live() {
  static std::unordered_set<const void*> pieces;
  return pieces;
}

std::size_t badFrees = 0;

void noteFree(const void* piece) {
  if (piece == nullptr) return;
  if (live().erase(piece) == 0) ++badFrees;
}

void noteAlloc(const void* piece) {
  if (piece != nullptr) live().insert(piece);
}

}  // namespace

// The Itanium-mangled names of shPoolAlloc(PoolHeap*, uint32_t, uint32_t),
// shPoolRealloc(PoolHeap*, void*, uint32_t, uint32_t) and
// shPoolFree(PoolHeap*, void*).
extern "C" {
void* __real__Z11shPoolAllocP8PoolHeapjj(PoolHeap* heap, uint32_t size, uint32_t tag);
void* __real__Z13shPoolReallocP8PoolHeapPvjj(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag);
void __real__Z10shPoolFreeP8PoolHeapPv(PoolHeap* heap, void* piece);

void* __wrap__Z11shPoolAllocP8PoolHeapjj(PoolHeap* heap, uint32_t size, uint32_t tag) {
  void* piece = __real__Z11shPoolAllocP8PoolHeapjj(heap, size, tag);
  noteAlloc(piece);
  return piece;
}

void* __wrap__Z13shPoolReallocP8PoolHeapPvjj(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag) {
  void* moved = __real__Z13shPoolReallocP8PoolHeapPvjj(heap, piece, size, tag);
  if (moved != nullptr) {
    noteFree(piece);
    noteAlloc(moved);
  }
  return moved;
}

void __wrap__Z10shPoolFreeP8PoolHeapPv(PoolHeap* heap, void* piece) {
  noteFree(piece);
  __real__Z10shPoolFreeP8PoolHeapPv(heap, piece);
}
}

void ledgerReset() {
  live().clear();
  badFrees = 0;
}

std::size_t ledgerLivePieces() { return live().size(); }

std::size_t ledgerBadFrees() { return badFrees; }

bool ledgerIsLive(const void* piece) { return live().count(piece) != 0; }
