// The category list: sorted and unsorted insertion, setting, deleting and
// sorting categories, each moving the series' points along.
#include "bgraph/model/categories/category_list.h"

#include <algorithm>
#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/string_value.h"

namespace {

constexpr int32_t kCategoryArrayStep = 25;

// Slots count from 1. bgrCategorySetAt also asks for the slot just past the end and hands the
// result to bgrDeleteObject, so that slot has to read as null.
BgrValue* valueAt(int32_t n, const BgrCategoryList* list) {
  return static_cast<BgrValue*>(bgrArrayAt(n, list->values));
}

// Series are numbered from 1. A list without a graph has no series to keep in step, so nothing
// runs.
template <typename Operation>
void forEverySeries(BgrGraph* graph, Operation operation) {
  if (!graph) return;
  for (int32_t s = 1; s <= bgrGraphSeriesCount(graph); ++s) operation(bgrGraphSeries(s, graph));
}

void markChanged(BgrCategoryList* list) {
  if (list->graph) bgrMarkChanged(list->graph);
}

// Stores the value at size + 1; its number, or -1 (the value deleted) when
// the array cannot grow.
int32_t append(BgrValue* value, BgrCategoryList* list) {
  // The size is read again after the store, so it is the number of the new slot. The series get no
  // point here, unlike an insertion in the middle.
  return bgrCategorySetAt(list, bgrCategoryListSize(list) + 1, value) > 0 ? bgrCategoryListSize(list) : -1;
}

// The caller owns the result until it passes it to bgrCategoryAdd or bgrCategorySetAt, which take
// it over even when they fail.
BgrStringValue* textValue(const char* text, const BgrCategoryList* list) {
  return shObjectNew<BgrStringValue>(list->heap, list->ownerTag, nullptr, text);
}

// Swaps categories q and r and points q and r of every series.
void swapSlots(int32_t q, int32_t r, BgrCategoryList* list) {
  // Point n of a series belongs to category n, so both swaps must happen together.
  shPtrArraySwap(q, r, list->values);
  forEverySeries(list->graph, [q, r](BgrSeries* series) { bgrSeriesSwapPoints(q, r, series); });
}

}  // namespace

// The array may be null if it could not be allocated. bgrCategoryListSize then reports 0, which
// keeps the loops over the slots from running. The graph is only referred to, and the destructor
// leaves it alone.
BgrCategoryList::BgrCategoryList(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph)
    : ShObject(heap, ownerTag), values(shObjectNew<ShPtrArray>(heap, ownerTag, kCategoryArrayStep)), graph(graph) {}

// Clones each category into the slot of the same number. It writes to the array directly, so
// copying neither marks the graph as changed nor touches its series.
BgrCategoryList::BgrCategoryList(PoolHeap* heap, uint32_t ownerTag, const BgrCategoryList& source, BgrGraph* graph)
    : BgrCategoryList(heap, ownerTag, graph) {
  sortMode = source.sortMode;
  for (int32_t n = 1; n <= bgrCategoryListSize(&source); ++n) {
    BgrValue* copy = valueAt(n, &source)->cloneFor(this);
    // A clone that finds no place in the array has no owner, so it is deleted here.
    if (copy && (!values || shPtrArraySet(n, copy, values) == 0)) bgrDeleteObject(copy);
  }
}

BgrCategoryList::~BgrCategoryList() {
  for (int32_t n = 1; n <= bgrCategoryListSize(this); ++n) bgrDeleteObject(valueAt(n, this));
  bgrDeleteObject(values);
}

int32_t bgrCategoryListSize(const BgrCategoryList* list) { return list->values ? list->values->count : 0; }

// The value handed out still belongs to the list. On a refusal *out is left as it was.
int16_t bgrCategoryAt(int32_t n, BgrValue** out, const BgrCategoryList* list) {
  if (n < 1 || n > bgrCategoryListSize(list)) return -1;
  *out = valueAt(n, list);
  return 0;
}

// Compares from the front and returns the first equal category, so the cost grows with the size of
// the list.
int32_t bgrCategoryFind(const BgrCategoryList* list, const BgrValue* value) {
  if (!value) return -1;
  for (int32_t n = 1; n <= bgrCategoryListSize(list); ++n) {
    if (valueAt(n, list)->compare(value) == 0) return n;
  }
  return -1;
}

// Searches with a temporary string value. The result -1 means either not found or no memory for
// that value.
int32_t bgrCategoryFindText(const BgrCategoryList* list, const char* text) {
  BgrStringValue* probe = textValue(text, list);
  if (!probe) return -1;
  int32_t found = bgrCategoryFind(list, probe);
  bgrDeleteObject(probe);
  return found;
}

