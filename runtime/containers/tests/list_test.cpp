// ShList: cursor moves at the ends, insertion and removal through the cursor,
// and list sorting with each flag.
#include <string>
#include <vector>

#include "runtime/containers/list.h"
#include "runtime/tests/pool_fixture.h"

namespace {

// Exercises the cursor-driven list against a fresh list per test, created on the fixture's heap
// after the base set-up and destroyed before the base tear-down. Most items are string literals,
// so the list's own destroy call is used, not the one that frees items too. The helpers items()
// and itemsBackwards() drive the same cursor that the tests examine, and leave it null when they
// finish. A test that needs a current item after such a walk must position the cursor again.
class ListTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    list = shListCreate(heap, tag);
  }
  void TearDown() override {
    shListDestroy(list);
    PoolTest::TearDown();
  }

  // ASSERT_EQ returns only from this helper, so a failed append marks the test as failed but the
  // calling test carries on with a shorter list.
  void appendAll(std::initializer_list<const char*> texts) {
    for (const char* text : texts) ASSERT_EQ(shListAppend(list, const_cast<char*>(text)), 1);
  }

  // The items from first to last, walked with the cursor.
  std::vector<std::string> items() {
    std::vector<std::string> seen;
    // The loop ends when the cursor runs past the last item, so it is cleared on return. A null
    // item stored in a node would end the walk early as well.
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) seen.emplace_back(static_cast<char*>(item));
    return seen;
  }

  // The items from last to first.
  std::vector<std::string> itemsBackwards() {
    std::vector<std::string> seen;
    for (void* item = shListLast(list); item != nullptr; item = shListPrev(list)) seen.emplace_back(static_cast<char*>(item));
    return seen;
  }

  std::string current() {
    void* item = shListCurrentItem(list);
    return item ? static_cast<char*>(item) : "<none>";
  }

  ShList* list = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(ListTest, AppendOnEmptyMakesTheItemFirstLastAndCurrent) {
  appendAll({"a"});
  EXPECT_EQ(list->first, list->last);
  EXPECT_EQ(list->cursor, list->first);
  // A single node is a ring of one: both of its links lead back to itself.
  EXPECT_EQ(list->first->next, list->first);
  EXPECT_EQ(list->first->prev, list->first);
  EXPECT_EQ(shListCount(list), 1u);
}

TEST_F(ListTest, NextAfterLastClearsTheCursorAndStaysNull) {
  appendAll({"a", "b"});
  EXPECT_STREQ(static_cast<char*>(shListLast(list)), "b");
  EXPECT_EQ(shListNext(list), nullptr);
  EXPECT_EQ(shListGetCursor(list), nullptr);
  // With no cursor left, a further step stays null and does not wrap round to the first item.
  EXPECT_EQ(shListNext(list), nullptr);
  EXPECT_STREQ(static_cast<char*>(shListFirst(list)), "a");
  EXPECT_EQ(shListPrev(list), nullptr);
  EXPECT_EQ(shListGetCursor(list), nullptr);
}

TEST_F(ListTest, WalksBothWaysAroundTheRing) {
  appendAll({"a", "b", "c"});
  EXPECT_EQ(items(), (Texts{"a", "b", "c"}));
  EXPECT_EQ(itemsBackwards(), (Texts{"c", "b", "a"}));
  // The links close the ring even though the cursor walks above stop at the ends.
  EXPECT_EQ(list->last->next, list->first);
  EXPECT_EQ(list->first->prev, list->last);
}

TEST_F(ListTest, InsertsAfterAndBeforeTheCursor) {
  appendAll({"a", "c"});
  shListFirst(list);
  ASSERT_EQ(shListInsertAfter(list, const_cast<char*>("b")), 1);
  EXPECT_EQ(current(), "b");
  // The insertion made "b" current, so the cursor goes back to "a" before "start" is put in front
  // of it.
  shListFirst(list);
  ASSERT_EQ(shListInsertBefore(list, const_cast<char*>("start")), 1);
  EXPECT_EQ(current(), "start");
  shListLast(list);
  ASSERT_EQ(shListInsertAfter(list, const_cast<char*>("end")), 1);
  // Inserting before the first and after the last node has to move the list's first and last
  // pointers; walking in both directions checks both sets of links.
  EXPECT_EQ(items(), (Texts{"start", "a", "b", "c", "end"}));
  EXPECT_EQ(itemsBackwards(), (Texts{"end", "c", "b", "a", "start"}));
  EXPECT_EQ(shListCount(list), 5u);
}

