// RefString: a reference-counted text in a control's pool, the result of
// every string evaluation. Whoever holds a reference releases it.
#pragma once

#include <cstdint>

struct PoolHeap;

struct RefString {
  int32_t references;
  char text[];  // NUL-terminated
};

// Drops one reference of `string` (null is ignored) and frees it in `heap`
// when none is left.
void gfRefStringRelease(PoolHeap* heap, RefString* string);