// Takes ownership of the value on every path, including refusals and when an equal category is
// returned instead. In a sorted list the position and findExisting have no effect, because the
// order decides the slot and an equal category is always reused. In an unsorted list, position 0
// or one past the end appends.
int32_t bgrCategoryAdd(BgrCategoryList* list, BgrValue* value, int32_t position, int16_t findExisting) {
  if (position < 0 || !value) {
    bgrDeleteObject(value);
    return -1;
  }
  if (list->sortMode == BGR_SORT_ASCENDING || list->sortMode == BGR_SORT_DESCENDING) {
    return bgrCategoryInsertSorted(value, list);
  }
  if (findExisting) {
    int32_t found = bgrCategoryFind(list, value);
    if (found > 0) {
      bgrDeleteObject(value);
      return found;
    }
  }
  if (position >= 1 && position <= bgrCategoryListSize(list)) return bgrCategoryInsertAt(value, position, list);
  return append(value, list);
}

int32_t bgrCategoryAddText(BgrCategoryList* list, const char* text, int32_t position, int16_t findExisting) {
  BgrStringValue* value = textValue(text, list);
  if (!value) return -1;
  return bgrCategoryAdd(list, value, position, findExisting);
}

// Inserts before category n; 0 or a number past the end appends. The result is the slot used, or
// -1 with the value deleted.
int32_t bgrCategoryInsertAt(BgrValue* value, int32_t n, BgrCategoryList* list) {
  if (n < 0 || !value) {
    bgrDeleteObject(value);
    return -1;
  }
  if (n < 1 || n > bgrCategoryListSize(list)) return append(value, list);
  if (shPtrArrayInsert(value, n, list->values) == 0) {
    bgrDeleteObject(value);
    return -1;
  }
  // Opens a gap at n in each series too. After an insertion at 2, the old category 2 is number 3,
  // and its points have to move with it.
  forEverySeries(list->graph, [n](BgrSeries* series) { bgrSeriesInsertPoint(series, n); });
  markChanged(list);
  return n;
}

// Relies on the list being in order already. An equal category wins: the new value is deleted and
// the existing slot returned. Any mode but descending takes the ascending path.
int32_t bgrCategoryInsertSorted(BgrValue* value, BgrCategoryList* list) {
  const int32_t size = bgrCategoryListSize(list);
  if (list->sortMode == BGR_SORT_DESCENDING) {
    // Scans from the end for the last category above the value. With 9, 5, 2 and a new 4, the scan
    // passes 2, stops at 5 in slot 2 and inserts at 3.
    for (int32_t i = size; i >= 1; --i) {
      int16_t order = valueAt(i, list)->compare(value);
      if (order == 0) {
        bgrDeleteObject(value);
        return i;
      }
      if (order > 0) return bgrCategoryInsertAt(value, i + 1, list);
    }
    return size == 0 ? append(value, list) : bgrCategoryInsertAt(value, 1, list);
  }
  for (int32_t i = 1; i <= size; ++i) {
    int16_t order = valueAt(i, list)->compare(value);
    if (order == 0) {
      bgrDeleteObject(value);
      return i;
    }
    // The first category above the value marks the place: with 2, 5, 9 a new 4 goes into slot 2,
    // before the 5.
    if (order > 0) return bgrCategoryInsertAt(value, i, list);
  }
  return append(value, list);
}

// Replaces category n and leaves the points alone. Failure is 0 here, not -1, and the value is
// deleted then.
int32_t bgrCategorySetAt(BgrCategoryList* list, int32_t n, BgrValue* value) {
  if (n < 1 || !value || !list->values) {
    bgrDeleteObject(value);
    return 0;
  }
  // A number far past the end is pulled back to the next free slot, so the array gets no gaps:
  // with 3 categories, 10 becomes 4.
  n = std::min(n, bgrCategoryListSize(list) + 1);
  BgrValue* old = valueAt(n, list);
  if (shPtrArraySet(n, value, list->values) == 0) {
    bgrDeleteObject(value);
    return 0;
  }
  // The old value goes only after the store has succeeded, so a failed store leaves the category
  // as it was.
  bgrDeleteObject(old);
  markChanged(list);
  return n;
}

int32_t bgrCategorySetTextAt(BgrCategoryList* list, int32_t n, const char* text) {
  return bgrCategorySetAt(list, n, textValue(text, list));
}

