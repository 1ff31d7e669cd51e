// Reading the child-definition table of a report file.
#include "files/report_file/child_lookup.h"

#include <cstring>

#include "files/report_file/stream_reader.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns a counted run of fixed-size records into a hash table keyed by the name inside each
// record. A record is read into a local copy first and gets pool memory only once its name has
// been checked, so one that is left out costs no allocation.
const void* entryName(void* item) { return static_cast<ChildLookupEntry*>(item)->name; }

}  // namespace

HashTable* gfReadChildLookup(IStream* stream, PoolHeap* heap, uint32_t tag) {
  StreamReader reader(stream);
  uint32_t count = 0;
  // Dividing keeps a huge count from overflowing a product: with 100 bytes left, two 44-byte
  // records fit and a count of 3 is refused.
  if (!reader.usable() || !reader.read32(&count) || count > reader.remaining() / sizeof(ChildLookupEntry))
    return nullptr;
  HashTable* table = shHashCreate(gfCtlHashPrime(count), entryName, 1, 0, heap, tag);
  if (table == nullptr) return nullptr;
  for (uint32_t at = 0; at < count; ++at) {
    ChildLookupEntry read{};
    if (!reader.read(&read, sizeof(read))) {
      shHashDestroy(table);
      return nullptr;
    }
    if (std::memchr(read.name, '\0', sizeof(read.name)) == nullptr) continue;
    auto* entry = static_cast<ChildLookupEntry*>(shPoolAlloc(heap, sizeof(ChildLookupEntry), tag));
    if (entry == nullptr) {
      shHashDestroy(table);
      return nullptr;
    }
    *entry = read;
    if (shHashInsert(table, entry) != SH_HASH_STORED) shPoolFree(heap, entry);
  }
  return table;
}
