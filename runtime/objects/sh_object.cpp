// The root object's two table slots and the graph code's current heap.
#include "runtime/objects/sh_object.h"

namespace {

PoolHeap* gCurrentHeap = nullptr;

}  // namespace

void ShObject::shEmptyVirtual() {}

// The heap is read before the destructors run: after them the object's
// fields are no longer its own.
ShObject* ShObject::shObjectDelete(uint16_t flags) {
  PoolHeap* ownHeap = heap;
  this->~ShObject();
  if (flags & SH_DELETE_FREE) shPoolFree(ownHeap, this);
  return this;
}

int shSetCurrentHeap(PoolHeap* heap) {
  gCurrentHeap = heap;
  return 0;
}

int shSetCurrentHeapAlias(PoolHeap* heap) { return shSetCurrentHeap(heap); }

PoolHeap* shGetCurrentHeap() { return gCurrentHeap; }
