// HashTable operations: the rotating XOR hash, bucket lists made on first
// use, lookups that leave the bucket's cursor on the item found, and
// iteration that shares those cursors.
#include "runtime/containers/hash_table.h"

#include <algorithm>
#include <cstring>

namespace {

// The bit pushed out at the top comes back in at bit 0, so no bit of the running hash is lost:
// 0x80000001 becomes 0x00000003.
uint32_t rotateLeft(uint32_t h) { return (h << 1) | (h >> 31); }

// One more text folded into a running hash. Bytes are taken as signed
// characters, sign-extended, whatever the platform's char is.
uint32_t hashMore(uint32_t h, const char* text) {
  // The empty text leaves h unchanged. For "ab" from 0, 'a' gives 0x61, which rotates to 0xC2, and
  // XOR with 0x62 gives 0xA0, so among 17 buckets the text lands in bucket 160 % 17 = 7.
  for (const char* p = text; *p != '\0'; ++p) {
    // Sign extension lets a byte of 0x80 or more flip the upper 24 bits as well: 0xE9 enters as
    // 0xFFFFFFE9. Dropping the signed char step would move such texts to other buckets where char
    // is unsigned.
    h = rotateLeft(h) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
  }
  return h;
}

// The bucket of a hash among n: |h| taken as a signed 32-bit value, then
// modulo n.
uint16_t bucketOfHash(uint32_t h, uint16_t n) {
  // The negation is done unsigned because 0x80000000 has no positive int32_t counterpart; here it
  // simply stays 2^31. A hash of 0xFFFFFFFF becomes 1.
  const uint32_t magnitude = static_cast<int32_t>(h) < 0 ? 0u - h : h;
  return static_cast<uint16_t>(magnitude % n);
}

// The callback with data wins over the plain one. With neither, the item is its own key and must
// itself be a NUL-terminated text, or a ShList of texts in a multiKey table.
const void* keyOf(const HashTable* table, void* item) {
  if (table->keyDataFn != nullptr) return table->keyDataFn(item, table->callbackData);
  if (table->keyFn != nullptr) return table->keyFn(item);
  return item;
}

// The table's multiKey flag alone decides how the untyped key is read, so callers must pass the
// matching kind. The const_cast is needed because hashing a key list moves its cursor and leaves
// it cleared.
uint16_t bucketOf(const HashTable* table, const void* key) {
  if (table->multiKey) return shHashStrings(const_cast<ShList*>(static_cast<const ShList*>(key)), table->bucketCount);
  return shHashString(static_cast<const char*>(key), table->bucketCount);
}

// Key lists are walked node by node, not by cursor, because both sides may
// be one and the same list.
bool keyListsEqual(const ShList* a, const ShList* b) {
  // Equal counts are settled first, so one counter can bound both walks. Two empty lists are
  // equal, and their nodes are never touched.
  const uint32_t count = shListCount(a);
  if (count != shListCount(b)) return false;
  const ShListNode* na = count ? a->first : nullptr;
  const ShListNode* nb = count ? b->first : nullptr;
  for (uint32_t i = 0; i < count; ++i, na = na->next, nb = nb->next) {
    if (std::strcmp(static_cast<const char*>(na->item), static_cast<const char*>(nb->item)) != 0) return false;
  }
  return true;
}

bool keysEqual(const HashTable* table, const void* key, void* item) {
  const void* itemKey = keyOf(table, item);
  if (table->multiKey) return keyListsEqual(static_cast<const ShList*>(key), static_cast<const ShList*>(itemKey));
  return std::strcmp(static_cast<const char*>(key), static_cast<const char*>(itemKey)) == 0;
}

// Searches the list from its cursor on; the cursor rests on the item found,
// or is cleared at the end.
void* searchFromCursor(const HashTable* table, ShList* list, const void* key) {
  while (list->cursor != nullptr) {
    void* item = list->cursor->item;
    if (keysEqual(table, key, item)) return item;
    shListNext(list);
  }
  return nullptr;
}

ShList* currentList(const HashTable* table) { return table->buckets[table->currentBucket]; }

HashTable* createTable(uint16_t bucketCount, uint16_t unique, uint16_t multiKey, PoolHeap* heap, uint32_t tag) {
  if (bucketCount == 0) return nullptr;
  auto* table = static_cast<HashTable*>(shPoolAlloc(heap, sizeof(HashTable), tag));
  if (table == nullptr) return nullptr;
  auto** buckets = static_cast<ShList**>(shPoolAlloc(heap, bucketCount * sizeof(ShList*), tag));
  if (buckets == nullptr) {
    shPoolFree(heap, table);
    return nullptr;
  }
  // A null bucket means that no list has been made yet; shHashInsert relies on this to create one
  // on demand.
  std::fill_n(buckets, bucketCount, nullptr);
  *table = HashTable{heap, tag, buckets, nullptr, nullptr, nullptr, bucketCount, 0, 0, unique, multiKey};
  return table;
}

}  // namespace

