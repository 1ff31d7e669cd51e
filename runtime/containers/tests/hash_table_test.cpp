// HashTable: bucket numbers of the rotating hash, unique and repeated keys,
// multi-key lookups, removal, iteration and the statistics.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/containers/hash_table.h"
#include "runtime/tests/pool_fixture.h"

namespace {

struct Named {
  const char* name;
  int value;
};

// The table compares the text this returns, so a Named and its name must stay alive and unchanged
// while stored.
const void* nameOf(void* item) { return static_cast<Named*>(item)->name; }

class HashTableTest : public PoolTest {
 protected:
  HashTable* namedTable(uint16_t unique) { return shHashCreate(101, nameOf, unique, 0, heap, tag); }

  // A list of texts in the heap, as multi-key tables take their keys.
  ShList* keyList(std::initializer_list<const char*> texts) {
    // The list holds the text pointers, not copies, and its cursor is left on the last text
    // appended.
    ShList* list = shListCreate(heap, tag);
    for (const char* text : texts) shListAppend(list, const_cast<char*>(text));
    return list;
  }
};

// The cases sit on both sides of each step: a count equal to a prime moves on to the next one (16
// gives 17, 17 gives 101), until 10007 caps the result.
TEST(HashPrime, PicksTheFirstPrimeAboveTheExpectedCount) {
  const struct {
    uint32_t expected;
    uint16_t buckets;
  } cases[] = {{0, 17}, {16, 17}, {17, 101}, {100, 101}, {101, 503}, {502, 503}, {503, 1009},
               {1009, 5003}, {5002, 5003}, {5003, 10007}, {10006, 10007}, {10007, 10007}, {1000000, 10007}};
  for (const auto& c : cases) EXPECT_EQ(gfCtlHashPrime(c.expected), c.buckets) << c.expected;
}

// Expected buckets worked out by hand from h = rotl(h, 1) ^ signed byte and
// |h| modulo n: "\xE9" hashes to -23, so its bucket is 23 modulo n.
TEST(HashString, BucketsOfFixedKeys) {
  // For "ab", h is 97 after the first byte, then 194 ^ 98 = 160, which gives 59 modulo 101 and 7
  // modulo 17. For "\xE9\xE9", -23 rotates to -45, and -45 ^ -23 = 58. The literal "\xE9" "a" is
  // split because a hex escape would otherwise take in the a as a further digit.
  const struct {
    const char* text;
    uint16_t in101;
    uint16_t in17;
  } cases[] = {{"", 0, 0},     {"a", 97, 12},    {"ab", 59, 7},          {"abc", 89, 2},
               {"Key", 11, 7}, {"key", 85, 15},  {"\xE9", 23, 6},        {"\xE9\xE9", 58, 7},
               {"\xE9" "a", 78, 10}, {"\x80\x80\x80", 79, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(shHashString(c.text, 101), c.in101) << c.text;
    EXPECT_EQ(shHashString(c.text, 17), c.in17) << c.text;
  }
}

TEST_F(HashTableTest, UniqueTableRefusesASecondItemWithTheSameKey) {
  HashTable* table = namedTable(1);
  // The two items differ in value, so only the key can make the second a duplicate.
  Named first{"total", 1}, second{"total", 2};
  EXPECT_EQ(shHashInsert(table, &first), SH_HASH_STORED);
  EXPECT_EQ(shHashInsert(table, &second), SH_HASH_DUPLICATE);
  EXPECT_EQ(table->itemCount, 1u);
  EXPECT_EQ(shHashLookup(table, "total"), &first);
  EXPECT_EQ(shHashLookupNext(table, "total"), nullptr);
  shHashDestroy(table);
}

TEST_F(HashTableTest, RepeatedKeysComeBackInInsertionOrder) {
  HashTable* table = namedTable(0);
  // "row" hashes to 353 and "Row" to 481, buckets 50 and 77 of 101, so the two spellings do not
  // even share a list.
  Named a{"row", 1}, other{"col", 0}, b{"row", 2}, c{"row", 3}, upper{"Row", 4};
  for (Named* item : {&a, &other, &b, &c, &upper}) ASSERT_EQ(shHashInsert(table, item), SH_HASH_STORED);
  std::vector<int> values;
  for (void* item = shHashLookup(table, "row"); item != nullptr; item = shHashLookupNext(table, "row")) {
    values.push_back(static_cast<Named*>(item)->value);
  }
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(shHashLookup(table, "Row"), &upper);
  EXPECT_EQ(shHashLookup(table, "ROW"), nullptr);
  EXPECT_EQ(shHashFind(table, "col"), &other);
  shHashDestroy(table);
}

TEST_F(HashTableTest, ItemsWithoutKeyCallbackAreTheirOwnKeys) {
  HashTable* table = shHashCreate(17, nullptr, 1, 0, heap, tag);
  char name[] = "amount";
  shHashInsert(table, name);
  // The result is the stored pointer itself, which here is both item and key text.
  EXPECT_EQ(shHashLookup(table, "amount"), name);
  EXPECT_EQ(table->currentBucket, shHashString("amount", 17));
  shHashDestroy(table);
}

TEST_F(HashTableTest, KeyCallbackReceivesTheCallbackData) {
  // The key is one of two names of an item, chosen by the data.
  struct TwoNames {
    const char* names[2];
  };
  // The table keeps the address of this variable, so it must outlive the table and keep its value
  // while items are stored.
  int which = 1;
  // A lambda without captures converts to the plain function pointer the table needs; the index
  // therefore has to come in through data.
  HashTable* table = shHashCreateEx(17, [](void* item, void* data) -> const void* {
    return static_cast<TwoNames*>(item)->names[*static_cast<int*>(data)];
  }, 1, 0, heap, tag, &which);
  TwoNames item{{"dbname", "colname"}};
  shHashInsert(table, &item);
  EXPECT_EQ(shHashLookup(table, "colname"), &item);
  // names[0] is never used as a key while which is 1.
  EXPECT_EQ(shHashLookup(table, "dbname"), nullptr);
  shHashDestroy(table);
}

// ("a", "b") and ("ab") hash alike, since the hash runs on across the texts;
// only the element-wise compare tells them apart.
TEST_F(HashTableTest, MultiKeysCompareElementByElement) {
  struct Row {
    ShList* key;
    int value;
  };
  HashTable* table = shHashCreate(101, [](void* item) -> const void* { return static_cast<Row*>(item)->key; }, 0, 1,
                                  heap, tag);
  // The first two keys both hash to 160 and land in bucket 59, while ("a", "b", "c") hashes to 291
  // and lands in bucket 89.
  Row split{keyList({"a", "b"}), 1}, joined{keyList({"ab"}), 2}, longer{keyList({"a", "b", "c"}), 3};
  for (Row* row : {&split, &joined, &longer}) ASSERT_EQ(shHashInsert(table, row), SH_HASH_STORED);
  ShList* wanted = keyList({"a", "b"});
  EXPECT_EQ(shHashStrings(wanted, 101), shHashString("ab", 101));
  // keyList left the cursor on "b"; that it is now null shows that hashing a key list uses up that
  // list's cursor.
  EXPECT_EQ(shListGetCursor(wanted), nullptr);
  EXPECT_EQ(shHashLookup(table, wanted), &split);
  // The joined row follows in the same bucket, so the search has to compare it and pass over it
  // before giving up.
  EXPECT_EQ(shHashLookupNext(table, wanted), nullptr);
  ShList* ab = keyList({"ab"});
  EXPECT_EQ(shHashFind(table, ab), &joined);
  ShList* missing = keyList({"a"});
  // "a" alone hashes to 97, a bucket none of the three rows uses.
  EXPECT_EQ(shHashLookup(table, missing), nullptr);
  EXPECT_EQ(shHashStrings(nullptr, 101), 0);
  shHashDestroy(table);
}

TEST_F(HashTableTest, RemoveCurrentTakesTheItemFoundLast) {
  HashTable* table = namedTable(0);
  Named a{"x", 1}, b{"x", 2}, c{"y", 3};
  for (Named* item : {&a, &b, &c}) shHashInsert(table, item);
  shHashLookup(table, "x");
  // This step moves the cursor from a to b, which decides what the removal below takes.
  EXPECT_EQ(shHashLookupNext(table, "x"), &b);
  EXPECT_EQ(shHashRemoveCurrent(table), &b);
  EXPECT_EQ(table->itemCount, 2u);
  EXPECT_EQ(shHashLookup(table, "x"), &a);
  EXPECT_EQ(shHashLookupNext(table, "x"), nullptr);
  // The failed search before this cleared the cursor, so there is nothing to remove and the count
  // stays at 2.
  EXPECT_EQ(shHashRemoveCurrent(table), nullptr);
  EXPECT_EQ(table->itemCount, 2u);
  shHashDestroy(table);
}

TEST_F(HashTableTest, IterationVisitsBucketsInIndexOrder) {
  HashTable* table = namedTable(1);
  std::vector<Named> items;
  for (int i = 0; i < 40; ++i) items.push_back({nullptr, i});
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("name_" + std::to_string(i));
  for (int i = 0; i < 40; ++i) {
    // The pointers are taken only once names has its full size: a growing vector moves its
    // strings, and a short string's characters can move with it. The same holds for the addresses
    // of items handed to the table.
    items[i].name = names[i].c_str();
    shHashInsert(table, &items[i]);
  }
  std::vector<void*> order;
  for (void* item = shHashFirst(table); item != nullptr; item = shHashNext(table)) order.push_back(item);
  ASSERT_EQ(order.size(), 40u);
  std::vector<uint16_t> buckets;
  // The bucket numbers are recomputed from the names, so the order is checked against the hash and
  // not against the table's own fields. Equal neighbours are allowed, as several names may share a
  // bucket.
  for (void* item : order) buckets.push_back(shHashString(static_cast<Named*>(item)->name, 101));
  EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));

