// ShPtrArray, the growable array of pointers of the graph and OLE code.
// Indexes are 1-based: index i lives in slot i - 1. The capacity grows in
// multiples of the array's growth step, the new slots cleared. Operations
// take the array last.
#pragma once

#include <cstdint>

#include "runtime/containers/heap_sort.h"
#include "runtime/objects/sh_object.h"

class ShPtrArray : public ShObject {
 public:
  // An empty array growing `growthStep` slots at a time (a step below 1 is
  // taken as 1, so that growth never divides by zero).
  ShPtrArray(PoolHeap* heap, uint32_t ownerTag, int32_t growthStep);
  // An array with `other`'s growth step and pointers, in this array's heap.
  ShPtrArray(PoolHeap* heap, uint32_t ownerTag, const ShPtrArray& other);
  // Frees the slots.
  ~ShPtrArray() override;

  int32_t count = 0;  // the highest index in use
  int32_t capacity = 0;
  int32_t growthStep;
  void** slots = nullptr;  // capacity pointers
};

// Frees the slots; count and capacity become 0. Returns 0.
int32_t shPtrArrayClear(ShPtrArray* self);

// Stores `pointer` at `index`, growing the capacity to at least the index and
// raising the count to it. Returns the index; 0 for an index below 1 or when
// the slots cannot grow.
int32_t shPtrArraySet(int32_t index, void* pointer, ShPtrArray* self);

// Inserts `pointer` at `index` (0: after the last), moving the pointers from
// the index on up by one; an index beyond the count is shPtrArraySet.
// Returns the index, or 0 when the slots cannot grow.
int32_t shPtrArrayInsert(void* pointer, int32_t index, ShPtrArray* self);

// Removes the pointer at `index`, moving those above it down and clearing
// the last slot. Returns 0, or -1 for an index outside 1..count.
int32_t shPtrArrayRemove(int32_t index, ShPtrArray* self);

// Swaps the pointers at `i` and `j`, first growing the array and raising the
// count to the larger index. Returns 0, or -1 when either is below 1 or the
// slots cannot grow.
int32_t shPtrArraySwap(int32_t i, int32_t j, ShPtrArray* self);

// Sorts indexes 1..count with the heapsort of the list sorts, compare(a, b)
// (or compare(data, a, b)) receiving two stored pointers. Returns 0.
int32_t shPtrArraySort(ShPtrArray* self, ShCompareFn compare);
int32_t shPtrArraySortEx(ShPtrArray* self, void* data, ShCompareExFn compare);

// Makes the capacity at least `n`, rounded up to a multiple of the growth
// step; a capacity already as large is kept. Returns 0, or -1 when the
// slots cannot be had.
int32_t shPtrArrayGrow(int32_t n, ShPtrArray* self);
