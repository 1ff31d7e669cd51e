// Releasing a reference-counted text.
#include "expr/ref_string.h"

#include "runtime/pool_heap.h"

// Counts a pool text's reference down; releasing the last one frees it.
void gfRefStringRelease(PoolHeap* heap, RefString* string) {
  if (string == nullptr) return;
  if (--string->references <= 0) shPoolFree(heap, string);
}