TEST_F(ListTest, InsertingWithoutCursorIntoANonEmptyListStoresNothing) {
  appendAll({"a"});
  // With items present but no cursor there is no position to insert at, so both insertions return
  // 0 and the item count stays as it was.
  shListSetCursor(list, nullptr);
  EXPECT_EQ(shListInsertAfter(list, const_cast<char*>("b")), 0);
  EXPECT_EQ(shListInsertBefore(list, const_cast<char*>("b")), 0);
  EXPECT_EQ(items(), (Texts{"a"}));
  EXPECT_EQ(shListInsertAfter(nullptr, nullptr), 0);
  EXPECT_EQ(shListAppend(nullptr, nullptr), 0);
}

TEST_F(ListTest, RemovingTheFirstMovesFirstAndCursorToTheSecond) {
  appendAll({"a", "b", "c"});
  shListFirst(list);
  EXPECT_STREQ(static_cast<char*>(shListRemoveCurrent(list)), "a");
  EXPECT_EQ(current(), "b");
  EXPECT_EQ(list->first, list->cursor);
  EXPECT_EQ(items(), (Texts{"b", "c"}));
}

TEST_F(ListTest, RemovingTheLastMovesLastBackAndClearsTheCursor) {
  appendAll({"a", "b", "c"});
  shListLast(list);
  EXPECT_STREQ(static_cast<char*>(shListRemoveCurrent(list)), "c");
  EXPECT_EQ(shListGetCursor(list), nullptr);
  // Removing the last item cleared the cursor, so the new last item is read straight from its
  // node.
  EXPECT_STREQ(static_cast<char*>(shNodeItem(list->last)), "b");
  EXPECT_EQ(itemsBackwards(), (Texts{"b", "a"}));
  EXPECT_EQ(shListRemoveCurrent(list), nullptr);
}

TEST_F(ListTest, RemovingTheOnlyItemEmptiesTheList) {
  appendAll({"a"});
  EXPECT_STREQ(static_cast<char*>(shListRemoveCurrent(list)), "a");
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  EXPECT_EQ(shListCount(list), 0u);
  EXPECT_EQ(shListFirst(list), nullptr);
  // Appending again shows that the emptied list is still usable and left no stale ends behind.
  appendAll({"b"});
  EXPECT_EQ(items(), (Texts{"b"}));
}

TEST_F(ListTest, SetCurrentItemReplacesTheItemAtTheCursor) {
  appendAll({"a", "b"});
  // The cursor is on "b" because appending makes the new item current. The call returns the item
  // it replaces and leaves null in the node, which "z" fills before items() walks the list.
  EXPECT_STREQ(static_cast<char*>(shListSetCurrentItem(list, nullptr)), "b");
  shListSetCurrentItem(list, const_cast<char*>("z"));
  EXPECT_EQ(items(), (Texts{"a", "z"}));
  EXPECT_EQ(shListSetCurrentItem(list, const_cast<char*>("y")), nullptr);  // the walk cleared the cursor
}