  // A Find inside the iteration keeps its place; a Lookup moves it to the
  // item found.
  const auto found = std::find(order.begin(), order.end(), &items[7]) - order.begin();
  // Not being first makes the move by the lookup visible, and not being last guarantees that
  // order[found + 1] exists.
  ASSERT_GT(found, 0);
  ASSERT_LT(found, 39);
  shHashFirst(table);
  EXPECT_EQ(shHashFind(table, names[7].c_str()), &items[7]);
  EXPECT_EQ(shHashNext(table), order[1]);
  shHashFirst(table);
  EXPECT_EQ(shHashLookup(table, names[7].c_str()), &items[7]);
  EXPECT_EQ(shHashNext(table), order[found + 1]);
  shHashDestroy(table);
}

TEST_F(HashTableTest, ForEachStopsWhenTheCallbackSaysSo) {
  HashTable* table = namedTable(1);
  Named a{"a", 1}, b{"b", 2}, c{"c", 3};
  for (Named* item : {&a, &b, &c}) shHashInsert(table, item);
  int calls = 0;
  // The callback returns 1 on its first call and 0 on its second, so the third item is not
  // visited.
  EXPECT_EQ(shHashForEach(table, &calls, [](void*, void* data) { return ++*static_cast<int*>(data) < 2 ? 1 : 0; }), 0);
  EXPECT_EQ(calls, 2);
  calls = 0;
  // The comma expression counts the call and then returns 1, so the walk runs to the end.
  EXPECT_EQ(shHashForEach(table, &calls, [](void*, void* data) { return ++*static_cast<int*>(data), 1; }), 1);
  EXPECT_EQ(calls, 3);
  shHashDestroy(table);
}

