// The child-definition table of a report file ("gflookup" in "gfstg") and
// the record a report keeps of the file it came from.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct HashTable;
struct PoolHeap;

// One record of "gflookup" after its 32-bit record count: 44 bytes.
struct ChildLookupEntry {
  char name[42];   // NUL-terminated and zero-filled
  int16_t number;  // N of "source_N" and "object_N", from 1
};
static_assert(sizeof(ChildLookupEntry) == 44);

// Kept by a report built from a report file, zero-filled when first needed.
struct ChildObjectSource {
  HashTable* lookup;      // ChildLookupEntry records by name, or null until read
  IStorage* childStorage;  // "gfstg" while a load is under way, else null
  IStorage* root;          // the open file while a load is under way, else null
  char* fileName;          // the report file's name, or null
};

// Reads "gflookup" from `stream` into a new table of copies in `heap` under
// `tag`; null when the count or the records cannot be read in full. An entry
// whose name fills its 42 bytes without a NUL is left out (no name can
// match it); of entries with equal names the first is kept.
HashTable* gfReadChildLookup(IStream* stream, PoolHeap* heap, uint32_t tag);
