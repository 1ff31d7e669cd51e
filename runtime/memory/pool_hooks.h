// Second entries of the pool heap that take two further notes and ignore
// them, and hooks that do nothing, kept for the modules that call them.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

// shPoolAlloc, shPoolRealloc, shPoolCreate and shPoolCreateEx; the notes are
// ignored.
void* shPoolAllocNoted(PoolHeap* heap, uint32_t size, uint32_t tag, uint32_t note1, uint32_t note2);
void* shPoolReallocNoted(PoolHeap* heap, void* piece, uint32_t size, uint32_t tag, uint32_t note1, uint32_t note2);
PoolHeap* shPoolCreateNoted(uint16_t blockSize, uint32_t note1, uint32_t note2);
PoolHeap* shPoolCreateExNoted(uint16_t blockSize, uint16_t blockFlags, uint32_t note1, uint32_t note2);

// A copy of `text` (strlen + 1 bytes, its NUL included) under `tag`.
char* shPoolStrDupNoted(PoolHeap* heap, const char* text, uint32_t tag, uint32_t note1, uint32_t note2);

void shPoolHookVoidA(uint32_t);
void shPoolHookVoidB(uint32_t);
void shPoolHookVoidC();

// Returns 1.
int shPoolHookTrue(uint32_t);

// Returns null.
void* shPoolHookNull();
