// ShPtrArray's 1-based indexes, its growth in whole steps and its sort;
// ShChainLink's chain left whole whichever link goes first.
#include "runtime/objects/sh_ptr_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/objects/sh_chain_link.h"
#include "runtime/tests/pool_fixture.h"

namespace {

// Each value equals its index, so reading a stored pointer back gives the n that item(n) was
// called with.
int gItems[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void* item(int n) { return &gItems[n]; }

class ShPtrArrayTest : public PoolTest {
 protected:
  // The items at indexes 1..count.
  std::vector<int> contents(const ShPtrArray& array) {
    std::vector<int> values;
    for (int32_t index = 1; index <= array.count; ++index) {
      void* slot = array.slots[index - 1];
      // An empty slot shows as -1, a value no item has, so gaps stay visible in the expected
      // lists.
      values.push_back(slot ? *static_cast<int*>(slot) : -1);
    }
    return values;
  }
};

TEST_F(ShPtrArrayTest, IndexesStartAtOne) {
  ShPtrArray array(heap, 0, 4);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(shPtrArraySet(n, item(n), &array), n);
  EXPECT_EQ(shPtrArrayInsert(item(4), 0, &array), 4);  // 0: after the last
  EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(shPtrArrayInsert(item(7), 2, &array), 2);  // 2..4 move to 3..5
  EXPECT_EQ(contents(array), (std::vector<int>{1, 7, 2, 3, 4}));
  // The count goes from 5 to 8, leaving indexes 6 and 7 as empty slots.
  EXPECT_EQ(shPtrArrayInsert(item(6), 8, &array), 8);  // beyond the count: a plain set
  EXPECT_EQ(contents(array), (std::vector<int>{1, 7, 2, 3, 4, -1, -1, 6}));

  EXPECT_EQ(shPtrArrayRemove(9, &array), -1);
  EXPECT_EQ(shPtrArrayRemove(0, &array), -1);
  // Indexes 3..8 move down to 2..7 and the count falls to 7; index 8, slot 7, must then be null.
  EXPECT_EQ(shPtrArrayRemove(2, &array), 0);
  EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3, 4, -1, -1, 6}));
  EXPECT_EQ(array.slots[7], nullptr);

  EXPECT_EQ(shPtrArraySet(0, item(1), &array), 0);
  EXPECT_EQ(shPtrArraySet(-3, item(1), &array), 0);
  EXPECT_EQ(shPtrArraySwap(0, 1, &array), -1);
  // Index 10 is past the count of 7. The array is first extended to it, then its empty slot
  // changes places with item 1, which leaves null at index 1.
  EXPECT_EQ(shPtrArraySwap(1, 10, &array), 0);  // grows and raises the count
  EXPECT_EQ(array.count, 10);
  EXPECT_EQ(array.slots[0], nullptr);
  EXPECT_EQ(array.slots[9], item(1));
}

TEST_F(ShPtrArrayTest, RemovingTheOnlyElementClearsItsSlot) {
  // With a step of 1 the capacity is exactly 1, so the removed element is also the last slot and
  // nothing above it can move down.
  ShPtrArray array(heap, 0, 1);
  shPtrArraySet(1, item(5), &array);
  EXPECT_EQ(shPtrArrayRemove(1, &array), 0);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.slots[0], nullptr);
}

TEST_F(ShPtrArrayTest, CapacityGrowsInWholeSteps) {
  ShPtrArray array(heap, 2, 10);
  // Index 11 with a step of 10 rounds up to two steps, 20 slots; indexes 1..10 were never set and
  // must be null.
  shPtrArraySet(11, item(1), &array);
  EXPECT_EQ(array.capacity, 20);
  EXPECT_EQ(shPoolPieceTag(array.slots), 2u);
  EXPECT_TRUE(std::all_of(array.slots, array.slots + 10, [](void* slot) { return slot == nullptr; }));
  EXPECT_EQ(shPtrArrayGrow(5, &array), 0);  // never smaller
  EXPECT_EQ(array.capacity, 20);
  EXPECT_EQ(shPtrArrayGrow(21, &array), 0);
  EXPECT_EQ(array.capacity, 30);
  // A set that cannot grow the slots returns 0 and must leave the capacity at 30.
  EXPECT_EQ(shPtrArraySet(INT32_MAX, item(1), &array), 0);  // more slots than a piece can hold
  EXPECT_EQ(array.capacity, 30);
  EXPECT_EQ(shPtrArrayClear(&array), 0);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.capacity, 0);
  EXPECT_EQ(array.slots, nullptr);
  // The array object is a local variable, so its slots were the only piece it had in the heap.
  EXPECT_EQ(livePieces(), 0u);
}

