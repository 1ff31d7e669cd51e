// ShString: the null-versus-empty comparison table, appends and assignments
// whose source lies in the string itself, texts from the string table and
// from a control's item, and the object convention it shares with every
// class of the library.
#include "runtime/objects/sh_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/kernel/module_table.h"
#include "runtime/objects/tests/abi_slots.h"
#include "runtime/tests/pool_fixture.h"

namespace {

class ShStringTest : public PoolTest {
 protected:
  ShString make(const char* text) { return ShString(heap, 3, text); }
};

// One row per pairing: a string (S) or a plain text (T) on either side; a
// null value is the empty string or a null text.
struct Comparison {
  char left;
  const char* leftValue;
  char right;
  const char* rightValue;
  int equals;
  int less;
  int greater;
};

const Comparison kComparisons[] = {
    {'S', nullptr, 'S', nullptr, 1, 0, 0},  // two empty strings
    {'S', "", 'S', nullptr, 1, 0, 0},       // a string made from "" is empty
    {'S', nullptr, 'T', nullptr, 1, 0, 0},
    {'S', nullptr, 'T', "", 0, 1, 0},       // empty is not ""
    {'T', "", 'S', nullptr, 0, 0, 1},
    {'S', nullptr, 'T', "a", 0, 1, 0},
    {'T', nullptr, 'S', "a", 0, 1, 0},
    {'S', "a", 'S', nullptr, 0, 0, 1},
    {'S', "a", 'T', "b", 0, 1, 0},
    {'T', "b", 'S', "a", 0, 0, 1},
    {'S', "ab", 'S', "a", 0, 0, 1},
    {'S', "abc", 'S', "abc", 1, 0, 0},
    {'T', "abc", 'S', "abc", 1, 0, 0},
    {'S', "\xE9", 'T', "z", 0, 0, 1},  // bytes compare unsigned, as strcmp does
};

TEST_F(ShStringTest, ComparisonTruthTable) {
  for (const Comparison& row : kComparisons) {
    ShString left = make(row.leftValue);
    ShString right = make(row.rightValue);
    int equals, less, greater;
    if (row.left == 'S' && row.right == 'S') {
      equals = shStringEquals(&left, &right);
      less = shStringLess(&left, &right);
      greater = shStringGreater(&left, &right);
    } else if (row.left == 'S') {
      equals = shStringEqualsST(&left, row.rightValue);
      less = shStringLessST(&left, row.rightValue);
      greater = shStringGreaterST(&left, row.rightValue);
    } else {
      equals = shStringEqualsTS(row.leftValue, &right);
      less = shStringLessTS(row.leftValue, &right);
      greater = shStringGreaterTS(row.leftValue, &right);
    }
    std::string what = std::string(1, row.left) + (row.leftValue ? row.leftValue : "(null)") + " vs " + row.right +
                       (row.rightValue ? row.rightValue : "(null)");
    EXPECT_EQ(equals, row.equals) << what;
    EXPECT_EQ(less, row.less) << what;
    EXPECT_EQ(greater, row.greater) << what;
  }
}

TEST_F(ShStringTest, AppendsAndAssignments) {
  ShString s(heap, 3);
  EXPECT_EQ(s.text, nullptr);
  shStringAppendText(nullptr, &s);
  shStringAppendText("", &s);
  EXPECT_EQ(s.text, nullptr);
  shStringAppendText("ab", &s);
  EXPECT_STREQ(s.text, "ab");
  EXPECT_EQ(s.length, 2u);
  EXPECT_EQ(shPoolPieceTag(s.text), 3u);

  // Sources inside the string itself are read before its text is freed.
  shStringAppendString(&s, &s);
  EXPECT_STREQ(s.text, "abab");
  shStringAppendText(s.text + 1, &s);
  EXPECT_STREQ(s.text, "ababbab");
  shStringAssignText(s.text + 4, &s);
  EXPECT_STREQ(s.text, "bab");
  EXPECT_EQ(s.length, 3u);
  shStringAssign(&s, &s);
  shStringAssignText(s.text, &s);
  EXPECT_STREQ(s.text, "bab");

  ShString other = make("xyz");
  shStringAssign(&other, &s);
  EXPECT_STREQ(s.text, "xyz");
  EXPECT_NE(s.text, other.text);
  shStringAssignText(nullptr, &s);
  EXPECT_EQ(s.text, nullptr);
  EXPECT_EQ(s.length, 0u);
}

TEST_F(ShStringTest, ConcatenationAndCopies) {
  ShString left = make("foo");
  ShString right = make("bar");
  ShString empty = make(nullptr);
  ShString joined = shStringConcat(&right, &left);
  EXPECT_STREQ(joined.text, "foobar");
  EXPECT_EQ(joined.length, 6u);
  EXPECT_STREQ(shStringConcat(&empty, &left).text, "foo");
  EXPECT_EQ(shStringConcat(&empty, &empty).text, nullptr);
  ShString copy(heap, 9, joined);
  EXPECT_STREQ(copy.text, "foobar");
  EXPECT_EQ(shPoolPieceTag(copy.text), 9u);
}

// The deleting destructor frees what the object owns and, with bit 0, the
// object itself into its own heap.
TEST_F(ShStringTest, DeletingDestructorFreesIntoTheObjectsHeap) {
  ShString* s = shObjectNew<ShString>(heap, 5, "owned");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->heap, heap);
  EXPECT_EQ(s->ownerTag, 5u);
  EXPECT_EQ(shPoolPieceTag(s), 5u);
  EXPECT_EQ(livePieces(), 2u);
  ShObject* object = s;
  EXPECT_EQ(object->shObjectDelete(SH_DELETE_FREE), object);
  EXPECT_EQ(livePieces(), 0u);

