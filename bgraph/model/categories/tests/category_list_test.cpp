// The category list: sorted and unsorted insertion with the series' points
// kept in step, setting past the end, deleting, re-sorting that moves the
// points along, mixed data types, and values the list takes over but does
// not store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"

namespace {

// Every test works on the graph's own category list, so the series built here and the list share
// one graph and the points can be checked against the categories. Values are made in that graph's
// heap and tag, where the list can delete them once it has taken them over.
class Categories : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    // The graph is reached only after the base SetUp has run, so the base call has to stay first.
    list = graph->categories;
  }
  BgrValue* number(double n) { return shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, n); }
  BgrValue* text(const char* t) { return shObjectNew<BgrStringValue>(heap, graph->ownerTag, nullptr, t); }

  // The categories as texts: numbers as whole numbers, strings as they are.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= bgrCategoryListSize(list); ++n) {
      BgrValue* value = nullptr;
      bgrCategoryAt(n, &value, list);
      double d = 0;
      const char* t = nullptr;
      // The number form is tried first, and a failing getNumber marks a string. A number 1 and a
      // text "1" therefore look alike in the result, so tests that mix types check sizes and
      // positions instead.
      if (value->getNumber(&d) == 0) {
        out.push_back(std::to_string(static_cast<int>(d)));
      } else {
        value->getText(&t);
        out.push_back(t ? t : "");
      }
    }
    return out;
  }

  // A series whose points carry the y values `ys` (0 leaves a slot empty).
  BgrSeries* seriesWith(const std::vector<double>& ys) {
    // The series count so far serves as the name, so successive series are called "0", "1" and so
    // on.
    BgrSeries* series = bgrGraphSeries(bgrAddSeries(std::to_string(bgrGraphSeriesCount(graph)).c_str(), 0, graph),
                                       graph);
    for (size_t i = 0; i < ys.size(); ++i) {
      if (ys[i] == 0) continue;
      // Points count from 1 while the vector counts from 0, hence i + 1. The y value is built in
      // the graph's heap like the categories.
      bgrSeriesStorePoint(static_cast<int32_t>(i + 1), bgrAllocLike<BgrDataPoint>(graph, series->attributes, nullptr, number(ys[i])),
                          series);
    }
    return series;
  }

  // The series' y values, 0 for empty points.
  static std::vector<int> ys(const BgrSeries* series) {
    std::vector<int> out;
    for (int32_t n = 1; n <= bgrSeriesPointCount(series); ++n) {
      BgrDataPoint* point = bgrSeriesPointAt(n, series);
      double y = 0;
      // A missing point and a point without a y value both read as 0, which is why the tests use
      // only nonzero y values for real points.
      if (point && point->yValue) point->yValue->getNumber(&y);
      out.push_back(static_cast<int>(y));
    }
    return out;
  }

  BgrCategoryList* list = nullptr;
};

using Texts = std::vector<std::string>;