// An array made zero-filled, as the creator clears every object, still has
// a step: growth never divides by zero.
TEST_F(ShPtrArrayTest, EveryArrayHasAGrowthStep) {
  ShPtrArray* array = shObjectNew<ShPtrArray>(heap, 0, 0);
  EXPECT_EQ(array->growthStep, 1);
  EXPECT_EQ(shPtrArraySet(3, item(3), array), 3);
  EXPECT_EQ(array->capacity, 3);
  // The array itself came from the heap, so this must free two pieces, the slots and the object.
  array->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(livePieces(), 0u);
  EXPECT_EQ(ShPtrArray(heap, 0, -4).growthStep, 1);
}

TEST_F(ShPtrArrayTest, CopiesTakeThePointersAndTheStep) {
  ShPtrArray array(heap, 0, 3);
  shPtrArraySet(1, item(2), &array);
  // Index 4 with a step of 3 needs 6 slots, and the copy is expected to have the same capacity.
  shPtrArraySet(4, item(4), &array);
  ShPtrArray copy(heap, 0, array);
  EXPECT_EQ(copy.growthStep, 3);
  EXPECT_EQ(copy.capacity, 6);
  EXPECT_EQ(contents(copy), (std::vector<int>{2, -1, -1, 4}));
  // The pointers are shared but the slots are not, as each array frees its own in its destructor.
  EXPECT_NE(copy.slots, array.slots);
  ShPtrArray emptyCopy(heap, 0, ShPtrArray(heap, 0, 7));
  EXPECT_EQ(emptyCopy.count, 0);
  EXPECT_EQ(emptyCopy.growthStep, 7);
}

// Receives the stored pointers themselves, not the addresses of slots as qsort would pass. The
// values run from 0 to 7, so the subtraction cannot overflow.
int compareItems(const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); }

int compareItemsDescending(void* data, const void* a, const void* b) {
  // Counting through data shows that the caller's pointer reaches each comparison.
  ++*static_cast<int*>(data);
  return compareItems(b, a);
}

TEST_F(ShPtrArrayTest, SortsIndexesOneToCount) {
  ShPtrArray array(heap, 0, 8);
  const int order[] = {5, 1, 7, 3, 2};
  for (int n : order) shPtrArrayInsert(item(n), 0, &array);
  EXPECT_EQ(shPtrArraySort(&array, compareItems), 0);
  EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3, 5, 7}));
  int calls = 0;
  EXPECT_EQ(shPtrArraySortEx(&array, &calls, compareItemsDescending), 0);
  EXPECT_EQ(contents(array), (std::vector<int>{7, 5, 3, 2, 1}));
  EXPECT_GT(calls, 0);
}

class ShChainLinkTest : public PoolTest {
 protected:
  // Walks the chain by next and checks each previous on the way, so a link broken in either
  // direction fails the test.
  std::vector<ShChainLink*> chain() {
    std::vector<ShChainLink*> links;
    ShChainLink* previous = nullptr;
    for (ShChainLink* link = head; link; link = link->next) {
      EXPECT_EQ(link->previous, previous);
      links.push_back(link);
      previous = link;
    }
    return links;
  }
  // The links get the address of head, so that joining or leaving at the front can change it.
  ShChainLink* make(bool atEnd) { return shObjectNew<ShChainLink>(heap, 0, &head, atEnd); }

  ShChainLink* head = nullptr;
};

TEST_F(ShChainLinkTest, LinksJoinAtEitherEnd) {
  ShChainLink* first = make(true);
  ShChainLink* second = make(true);
  ShChainLink* front = make(false);
  EXPECT_EQ(chain(), (std::vector<ShChainLink*>{front, first, second}));
  EXPECT_EQ(front->constructed, 1);
  EXPECT_EQ(second->owner, &head);
  // chain() returns its own list of the links, so the loop never reads next from a link it has
  // deleted.
  for (ShChainLink* link : chain()) link->shObjectDelete(SH_DELETE_FREE);
}

// Every order of destroying four links leaves a whole chain at each step and
// an empty one at the end.
TEST_F(ShChainLinkTest, DestroyingInAnyOrderKeepsTheChainWhole) {
  // next_permutation reaches all 24 orders only when it starts from the sorted one.
  std::vector<int> order = {0, 1, 2, 3};
  do {
    std::vector<ShChainLink*> links;
    for (int n = 0; n < 4; ++n) links.push_back(make(true));
    std::vector<ShChainLink*> expected = links;
    for (int n : order) {
      links[n]->shObjectDelete(SH_DELETE_FREE);
      // Erasing keeps the others in order: after links 2 and 0 go, the chain must read 1, 3.
      expected.erase(std::find(expected.begin(), expected.end(), links[n]));
      EXPECT_EQ(chain(), expected);
    }
    // The next pass builds its four links on this same head, so it has to be empty again.
    EXPECT_EQ(head, nullptr);
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(livePieces(), 0u);
}

}  // namespace
