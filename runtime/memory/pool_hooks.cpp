// The noted entries forward to the pool heap; the hooks do nothing.
#include "runtime/memory/pool_hooks.h"

#include "runtime/text/text_helpers.h"

// Each noted entry drops its two trailing notes and returns the plain entry's result unchanged, so
// a heap or piece obtained here can be passed to the plain entries and the other way round.
void* shPoolAllocNoted(PoolHeap* heap, uint32_t size, uint32_t tag, uint32_t, uint32_t) {
  return shPoolAlloc(heap, size, tag);
}

void* shPoolReallocNoted(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag, uint32_t, uint32_t) {
  return shPoolRealloc(heap, piece, size, tag);
}

PoolHeap* shPoolCreateNoted(uint16_t blockSize, uint32_t, uint32_t) { return shPoolCreate(blockSize); }

PoolHeap* shPoolCreateExNoted(uint16_t blockSize, uint16_t blockFlags, uint32_t, uint32_t) {
  return shPoolCreateEx(blockSize, blockFlags);
}

// The copy is made by shStrDup from the text helpers, so what happens to the text is decided
// there.
char* shPoolStrDupNoted(PoolHeap* heap, const char* text, uint32_t tag, uint32_t, uint32_t) {
  return shStrDup(heap, text, tag);
}

void shPoolHookVoidA(uint32_t) {}

void shPoolHookVoidB(uint32_t) {}

void shPoolHookVoidC() {}

int shPoolHookTrue(uint32_t) { return 1; }

void* shPoolHookNull() { return nullptr; }
