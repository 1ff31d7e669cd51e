// Heapsort: ascending order and a permutation of the input in every form,
// the pinned order it gives equal keys, and arrays far past 64 KB.
#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/containers/heap_sort.h"

namespace {

struct Record {
  int key;
  int id;
};

int byKey(const void* a, const void* b) {
  const int x = static_cast<const Record*>(a)->key, y = static_cast<const Record*>(b)->key;
  return x < y ? -1 : x > y ? 1 : 0;
}

// data points to an int: 1 ascending, -1 descending.
int byKeyInDirection(void* data, const void* a, const void* b) { return *static_cast<int*>(data) * byKey(a, b); }

std::vector<void*> pointersTo(std::vector<Record>& records) {
  std::vector<void*> pointers;
  for (Record& record : records) pointers.push_back(&record);
  return pointers;
}

std::vector<int> idsOf(const std::vector<void*>& pointers) {
  std::vector<int> ids;
  for (void* p : pointers) ids.push_back(static_cast<Record*>(p)->id);
  return ids;
}

std::vector<Record> records(std::initializer_list<int> keys) {
  std::vector<Record> out;
  int id = 0;
  for (int key : keys) out.push_back({key, id++});
  return out;
}

// Equal keys come out in the order this heapsort has always given them: row
// order after a sort with ties depends on it.
TEST(HeapSort, EqualKeysComeOutInTheirKnownOrder) {
  auto all = records({1, 1, 1, 1, 1, 1});
  auto pointers = pointersTo(all);
  shHeapSort(pointers.data(), static_cast<uint16_t>(pointers.size()), byKey);
  EXPECT_EQ(idsOf(pointers), (std::vector<int>{1, 2, 3, 4, 5, 0}));

  auto mixed = records({2, 1, 2, 1, 2, 1, 1});
  pointers = pointersTo(mixed);
  int ascending = 1;
  shHeapSortEx(&ascending, pointers.data(), static_cast<uint16_t>(pointers.size()), byKeyInDirection);
  EXPECT_EQ(idsOf(pointers), (std::vector<int>{6, 5, 3, 1, 2, 4, 0}));
}

TEST(HeapSort, ShortArraysAreLeftAlone) {
  auto one = records({5});
  auto pointers = pointersTo(one);
  shHeapSort(pointers.data(), 1, byKey);
  shHeapSort(nullptr, 0, byKey);
  EXPECT_EQ(idsOf(pointers), (std::vector<int>{0}));
}

// 20,000 pointers and 100,000 pointers: both forms sort arrays far past 64 KB;
// duplicates abound, and the output must be ordered and hold every record once.
TEST(HeapSort, SortsArraysPast64KbInEveryForm) {
  for (uint32_t count : {20000u, 100000u}) {
    std::vector<Record> all(count);
    for (uint32_t i = 0; i < count; ++i) all[i] = {static_cast<int>((i * 2654435761u) % 977), static_cast<int>(i)};
    for (int direction : {1, -1}) {
      auto pointers = pointersTo(all);
      if (direction == 1) {
        shHeapSortHugePlain(pointers.data(), count, byKey);
      } else {
        shHeapSortHuge(&direction, pointers.data(), count, byKeyInDirection);
      }
      for (uint32_t i = 1; i < count; ++i) {
        ASSERT_LE(direction * byKey(pointers[i - 1], pointers[i]), 0) << "at " << i;
      }
      auto ids = idsOf(pointers);
      std::sort(ids.begin(), ids.end());
      std::vector<int> expected(count);
      std::iota(expected.begin(), expected.end(), 0);
      EXPECT_EQ(ids, expected);
    }
  }
  std::vector<Record> full(65535);
  for (int i = 0; i < 65535; ++i) full[i] = {65535 - i, i};
  auto pointers = pointersTo(full);
  shHeapSort(pointers.data(), 65535, byKey);
  EXPECT_EQ(static_cast<Record*>(pointers.front())->key, 1);
  EXPECT_EQ(static_cast<Record*>(pointers.back())->key, 65535);
}

}  // namespace
