// Byte helpers over memory of any size: comparison, copies and fills with
// 32-bit counts, as the engine uses them on arrays that pass 64 KB.
#pragma once

#include <cstdint>

// The difference of the first unequal bytes (a - b, as unsigned bytes), or 0
// when all `count` bytes are equal.
int shMemCmp(const void* a, const void* b, uint32_t count);

// Copies `count` bytes and returns `destination`. Overlapping areas are
// copied as shMemMove copies them.
void* shMemCpy(void* destination, const void* source, uint32_t count);

// Copies `count` bytes between areas that may overlap; returns `destination`.
void* shMemMove(void* destination, const void* source, uint32_t count);

// Fills `count` bytes with `value` and returns `destination`.
void* shMemSet(void* destination, int value, uint32_t count);
