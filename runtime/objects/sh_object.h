// The root of the class library the graph and OLE classes are built on. An
// object is a piece of its owner's pool heap: it knows the heap and owner tag
// it was allocated under and can delete itself into that heap. Every class's
// table of virtual operations begins with the same two slots: an operation
// that does nothing, then the deleting destructor. The graph code allocates
// its objects from one current heap, kept here.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/memory/pool_heap.h"

// Bit 0 of the deleting destructor's flags: free the object into its heap.
constexpr uint16_t SH_DELETE_FREE = 0x0001;

class ShObject {
 public:
  ShObject(PoolHeap* heap, uint32_t ownerTag) : heap(heap), ownerTag(ownerTag) {}
  ShObject(const ShObject&) = delete;
  ShObject& operator=(const ShObject&) = delete;

  // Slot 0 of every table: does nothing.
  virtual void shEmptyVirtual();

  // Slot 1 of every table: runs the destructors of the object's classes,
  // most derived first, and with SH_DELETE_FREE in `flags` frees the object
  // into its own heap. Returns the object's address.
  virtual ShObject* shObjectDelete(uint16_t flags);

  virtual ~ShObject() = default;

  PoolHeap* heap;
  uint32_t ownerTag;
};

// Allocates a T under `heap` and `tag`, clears it and constructs it with the
// heap, the tag and `arguments`; null when the pool hands out nothing. The
// object is the caller's until its deleting destructor runs or the tag is
// freed.
template <typename T, typename... Arguments>
T* shObjectNew(PoolHeap* heap, uint32_t tag, Arguments&&... arguments) {
  void* memory = shPoolAlloc(heap, sizeof(T), tag);
  if (!memory) return nullptr;
  std::memset(memory, 0, sizeof(T));
  return new (memory) T(heap, tag, std::forward<Arguments>(arguments)...);
}

// Keeps `heap` as the current heap of the graph code; returns 0.
// shSetCurrentHeapAlias is the same entry under a second name.
int shSetCurrentHeap(PoolHeap* heap);
int shSetCurrentHeapAlias(PoolHeap* heap);

// The current heap, null until one is set.
PoolHeap* shGetCurrentHeap();