TEST_F(HashTableTest, ClearKeepsTheBucketsAndTakesNewItems) {
  HashTable* table = namedTable(1);
  Named a{"a", 1};
  shHashInsert(table, &a);
  shHashClear(table);
  EXPECT_EQ(table->itemCount, 0u);
  EXPECT_EQ(table->bucketCount, 101);
  EXPECT_EQ(shHashFirst(table), nullptr);
  EXPECT_EQ(shHashLookup(table, "a"), nullptr);
  // The table is unique, so storing the same item again also shows that its old key is gone.
  EXPECT_EQ(shHashInsert(table, &a), SH_HASH_STORED);
  EXPECT_EQ(shHashLookup(table, "a"), &a);
  shHashDestroy(table);
}

TEST_F(HashTableTest, NullTablesAnswerNothing) {
  EXPECT_EQ(shHashLookup(nullptr, "a"), nullptr);
  EXPECT_EQ(shHashLookupNext(nullptr, "a"), nullptr);
  EXPECT_EQ(shHashFirst(nullptr), nullptr);
  EXPECT_EQ(shHashInsert(nullptr, nullptr), 0);
  // The callback may be null here because a null table returns before it would be called.
  EXPECT_EQ(shHashForEach(nullptr, nullptr, nullptr), 0);
}

TEST_F(HashTableTest, LoadFactorCountsItemsPerBucket) {
  // The table is not unique, so the repeated "abc" below is stored each time.
  HashTable* table = shHashCreate(17, nullptr, 0, 0, heap, tag);
  HashStats stats{};
  shHashLoadFactor(table, &stats);
  // An empty table still reports 1.0, the floor of the load factor, while the other two figures
  // are 0.
  EXPECT_EQ(stats.loadFactor, 1.0);
  EXPECT_EQ(stats.meanBucketLength, 0.0);
  EXPECT_EQ(stats.longestBucket, 0);
  // "ab", "Key" and "\xE9\xE9" share bucket 7 of 17; "abc" is in bucket 2.
  for (const char* key : {"ab", "Key", "\xE9\xE9", "abc"}) shHashInsert(table, const_cast<char*>(key));
  // Bucket 2 now holds 37 items and bucket 7 holds 3. That makes 40 items over 17 buckets, a mean
  // of 40 / 2 = 20 over the two buckets in use, and a longest bucket of 37.
  for (int i = 0; i < 36; ++i) shHashInsert(table, const_cast<char*>("abc"));
  shHashLoadFactor(table, &stats);
  EXPECT_DOUBLE_EQ(stats.loadFactor, 40.0 / 17);
  EXPECT_DOUBLE_EQ(stats.meanBucketLength, 20.0);
  EXPECT_EQ(stats.longestBucket, 37);
  ShList* bucket = shHashBucket(table, "Key");
  ASSERT_NE(bucket, nullptr);
  EXPECT_EQ(shListCount(bucket), 3u);
  EXPECT_EQ(table->currentBucket, 7);
  // "a" falls in bucket 12, which has had no item and so has no list.
  EXPECT_EQ(shHashBucket(table, "a"), nullptr);
  shHashDestroy(table);
}

}  // namespace