// Deletes the first category that compares equal, which need not be the same object. The value is
// not read after the search, so it may be the list's own.
int16_t bgrCategoryDelete(const BgrValue* value, BgrCategoryList* list) {
  int32_t n = bgrCategoryFind(list, value);
  if (n < 1) return -1;
  bgrDeleteObject(valueAt(n, list));
  shPtrArrayRemove(n, list->values);
  forEverySeries(list->graph, [n](BgrSeries* series) { bgrSeriesDeletePoint(n, series); });
  markChanged(list);
  return 0;
}

// The series themselves stay and lose only their points.
int16_t bgrCategoryClear(BgrCategoryList* list) {
  for (int32_t n = bgrCategoryListSize(list); n >= 1; --n) bgrDeleteObject(valueAt(n, list));
  if (list->values) shPtrArrayClear(list->values);
  forEverySeries(list->graph, [](BgrSeries* series) { bgrSeriesClearPoints(series); });
  return 0;
}

// Sorts a copy of the slots (stable, by the values' total order, reversed
// for descending), then moves each category to its place with at most one
// swap per slot, following where every original slot went, so that the
// work grows with the size times the series count, not its square.
int16_t bgrCategorySort(BgrCategoryList* list) {
  if (list->sortMode != BGR_SORT_ASCENDING && list->sortMode != BGR_SORT_DESCENDING) return -1;
  const int32_t size = bgrCategoryListSize(list);
  const bool descending = list->sortMode == BGR_SORT_DESCENDING;
  std::vector<int32_t> order(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) order[static_cast<size_t>(i)] = i + 1;
  // The comparison reads the list through the original slot numbers, so no category may move until
  // this sort is done.
  std::stable_sort(order.begin(), order.end(), [list, descending](int32_t a, int32_t b) {
    int16_t byValue = valueAt(a, list)->compare(valueAt(b, list));
    // Descending uses its own strict comparison instead of reversing an ascending result, so equal
    // values keep their order both ways.
    return descending ? byValue > 0 : byValue < 0;
  });
  // slotOf[original] is where that category stands now; originalAt the
  // reverse.
  std::vector<int32_t> slotOf(static_cast<size_t>(size) + 1), originalAt(static_cast<size_t>(size) + 1);
  for (int32_t i = 1; i <= size; ++i) slotOf[static_cast<size_t>(i)] = originalAt[static_cast<size_t>(i)] = i;
  // Slots before q are final. For c, a, b the order is 2, 3, 1: swapping slots 1 and 2 gives a, c,
  // b, swapping 2 and 3 gives a, b, c, and the last slot is already right.
  for (int32_t q = 1; q <= size; ++q) {
    const int32_t wanted = order[static_cast<size_t>(q - 1)];
    const int32_t r = slotOf[static_cast<size_t>(wanted)];
    if (r == q) continue;
    swapSlots(q, r, list);
    // Must be read before originalAt[q] is overwritten below, or the category moved to r would be
    // lost track of.
    const int32_t displaced = originalAt[static_cast<size_t>(q)];
    originalAt[static_cast<size_t>(r)] = displaced;
    slotOf[static_cast<size_t>(displaced)] = r;
    originalAt[static_cast<size_t>(q)] = wanted;
    slotOf[static_cast<size_t>(wanted)] = q;
  }
  return 0;
}

int16_t bgrCategorySortMode(int16_t* out, const BgrCategoryList* list) {
  *out = list->sortMode;
  return 0;
}

int16_t bgrCategorySetSortMode(int16_t mode, BgrCategoryList* list) {
  if (mode == list->sortMode) return 0;
  // Stored before sorting, since bgrCategorySort takes its direction from this field.
  list->sortMode = mode;
  markChanged(list);
  // With a graph, the sort goes ahead only when this call returns 1. Otherwise the new mode is
  // kept, the categories stay unsorted, and the result is still 0.
  if (list->graph && bgrSetSampleMode(list->graph) != 1) return 0;
  if (mode == BGR_SORT_ASCENDING || mode == BGR_SORT_DESCENDING) bgrCategorySort(list);
  return 0;
}

// The longest of the category list and all series, so points without a category count too: 3
// categories and a series of 5 points give 5.
int32_t bgrCategoryCount(const BgrGraph* graph) {
  int32_t count = graph->categories ? bgrCategoryListSize(graph->categories) : 0;
  for (int32_t s = 1; s <= bgrGraphSeriesCount(graph); ++s) {
    count = std::max(count, bgrSeriesPointCount(bgrGraphSeries(s, graph)));
  }
  return count;
}
