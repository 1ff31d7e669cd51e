// ShPtrArray's slots: growth in whole steps through the pool's reallocation,
// and the shifts of insertion and removal.
#include "runtime/objects/sh_ptr_array.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most slots whose bytes a pool piece can count.
constexpr int64_t kMostSlots = UINT32_MAX / sizeof(void*);

}  // namespace

// Growth divides by the step, so it is held to at least 1.
ShPtrArray::ShPtrArray(PoolHeap* heap, uint32_t ownerTag, int32_t growthStep)
    : ShObject(heap, ownerTag), growthStep(std::max(growthStep, int32_t{1})) {}

ShPtrArray::ShPtrArray(PoolHeap* heap, uint32_t ownerTag, const ShPtrArray& other)
    : ShPtrArray(heap, ownerTag, other.growthStep) {
  // An empty source, or slots that cannot be had, leaves the copy empty.
  if (other.count == 0 || shPtrArrayGrow(other.count, this) != 0) return;
  std::copy(other.slots, other.slots + other.count, slots);
  count = other.count;
}

ShPtrArray::~ShPtrArray() { shPtrArrayClear(this); }

// Frees the slots alone, not what they point to; the array can be filled again afterwards.
int32_t shPtrArrayClear(ShPtrArray* self) {
  if (self->slots) shPoolFree(self->heap, self->slots);
  self->slots = nullptr;
  self->count = 0;
  self->capacity = 0;
  return 0;
}

int32_t shPtrArrayGrow(int32_t n, ShPtrArray* self) {
  int64_t step = self->growthStep;
  // Rounds up to whole steps: with a step of 8, n = 8 gives 8 and n = 9 gives 16. The 64-bit sum
  // keeps a large n from overflowing before the limits are checked.
  int64_t capacity = step * ((int64_t{n} - 1) / step + 1);
  if (capacity <= self->capacity) return 0;
  if (capacity > kMostSlots || capacity > INT32_MAX) return -1;
  auto* slots = static_cast<void**>(
      shPoolRealloc(self->heap, self->slots, static_cast<uint32_t>(capacity * sizeof(void*)), self->ownerTag));
  if (!slots) return -1;
  // Slots past the count stay null, so raising the count over a gap shows nulls, not stray bytes.
  std::fill(slots + self->capacity, slots + capacity, nullptr);
  self->slots = slots;
  self->capacity = static_cast<int32_t>(capacity);
  return 0;
}

int32_t shPtrArraySet(int32_t index, void* pointer, ShPtrArray* self) {
  // Returns 0 on failure, which no stored pointer's index can be, since indices start at 1.
  if (index < 1 || shPtrArrayGrow(index, self) != 0) return 0;
  self->count = std::max(self->count, index);
  self->slots[index - 1] = pointer;
  return index;
}

int32_t shPtrArrayInsert(void* pointer, int32_t index, ShPtrArray* self) {
  if (index == 0) index = self->count + 1;
  // Past the end nothing needs shifting: with 3 pointers, index 6 leaves slots 4 and 5 null and
  // makes the count 6.
  if (index < 1 || index > self->count) return shPtrArraySet(index, pointer, self);
  if (shPtrArrayGrow(self->count + 1, self) != 0) return 0;
  // Taken after the growth, which may have moved the slots.
  void** at = self->slots + (index - 1);
  std::memmove(at + 1, at, (self->count - (index - 1)) * sizeof(void*));
  *at = pointer;
  ++self->count;
  return index;
}

int32_t shPtrArrayRemove(int32_t index, ShPtrArray* self) {
  if (index < 1 || index > self->count) return -1;
  void** at = self->slots + (index - 1);
  // Closes the gap: removing index 2 of 5 moves three pointers down.
  std::memmove(at, at + 1, (self->count - index) * sizeof(void*));
  self->slots[self->count - 1] = nullptr;
  --self->count;
  return 0;
}

int32_t shPtrArraySwap(int32_t i, int32_t j, ShPtrArray* self) {
  if (i < 1 || j < 1) return -1;
  int32_t larger = std::max(i, j);
  // An index past the count extends the array, so swapping with it moves a null in.
  if (shPtrArrayGrow(larger, self) != 0) return -1;
  self->count = std::max(self->count, larger);
  std::swap(self->slots[i - 1], self->slots[j - 1]);
  return 0;
}

int32_t shPtrArraySort(ShPtrArray* self, ShCompareFn compare) {
  shHeapSortHugePlain(self->slots, static_cast<uint32_t>(self->count), compare);
  return 0;
}

int32_t shPtrArraySortEx(ShPtrArray* self, void* data, ShCompareExFn compare) {
  shHeapSortHuge(data, self->slots, static_cast<uint32_t>(self->count), compare);
  return 0;
}