// In mode 1, adding 3, 1, 2, 2 answers 1, 1, 2, 2: 1 goes before 3, 2 goes between them, and the
// second 2 finds the first. In mode 2, the last 3 of 1, 3, 2, 3 finds the one at the front. In
// mode 0 the find flag does the matching, so the second 3 answers 1.
TEST_F(Categories, SortedListsInsertInOrderAndNeverTwice) {
  struct Case {
    int16_t mode;
    std::vector<double> added;
    Texts order;
    std::vector<int32_t> numbers;
  } cases[] = {
      {1, {3, 1, 2, 2}, {"1", "2", "3"}, {1, 1, 2, 2}},
      {2, {1, 3, 2, 3}, {"3", "2", "1"}, {1, 1, 2, 1}},
      {0, {3, 1, 3}, {"3", "1"}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    // The list is emptied before the mode changes because writing sortMode directly sorts nothing;
    // categories left in the old order would mislead the sorted insert.
    bgrCategoryClear(list);
    list->sortMode = c.mode;
    std::vector<int32_t> numbers;
    for (double value : c.added) numbers.push_back(bgrCategoryAdd(list, number(value), 0, 1));
    EXPECT_EQ(shown(), c.order) << "mode " << c.mode;
    EXPECT_EQ(numbers, c.numbers) << "mode " << c.mode;
  }
  list->sortMode = 0;
  // The last case left 3, 1 in the list, so the duplicate 3 becomes category 3.
  EXPECT_EQ(bgrCategoryAdd(list, number(3), 0, 0), 3) << "without find, appended again";
  EXPECT_EQ(bgrCategoryAdd(list, number(9), -1, 0), -1);
  EXPECT_EQ(bgrCategoryFind(list, number(1)), 2);
  EXPECT_EQ(bgrCategoryFindText(list, "1"), -1) << "a string never equals a number";
}

TEST_F(Categories, InsertingMovesEverySeriesPointsUp) {
  // Positions count only in an unsorted list; a sorted one would place the values by itself.
  list->sortMode = 0;
  BgrSeries* a = seriesWith({10, 20, 30});
  BgrSeries* b = seriesWith({1, 2});
  // The categories are appended after the series got their points, and appending moves no points.
  for (const char* t : {"x", "y", "z"}) bgrCategoryAddText(list, t, 0, 0);
  // Cleared so that the check below shows the insertion itself marking the graph.
  graph->changed = 0;
  EXPECT_EQ(bgrCategoryInsertAt(text("new"), 2, list), 2);
  EXPECT_EQ(graph->changed, 1);
  EXPECT_EQ(shown(), (Texts{"x", "new", "y", "z"}));
  EXPECT_EQ(ys(a), (std::vector<int>{10, 0, 20, 30}));
  // The shorter series shifts too: its point 2 becomes point 3 and an empty point takes slot 2.
  EXPECT_EQ(ys(b), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(bgrCategoryAddText(list, "front", 1, 0), 1);
  EXPECT_EQ(ys(a), (std::vector<int>{0, 10, 0, 20, 30}));

  // By now "new" is category 3 of front, x, new, y, z, so point 3 goes and 0, 10, 0, 20, 30
  // becomes 0, 10, 20, 30.
  EXPECT_EQ(bgrCategoryDelete(text("new"), list), 0);
  EXPECT_EQ(shown(), (Texts{"front", "x", "y", "z"}));
  EXPECT_EQ(ys(a), (std::vector<int>{0, 10, 20, 30}));
  EXPECT_EQ(bgrCategoryDelete(text("gone"), list), -1);

  // The list has four categories, so position 7 is cut back to the next free number, 5.
  EXPECT_EQ(bgrCategorySetTextAt(list, 7, "w"), 5) << "beyond the end appends";
  EXPECT_EQ(bgrCategorySetTextAt(list, 0, "v"), 0);
  EXPECT_EQ(bgrCategorySetTextAt(list, 1, "first"), 1);
  EXPECT_EQ(shown(), (Texts{"first", "x", "y", "z", "w"}));
  EXPECT_EQ(ys(a), (std::vector<int>{0, 10, 20, 30})) << "setting leaves the points";
}

// Categories 30, 10, 20 carry the points 1, 2, 3. Ascending order takes them as 10, 20, 30 with 2,
// 3, 1, and descending order as 30, 20, 10 with 1, 3, 2.
TEST_F(Categories, SortingMovesThePointsWithTheirCategories) {
  list->sortMode = 0;
  for (double value : {30, 10, 20}) bgrCategoryAdd(list, number(value), 0, 0);
  BgrSeries* a = seriesWith({1, 2, 3});
  BgrSeries* shorter = seriesWith({7});
  EXPECT_EQ(bgrCategorySort(list), -1) << "an unsorted list";
  EXPECT_EQ(bgrCategorySetSortMode(1, list), 0);
  EXPECT_EQ(shown(), (Texts{"10", "20", "30"}));
  EXPECT_EQ(ys(a), (std::vector<int>{2, 3, 1}));
  // The single point 7 belongs to category 30, which moves to place 3, so slots 1 and 2 have to
  // exist as empty points.
  EXPECT_EQ(ys(shorter), (std::vector<int>{0, 0, 7})) << "a short series grows with empty points";
  EXPECT_EQ(bgrCategorySetSortMode(2, list), 0);
  EXPECT_EQ(shown(), (Texts{"30", "20", "10"}));
  EXPECT_EQ(ys(a), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(bgrCategoryAdd(list, number(25), 0, 0), 2) << "later inserts follow the new order";
  EXPECT_EQ(bgrCategorySetSortMode(0, list), 0);
  EXPECT_EQ(shown(), (Texts{"30", "25", "20", "10"})) << "switching to unsorted keeps the order";

  std::vector<double> many;
  // 401 is prime and does not divide 7919, so the 400 values are all different and start out of
  // order: 0, 300, 199. The strict comparison below depends on there being no duplicates.
  for (int i = 0; i < 400; ++i) many.push_back((i * 7919) % 401);
  bgrCategoryClear(list);
  list->sortMode = 0;
  for (double value : many) bgrCategoryAdd(list, number(value), 0, 0);
  // Setting the field directly leaves the list unsorted, so the next call has to do the whole
  // sort.
  list->sortMode = 1;
  EXPECT_EQ(bgrCategorySort(list), 0);
  bool ascending = true;
  Texts all = shown();
  for (size_t i = 1; i < all.size(); ++i) ascending = ascending && std::stoi(all[i - 1]) < std::stoi(all[i]);
  EXPECT_TRUE(ascending);
  EXPECT_EQ(all.size(), 400u);
}

TEST_F(Categories, MixedTypesNeverMatchAndTheCountTakesTheLongestSeries) {
  list->sortMode = 1;
  EXPECT_EQ(bgrCategoryAdd(list, number(1), 0, 1), 1);
  // Answering 1 could also mean a match with the number; the size of 2 below shows that the text
  // was inserted in front of it.
  EXPECT_EQ(bgrCategoryAddText(list, "1", 0, 1), 1) << "strings order before numbers";
  EXPECT_EQ(bgrCategoryListSize(list), 2);
  seriesWith({1, 2, 3, 4, 5});
  EXPECT_EQ(bgrCategoryCount(graph), 5);
}

TEST_F(Categories, AValueTheListDoesNotStoreIsFreed) {
  list->sortMode = 1;
  bgrCategoryAdd(list, number(1), 0, 1);
  // The baseline is taken after the one stored value, so each later call, which stores nothing,
  // must bring the piece count back to it. The calls cover an equal value in a sorted list, one
  // found in an unsorted list, a negative position and a set below 1.
  const uint32_t pieces = heap->livePieces;
  EXPECT_EQ(bgrCategoryAdd(list, number(1), 0, 1), 1);
  list->sortMode = 0;
  EXPECT_EQ(bgrCategoryAdd(list, number(1), 0, 1), 1);
  EXPECT_EQ(bgrCategoryAdd(list, number(2), -1, 0), -1);
  EXPECT_EQ(bgrCategorySetAt(list, 0, number(3)), 0);
  EXPECT_EQ(heap->livePieces, pieces) << "no value is left orphaned in the graph's tag";
}

TEST_F(Categories, ACopyHoldsCopiesOfTheValuesAndTheSortMode) {
  list->sortMode = 2;
  for (double value : {1, 2}) bgrCategoryAdd(list, number(value), 0, 0);
  auto* copy = shObjectNew<BgrCategoryList>(heap, graph->ownerTag, *list, graph);
  EXPECT_EQ(copy->sortMode, 2);
  ASSERT_EQ(bgrCategoryListSize(copy), 2);
  BgrValue* first = nullptr;
  bgrCategoryAt(1, &first, copy);
  BgrValue* original = nullptr;
  bgrCategoryAt(1, &original, list);
  // Different pointers with equal contents show that the value was copied, not shared.
  EXPECT_NE(first, original);
  EXPECT_EQ(first->compare(original), 0);
  // The copy was never attached to the graph, so the test deletes it itself.
  copy->shObjectDelete(SH_DELETE_FREE);
}

}  // namespace
