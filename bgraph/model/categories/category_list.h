// BgrCategoryList, the values along a graph's category axis in display
// order, sorted ascending or descending or kept in the order given, and kept
// in step with the graph's series: point n of every series belongs to
// category n, so inserting, deleting and sorting categories moves the
// series' points with them.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_ptr_array.h"

class BgrGraph;
class BgrValue;

constexpr int16_t BGR_SORT_NONE = 0;
constexpr int16_t BGR_SORT_ASCENDING = 1;
constexpr int16_t BGR_SORT_DESCENDING = 2;

class BgrCategoryList : public ShObject {
 public:
  // An empty list of `graph`, sort mode 1 (bgrCategoryListCtor).
  BgrCategoryList(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph);
  // A copy of `source` for `graph`: every value copied into this list's
  // heap and tag, and the sort mode (bgrCategoryListCopy).
  BgrCategoryList(PoolHeap* heap, uint32_t ownerTag, const BgrCategoryList& source, BgrGraph* graph);
  // Deletes every value and the array (bgrCategoryListDtor).
  ~BgrCategoryList() override;

  ShPtrArray* values;  // of BgrValue, 1-based, no empty slots
  BgrGraph* graph;
  int16_t sortMode = BGR_SORT_ASCENDING;
};

// The values a list stores are its own: every operation below that is given
// a value takes it over, storing it or, when it does not store it (an equal
// category exists, a refusal), deleting it.

int32_t bgrCategoryListSize(const BgrCategoryList* list);

// Category n (from 1) into *out: 0, or -1 for n out of range.
int16_t bgrCategoryAt(int32_t n, BgrValue** out, const BgrCategoryList* list);

// The number of the first category comparing equal to `value` (the value
// stays the caller's); -1 when none. The text form compares a string value
// made from `text`.
int32_t bgrCategoryFind(const BgrCategoryList* list, const BgrValue* value);
int32_t bgrCategoryFindText(const BgrCategoryList* list, const char* text);

// Adds a category: a sorted list inserts it in order (bgrCategoryInsertSorted,
// position and find flag unused); an unsorted one with `findExisting` answers
// an equal category's number, else inserts at a position within the list or
// appends for 0 or one beyond it. The number of the category, or -1 for a
// negative position.
int32_t bgrCategoryAdd(BgrCategoryList* list, BgrValue* value, int32_t position, int16_t findExisting);
int32_t bgrCategoryAddText(BgrCategoryList* list, const char* text, int32_t position, int16_t findExisting);

// Inserts the value at n (1..size; later categories and every series' points
// from n move up, an empty point at n) or appends it for n beyond the end.
// n, or -1 for n below 0.
int32_t bgrCategoryInsertAt(BgrValue* value, int32_t n, BgrCategoryList* list);

// Ascending: before the first greater category; descending: after the last
// greater one. An equal category's number is answered and the value deleted.
int32_t bgrCategoryInsertSorted(BgrValue* value, BgrCategoryList* list);

// Replaces category n (n beyond the end appends); the series' points stay.
// n, or 0 for n below 1.
int32_t bgrCategorySetAt(BgrCategoryList* list, int32_t n, BgrValue* value);
int32_t bgrCategorySetTextAt(BgrCategoryList* list, int32_t n, const char* text);

// Deletes the category equal to `value` (which stays the caller's) and
// point n of every series. 0, or -1 when none is equal.
int16_t bgrCategoryDelete(const BgrValue* value, BgrCategoryList* list);

// Deletes every category and every point of every series; the caller marks
// the graph changed. 0.
int16_t bgrCategoryClear(BgrCategoryList* list);

// Sorts the categories by the sort mode, swapping the series' points with
// them. 0, or -1 when the list is unsorted (mode 0).
int16_t bgrCategorySort(BgrCategoryList* list);

int16_t bgrCategorySortMode(int16_t* out, const BgrCategoryList* list);

// Stores a new mode and marks the graph changed; then refreshes the
// graph's sample data when it shows some, or sorts at once for modes 1 and
// 2. 0.
int16_t bgrCategorySetSortMode(int16_t mode, BgrCategoryList* list);

// The larger of the list size and the longest series' point count.
int32_t bgrCategoryCount(const BgrGraph* graph);
