// Heapsort of arrays of item pointers with a caller's compare routine: the
// sort behind list sorting, pointer arrays and the row sorts. The sort is in
// place and not stable; the row sorts rely on its exact order of ties, so all
// four forms run the one algorithm.
#pragma once

#include <cstdint>

// compare(a, b) (or compare(data, a, b)): negative, 0 or positive.
using ShCompareFn = int (*)(const void* a, const void* b);
using ShCompareExFn = int (*)(void* data, const void* a, const void* b);

// Sorts count item pointers into ascending order of compare.
void shHeapSort(void** array, uint16_t count, ShCompareFn compare);
void shHeapSortEx(void* data, void** array, uint16_t count, ShCompareExFn compare);

// The same for arrays of any length (the row sorts use these above 16,000
// entries).
void shHeapSortHugePlain(void** array, uint32_t count, ShCompareFn compare);
void shHeapSortHuge(void* data, void** array, uint32_t count, ShCompareExFn compare);