TEST_F(ListTest, ForEachStopsAtTheFirstZero) {
  appendAll({"a", "b", "stop", "c"});
  std::vector<std::string> seen;
  // The lambda captures nothing, so the vector reaches it through the data argument.
  const int result = shListForEach(list, &seen, [](void* item, void* data) {
    auto* out = static_cast<std::vector<std::string>*>(data);
    out->emplace_back(static_cast<char*>(item));
    return out->back() == "stop" ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  // The item whose callback returns 0 is still visited; "c" after it is not.
  EXPECT_EQ(seen, (Texts{"a", "b", "stop"}));
  ShList* empty = shListCreate(heap, tag);
  // This callback would return 0 if it ran, so a result of 1 shows that an empty list never calls
  // it.
  EXPECT_EQ(shListForEach(empty, nullptr, [](void*, void*) { return 0; }), 1);
  shListDestroy(empty);
}

TEST_F(ListTest, SortWithoutCompareUsesDictionaryOrder) {
  appendAll({"b", "B", "a", "A", "10", "9"});
  void** array = shListSort(list, nullptr, SH_LIST_SORT_REBUILD | SH_LIST_SORT_FREE_ARRAY);
  EXPECT_EQ(array, nullptr);
  // Texts compare character by character, so "10" precedes "9", and a lower-case letter comes just
  // before its capital.
  EXPECT_EQ(items(), (Texts{"10", "9", "a", "A", "b", "B"}));
  // The walk in items() has just cleared the cursor.
  EXPECT_EQ(current(), "<none>");
  shListLast(list);
  EXPECT_EQ(current(), "B");
}

TEST_F(ListTest, SortWithoutFlagsReturnsTheSortedArrayAndKeepsTheList) {
  appendAll({"c", "a", "b"});
  // Negating the comparison sorts in descending order, giving c, b, a. That differs from the
  // list's own c, a, b, so an accidental rebuild would show.
  void** array = shListSortEx(list, nullptr, [](void*, const void* a, const void* b) {
    return -std::string(static_cast<const char*>(a)).compare(static_cast<const char*>(b));
  }, 0);
  ASSERT_NE(array, nullptr);
  EXPECT_STREQ(static_cast<char*>(array[0]), "c");
  EXPECT_STREQ(static_cast<char*>(array[1]), "b");
  EXPECT_STREQ(static_cast<char*>(array[2]), "a");
  EXPECT_EQ(items(), (Texts{"c", "a", "b"}));
  // Without the free-array flag the caller owns the array and returns it to the heap.
  shPoolFree(heap, array);
}

TEST_F(ListTest, SortOfOneItem) {
  appendAll({"only"});
  EXPECT_EQ(shListSort(list, nullptr, SH_LIST_SORT_REBUILD | SH_LIST_SORT_FREE_ARRAY), nullptr);
  EXPECT_EQ(items(), (Texts{"only"}));

  void** array = shListSort(list, nullptr, SH_LIST_SORT_EMPTY);
  ASSERT_NE(array, nullptr);
  EXPECT_STREQ(static_cast<char*>(array[0]), "only");
  // The empty flag takes the items out of the list, while the returned array still holds them.
  EXPECT_EQ(shListCount(list), 0u);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(shListSort(list, nullptr, 0), nullptr);
  shPoolFree(heap, array);
}

TEST_F(ListTest, ListsPast65535ItemsCountAndSortThemAll) {
  constexpr uint32_t count = 70000;
  std::vector<uint32_t> values(count);
  for (uint32_t i = 0; i < count; ++i) {
    // 7919 shares no factor with 70000, so the values are each number from 0 to 69999 once, in
    // scattered order: 0, 7919, 15838 and so on. The vector is sized beforehand, so the stored
    // addresses stay valid.
    values[i] = (i * 7919u) % count;
    ASSERT_EQ(shListAppend(list, &values[i]), 1);
  }
  EXPECT_EQ(shListCount(list), count);
  shListSort(list, [](const void* a, const void* b) {
    const uint32_t x = *static_cast<const uint32_t*>(a), y = *static_cast<const uint32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }, SH_LIST_SORT_REBUILD | SH_LIST_SORT_FREE_ARRAY);
  uint32_t expected = 0;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) ASSERT_EQ(*static_cast<uint32_t*>(item), expected++);
  // Catches a walk that ends early, which the loop's own check would miss.
  EXPECT_EQ(expected, count);
}

TEST_F(ListTest, DestroyWithItemsFreesTheItemsToo) {
  const uint32_t before = livePieces();
  ShList* owned = shListCreate(heap, tag);
  for (int i = 0; i < 3; ++i) shListAppend(owned, shPoolAlloc(heap, 16, tag));
  // Seven pieces: the list itself, three nodes and three items.
  EXPECT_EQ(livePieces(), before + 7);
  shListDestroyWithItems(owned);
  EXPECT_EQ(livePieces(), before);
}

}  // namespace