  ShString* kept = shObjectNew<ShString>(heap, 5, "kept");
  kept->shObjectDelete(0);  // the destructor alone: the text goes, the object's memory stays
  EXPECT_EQ(livePieces(), 1u);
  shPoolFree(heap, kept);
}

#if defined(GF_HAVE_ABI_SLOTS)
TEST(ShObjectTable, EmptyOperationThenDeletingDestructor) {
  EXPECT_EQ(slotOf(&ShObject::shEmptyVirtual), 0u);
  EXPECT_EQ(slotOf(&ShObject::shObjectDelete), 1u);
}
#endif

TEST(CurrentHeap, KeepsTheHeapItIsGiven) {
  PoolHeap* heap = shPoolCreate(0);
  EXPECT_EQ(shSetCurrentHeap(heap), 0);
  EXPECT_EQ(shGetCurrentHeap(), heap);
  EXPECT_EQ(shSetCurrentHeapAlias(nullptr), 0);
  EXPECT_EQ(shGetCurrentHeap(), nullptr);
  shPoolDestroy(heap);
}

const StringResource kStrings[] = {
    {1, "Graph"},
    {2, " title"},
    {3, nullptr},  // filled with a 600-character text below
};

class ShStringResourceTest : public ShStringTest {
 protected:
  void SetUp() override {
    ShStringTest::SetUp();
    strings[0] = kStrings[0];
    strings[1] = kStrings[1];
    strings[2] = {3, longText.c_str()};
    ModuleDefinition definition;
    definition.name = "SHSTRRES";
    definition.resources = {strings, 3};
    module = registerModule(definition);
    ASSERT_NE(module, 0);
  }
  void TearDown() override {
    unregisterModule(module);
    ShStringTest::TearDown();
  }

  std::string longText = std::string(600, 'w');
  StringResource strings[3];
  HMODULE module = 0;
};

TEST_F(ShStringResourceTest, LoadsAndAppendsStringTableTexts) {
  ShString s(heap, 0);
  EXPECT_EQ(shStringLoadRes(module, 1, &s), 5);
  EXPECT_STREQ(s.text, "Graph");
  EXPECT_EQ(shStringAppendRes(module, 2, &s), 6);
  EXPECT_STREQ(s.text, "Graph title");
  EXPECT_EQ(shStringLoadRes(module, 3, &s), 511);
  EXPECT_EQ(s.length, 511u);
  EXPECT_EQ(shStringLoadRes(module, 99, &s), 0);
  EXPECT_EQ(s.text, nullptr);
}

struct ItemRequest {
  HWND window;
  int32_t row;
  int16_t column;
  int size;
  int bufferKind;
};
ItemRequest gLastRequest;

int fakeItemString(HWND window, int32_t row, int16_t column, char* buffer, int size, int bufferKind) {
  gLastRequest = {window, row, column, size, bufferKind};
  if (row > 2) return -1;
  if (row == 2) return -6;  // a NULL value: the buffer stays empty
  std::snprintf(buffer, size, "row %d col %d", row, column);
  return 0;
}

TEST_F(ShStringTest, ItemTextsComeFromTheInstalledSource) {
  ShString s = make("stale");
  EXPECT_EQ(shStringAssignItemText(7, 1, 1, &s), -5);  // no control layer yet
  EXPECT_EQ(s.text, nullptr);

  ShItemStringSource previous = shStringSetItemStringSource(fakeItemString);
  EXPECT_EQ(shStringAssignItemText(7, 1, 3, &s), 0);
  EXPECT_STREQ(s.text, "row 1 col 3");
  EXPECT_EQ(gLastRequest.window, 7);
  EXPECT_EQ(gLastRequest.size, 512);
  EXPECT_EQ(gLastRequest.bufferKind, 0);
  EXPECT_EQ(shStringAssignItemText(7, 2, 3, &s), -6);
  EXPECT_EQ(s.text, nullptr);
  shStringSetItemStringSource(previous);
}

}  // namespace
