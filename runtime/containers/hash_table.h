// HashTable: items indexed by a text key (object and column names, keywords,
// code-table values, nested rows). Items are caller-owned pointers kept in one
// ShList per bucket; keys are compared case-sensitively. In a multi-key table
// a key is an ShList of texts compared element by element. The table never
// rehashes: callers size it with gfCtlHashPrime.
#pragma once

#include <cstdint>

#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

// The key of an item: a text, or an ShList of texts in a multi-key table.
using HashKeyFn = const void* (*)(void* item);
using HashKeyDataFn = const void* (*)(void* item, void* data);

struct HashTable {
  PoolHeap* heap;  // buckets and their lists live here, under tag
  uint32_t tag;
  ShList** buckets;          // bucketCount entries, null until first used
  HashKeyFn keyFn;           // shHashCreate's callback, or null
  HashKeyDataFn keyDataFn;   // shHashCreateEx's callback, or null
  void* callbackData;        // handed to keyDataFn
  uint16_t bucketCount;
  uint16_t currentBucket;    // bucket of the last hashed key or of the iteration
  uint32_t itemCount;        // 32-bit: tables of code values can pass 65,535
  uint16_t unique;           // 1: an insert whose key is present is refused
  uint16_t multiKey;         // 1: keys are ShLists of texts
};

struct HashStats {
  double loadFactor;        // items per bucket, at least 1.0
  double meanBucketLength;  // over the non-empty buckets
  uint16_t longestBucket;
};

// shHashInsert results.
constexpr int SH_HASH_STORED = 1;
constexpr int SH_HASH_DUPLICATE = 2;

// A table of bucketCount empty buckets in the heap under tag. keyFn gives an
// item's key; null means the item itself is its key text.
HashTable* shHashCreate(uint16_t bucketCount, HashKeyFn keyFn, uint16_t unique, uint16_t multiKey,
                        PoolHeap* heap, uint32_t tag);
// The same with a callback called as keyFn(item, callbackData).
HashTable* shHashCreateEx(uint16_t bucketCount, HashKeyDataFn keyFn, uint16_t unique, uint16_t multiKey,
                          PoolHeap* heap, uint32_t tag, void* callbackData);

// The bucket count for about expectedCount items: the first of 17, 101, 503,
// 1009, 5003 and 10007 that exceeds it, else 10007.
uint16_t gfCtlHashPrime(uint32_t expectedCount);

// Bucket of a text (of a key list's texts, hashed as one run) among n; an
// empty text or a null list gives bucket 0.
uint16_t shHashString(const char* text, uint16_t n);
uint16_t shHashStrings(ShList* texts, uint16_t n);

// Stores item at the end of its bucket: SH_HASH_STORED, or SH_HASH_DUPLICATE
// (nothing stored) in a unique table that holds an equal key. 0 when memory
// for the bucket could not be had.
int shHashInsert(HashTable* table, void* item);

// The first item whose key equals key, or null. The key's bucket becomes the
// current bucket and its cursor rests on the item (cleared when not found).
void* shHashLookup(HashTable* table, const void* key);
// The next item with an equal key after the one found last, searching on from
// the current bucket's cursor; null at the end and always in unique tables.
void* shHashLookupNext(HashTable* table, const void* key);
// Like shHashLookup, but a single-key table is searched without touching the
// cursors or the current bucket, so that an iteration keeps its place.
void* shHashFind(HashTable* table, const void* key);
// Removes and returns the item at the current bucket's cursor (the one found
// by the last lookup), or null when there is none.
void* shHashRemoveCurrent(HashTable* table);
// The key's bucket list (null when it holds nothing), made current.
ShList* shHashBucket(HashTable* table, const void* key);

// Iteration over all items, bucket by bucket in index order, each bucket in
// list order; null at the end. Lookups share the cursors: a lookup inside an
// iteration loses the iteration's place.
void* shHashFirst(HashTable* table);
void* shHashNext(HashTable* table);
// Calls fn(item, data) for every item until fn returns 0: 1 when all were
// visited (also for an empty table), else 0.
int shHashForEach(HashTable* table, void* data, ShListVisitFn fn);

// Destroys every bucket list (not the items); the table stays usable, empty.
void shHashClear(HashTable* table);
// Destroys the bucket lists, the bucket array and the table; items stay.
void shHashDestroy(HashTable* table);
// Fills stats and returns it.
HashStats* shHashLoadFactor(const HashTable* table, HashStats* stats);
