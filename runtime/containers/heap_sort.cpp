// The heapsort shared by the four sort entries. Positions are 1-based as in
// the classic formulation, so that the order given to equal keys is the one
// every caller has always seen.
#include "runtime/containers/heap_sort.h"

namespace {

// Sorts count pointers with less-than-style compare(a, b) < 0 tests.
template <typename Compare>
void heapSort(void** array, uint64_t count, Compare compare) {
  if (count < 2) return;
  auto at = [array](uint64_t position) -> void*& { return array[position - 1]; };
  uint64_t l = count / 2 + 1;
  uint64_t ir = count;
  for (;;) {
    void* value;
    if (l > 1) {
      value = at(--l);
    } else {
      value = at(ir);
      at(ir) = at(1);
      if (--ir == 1) {
        at(1) = value;
        return;
      }
    }
    uint64_t i = l;
    uint64_t j = l + l;
    while (j <= ir) {
      if (j < ir && compare(at(j), at(j + 1)) < 0) ++j;
      if (compare(value, at(j)) < 0) {
        at(i) = at(j);
        i = j;
        j += j;
      } else {
        j = ir + 1;
      }
    }
    at(i) = value;
  }
}

}  // namespace

void shHeapSort(void** array, uint16_t count, ShCompareFn compare) {
  heapSort(array, count, compare);
}

void shHeapSortEx(void* data, void** array, uint16_t count, ShCompareExFn compare) {
  heapSort(array, count, [data, compare](const void* a, const void* b) { return compare(data, a, b); });
}

void shHeapSortHugePlain(void** array, uint32_t count, ShCompareFn compare) {
  heapSort(array, count, compare);
}

void shHeapSortHuge(void* data, void** array, uint32_t count, ShCompareExFn compare) {
  heapSort(array, count, [data, compare](const void* a, const void* b) { return compare(data, a, b); });
}