HashTable* shHashCreate(uint16_t bucketCount, HashKeyFn keyFn, uint16_t unique, uint16_t multiKey, PoolHeap* heap,
                        uint32_t tag) {
  HashTable* table = createTable(bucketCount, unique, multiKey, heap, tag);
  if (table != nullptr) table->keyFn = keyFn;
  return table;
}

HashTable* shHashCreateEx(uint16_t bucketCount, HashKeyDataFn keyFn, uint16_t unique, uint16_t multiKey,
                          PoolHeap* heap, uint32_t tag, void* callbackData) {
  HashTable* table = createTable(bucketCount, unique, multiKey, heap, tag);
  if (table == nullptr) return nullptr;
  table->keyDataFn = keyFn;
  table->callbackData = callbackData;
  return table;
}

// Picks the first listed prime strictly above the count: 16 gives 17, but 17 gives 101. From 5003
// upward the answer stays 10007.
uint16_t gfCtlHashPrime(uint32_t expectedCount) {
  for (uint16_t prime : {17, 101, 503, 1009, 5003}) {
    if (prime > expectedCount) return prime;
  }
  return 10007;
}

uint16_t shHashString(const char* text, uint16_t n) {
  if (n == 0) return 0;
  return bucketOfHash(hashMore(0, text), n);
}

uint16_t shHashStrings(ShList* texts, uint16_t n) {
  if (texts == nullptr || n == 0) return 0;
  uint32_t h = 0;
  // The texts run into one hash with no separator, so {"ab", "c"} and {"a", "bc"} share a bucket;
  // keyListsEqual is what tells them apart.
  for (void* text = shListFirst(texts); text != nullptr; text = shListNext(texts)) {
    h = hashMore(h, static_cast<const char*>(text));
  }
  texts->cursor = nullptr;
  return bucketOfHash(h, n);
}

int shHashInsert(HashTable* table, void* item) {
  if (table == nullptr) return 0;
  // The key is taken from the item again at each comparison, not stored. An item's key must
  // therefore not change while it is in the table, or lookups will search a different bucket.
  const void* key = keyOf(table, item);
  // On a duplicate nothing is stored, and the cursor is left on the item already there.
  if (table->unique && shHashLookup(table, key) != nullptr) return SH_HASH_DUPLICATE;
  table->currentBucket = bucketOf(table, key);
  ShList*& list = table->buckets[table->currentBucket];
  if (list == nullptr) list = shListCreate(table->heap, table->tag);
  const int stored = shListAppend(list, item);
  if (stored) ++table->itemCount;
  return stored;
}

// Even a miss changes currentBucket, so a lookup in the middle of a shHashFirst/shHashNext walk
// disturbs that walk.
void* shHashLookup(HashTable* table, const void* key) {
  if (table == nullptr) return nullptr;
  table->currentBucket = bucketOf(table, key);
  ShList* list = currentList(table);
  if (list == nullptr) return nullptr;
  shListFirst(list);
  return searchFromCursor(table, list, key);
}

// Resumes after the last item found without hashing the key again, so it must follow a
// shHashLookup for the same key. A unique table holds at most one match and is answered at once.
void* shHashLookupNext(HashTable* table, const void* key) {
  if (table == nullptr || table->unique) return nullptr;
  ShList* list = currentList(table);
  if (list == nullptr || list->cursor == nullptr) return nullptr;
  shListNext(list);
  return searchFromCursor(table, list, key);
}

// For single-text keys this walks the nodes directly, leaving currentBucket and the cursors alone,
// so it can be used during an iteration. Multi-key tables go through shHashLookup and do move
// them.
void* shHashFind(HashTable* table, const void* key) {
  if (table == nullptr) return nullptr;
  if (table->multiKey) return shHashLookup(table, key);
  const ShList* list = table->buckets[bucketOf(table, key)];
  const ShListNode* node = list != nullptr && list->count ? list->first : nullptr;
  for (uint32_t left = shListCount(list); left > 0; --left, node = node->next) {
    if (keysEqual(table, key, node->item)) return node->item;
  }
  return nullptr;
}

// Acts on the item that the last lookup or iteration step left under the cursor. An emptied list
// stays in its bucket, which is why other functions test the count and not just the pointer.
void* shHashRemoveCurrent(HashTable* table) {
  if (table == nullptr) return nullptr;
  void* item = shListRemoveCurrent(currentList(table));
  if (item != nullptr) --table->itemCount;
  return item;
}

// The list may also hold items with other keys that hash to the same bucket, so the caller has to
// compare keys itself.
ShList* shHashBucket(HashTable* table, const void* key) {
  if (table == nullptr) return nullptr;
  table->currentBucket = bucketOf(table, key);
  ShList* list = currentList(table);
  return shListCount(list) != 0 ? list : nullptr;
}

void* shHashFirst(HashTable* table) {
  if (table == nullptr) return nullptr;
  for (uint16_t bucket = 0; bucket < table->bucketCount; ++bucket) {
    if (shListCount(table->buckets[bucket]) != 0) {
      table->currentBucket = bucket;
      return shListFirst(table->buckets[bucket]);
    }
  }
  return nullptr;
}

void* shHashNext(HashTable* table) {
  if (table == nullptr) return nullptr;
  ShList* list = currentList(table);
  void* item = shListNext(list);
  // The cursor, not the item, tells whether the bucket is exhausted, so a stored null item does
  // not end the bucket early.
  if (shListGetCursor(list) != nullptr) return item;
  for (uint32_t bucket = table->currentBucket + 1u; bucket < table->bucketCount; ++bucket) {
    if (shListCount(table->buckets[bucket]) != 0) {
      table->currentBucket = static_cast<uint16_t>(bucket);
      return shListFirst(table->buckets[bucket]);
    }
  }
  return nullptr;
}

// A 0 from shListForEach ends the walk over the remaining buckets too. An empty table yields 1.
int shHashForEach(HashTable* table, void* data, ShListVisitFn fn) {
  if (table == nullptr) return 0;
  for (uint16_t bucket = 0; bucket < table->bucketCount; ++bucket) {
    ShList* list = table->buckets[bucket];
    if (list != nullptr && shListForEach(list, data, fn) == 0) return 0;
  }
  return 1;
}

// The bucket array is kept, with its entries back to null, so the table can be filled again.
void shHashClear(HashTable* table) {
  if (table == nullptr) return;
  for (uint16_t bucket = 0; bucket < table->bucketCount; ++bucket) {
    shListDestroy(table->buckets[bucket]);
    table->buckets[bucket] = nullptr;
  }
  table->itemCount = 0;
}

void shHashDestroy(HashTable* table) {
  if (table == nullptr) return;
  shHashClear(table);
  // The table goes last, because its heap and buckets fields are still needed here.
  shPoolFree(table->heap, table->buckets);
  shPoolFree(table->heap, table);
}

HashStats* shHashLoadFactor(const HashTable* table, HashStats* stats) {
  uint32_t nonEmpty = 0;
  uint32_t longest = 0;
  for (uint16_t bucket = 0; bucket < table->bucketCount; ++bucket) {
    const uint32_t length = shListCount(table->buckets[bucket]);
    if (length != 0) ++nonEmpty;
    longest = std::max(longest, length);
  }
  const double load = static_cast<double>(table->itemCount) / table->bucketCount;
  // The reported load never drops below 1.0: 5 items in 17 buckets give 1.0, 34 items give 2.0.
  stats->loadFactor = std::max(load, 1.0);
  // Averages over occupied buckets only: 6 items spread over 3 of 17 buckets give 2.0.
  stats->meanBucketLength = nonEmpty ? static_cast<double>(table->itemCount) / nonEmpty : 0.0;
  // Capped instead of cut to 16 bits, where a length of 65536 would turn into 0.
  stats->longestBucket = static_cast<uint16_t>(std::min<uint32_t>(longest, UINT16_MAX));
  return stats;
}
