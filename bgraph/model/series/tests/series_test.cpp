// Series: the list's sorted insertion, finding by full names with the
// overlay prefix ignored, overlays by family, recolouring on insert and
// delete, re-sorting, markers, and every point operation (also from typed
// data) with the categories checked after each, and the ownership of the
// values handed in, which the sanitizer build checks for leaks and double
// frees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_factories.h"

namespace {

// Runs the series calls against the fixture's graph and reads the whole state back after a change.
// The helpers flatten the series list, the categories and a series' points into plain vectors, so
// that one comparison shows order, count and content together and a neighbour shifted by mistake
// fails as well. Positions count from 1 throughout. The helpers that make values allocate from the
// graph's heap and hand the result straight to the call under test, which then owns it.
class Series : public GraphTest {
 protected:
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) out.push_back(bgrGraphSeries(n, graph)->name);
    return out;
  }
  // Dereferences the series unchecked, so n must lie within the list.
  uint32_t fore(int32_t n) { return bgrBrushColor(bgrGraphSeries(n, graph)->attributes->fore); }
  // The categories as texts.
  std::vector<std::string> categories() {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= bgrCategoryListSize(graph->categories); ++n) {
      BgrValue* value = nullptr;
      bgrCategoryAt(n, &value, graph->categories);
      const char* text = nullptr;
      value->getText(&text);
      // A category without text shows as "?", which keeps it apart from one whose text is empty.
      out.push_back(text ? text : "?");
    }
    return out;
  }
  // The series' y values, -1 for an empty slot, 0 for a null point.
  static std::vector<int> ys(const BgrSeries* series) {
    std::vector<int> out;
    for (int32_t n = 1; n <= bgrSeriesPointCount(series); ++n) {
      const BgrDataPoint* point = bgrSeriesPointAt(n, series);
      // Starting at 0 is what makes a point without a y value read as 0. A real y of 0 or -1 would
      // look like a null point or an empty slot, and fractions are cut off, so the tests use
      // positive whole numbers.
      double y = 0;
      if (point && point->yValue) point->yValue->getNumber(&y);
      out.push_back(point ? static_cast<int>(y) : -1);
    }
    return out;
  }
  // The caller must not free the result or pass it twice: the operation it is given to takes it
  // over, even when it refuses the request.
  BgrValue* text(const char* t) { return shObjectNew<BgrStringValue>(heap, graph->ownerTag, nullptr, t); }
  BgrValue* number(double d) { return shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, d); }
};

using Names = std::vector<std::string>;

TEST_F(Series, SortedInsertionRecoloursWhenASeriesGoesBeforeTheEnd) {
  bgrAddSeries("B", 0, graph);
  bgrAddSeries("D", 0, graph);
  // The asked position 9 gives way to the sort order: C belongs between B and D, so the answer is
  // 2.
  EXPECT_EQ(bgrAddSeries("C", 9, graph), 2);
  EXPECT_EQ(names(), (Names{"B", "C", "D"}));
  // C pushes D from 2 to 3, so D has to give up colour 2 for colour 3; without recolouring, C and
  // D would not match their numbers.
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(fore(n), bgrDefaultColor(n)) << n;
  // The shift binds before the mask, so this halves the three colour channels at once. The mask
  // drops the bit that slides into the next lower channel: 0x000100 shifted gives 0x000080, which
  // masks to 0 and not to a false 128 in the low byte.
  EXPECT_EQ(bgrBrushColor(bgrGraphSeries(1, graph)->attributes->shade), bgrDefaultColor(1) >> 1 & 0x7F7F7F);
  EXPECT_EQ(bgrAddSeries("E", 0, graph), 4);
  EXPECT_EQ(bgrAddSeries("B", 0, graph), 1) << "an existing name";
  // The lookup compares what follows the prefix, so this finds the plain series B at 1. The list
  // checked after the deletion below shows that neither this call nor the refused x added a
  // series.
  EXPECT_EQ(bgrAddSeries("@overlay\tB", 0, graph), 1) << "the prefix in any case is ignored";
  EXPECT_EQ(bgrAddSeries("x", -1, graph), -1);

  EXPECT_EQ(bgrDeleteSeries(1, graph), 0);
  EXPECT_EQ(names(), (Names{"C", "D", "E"}));
  EXPECT_EQ(fore(1), bgrDefaultColor(1)) << "renumbered series take their new colours";
  EXPECT_EQ(bgrDeleteSeries(9, graph), -1);

  bgrResetGraphData(0, graph);
  // Mode 2 sorts downwards: with D and B in place, C goes to 2, A to the end at 4 and E to the
  // front at 1.
  graph->seriesSortMode = 2;
  for (const char* name : {"D", "B"}) bgrAddSeries(name, 0, graph);
  EXPECT_EQ(bgrAddSeries("C", 0, graph), 2);
  EXPECT_EQ(bgrAddSeries("A", 0, graph), 4);
  EXPECT_EQ(bgrAddSeries("E", 0, graph), 1);
  EXPECT_EQ(names(), (Names{"E", "D", "C", "B", "A"}));

  bgrResetGraphData(0, graph);
  graph->seriesSortMode = 1;
  // Compared by character code, C (0x43) would come before b (0x62); b ahead of C is what proves
  // that case is ignored.
  for (const char* name : {"b", "C", "@overlay\ta"}) bgrAddSeries(name, 0, graph);
  EXPECT_EQ(names(), (Names{"a", "b", "C"})) << "insertion ignores case and the prefix";
  graph->seriesSortMode = 2;
  bgrSortSeries(2, graph);
  EXPECT_EQ(names(), (Names{"a", "C", "b"})) << "the overlay series stays in front";
  // Downwards and without case, B2 is greater than b and less than C, hence position 3.
  EXPECT_EQ(bgrAddSeries("B2", 0, graph), 3) << "after a re-sort, insertions follow the same order";
  EXPECT_EQ(names(), (Names{"a", "C", "B2", "b"}));
}

// The plots count only leading overlay series, so no insertion or re-sort
// may put one behind a plain series.
TEST_F(Series, OverlaySeriesStayAtTheFrontInEverySortMode) {
  struct Case {
    // 0 keeps the asked positions, 1 sorts upwards, 2 sorts downwards; in the three modes overlay
    // and plain series form two separate blocks.
    int16_t mode;
    std::vector<std::pair<const char*, int32_t>> adds;  // name, asked position
    Names expected;
  };
  // In mode 0 a position of 0 means the end of the series' own block, and other positions are held
  // within that block. A and B are appended, T goes in front of them, S asks for 3 but lands at 2
  // right behind T, and C asks for 1 but lands at 3, the first plain place: T, S, C, A, B. In
  // modes 1 and 2 the same split holds with names sorted inside the blocks.
  const std::vector<Case> cases = {
      {0, {{"A", 0}, {"B", 0}, {"@OVERLAY\tT", 0}, {"@OVERLAY\tS", 3}, {"C", 1}}, {"T", "S", "C", "A", "B"}},
      {1, {{"A", 0}, {"@OVERLAY\tZ", 0}, {"D", 0}, {"@OVERLAY\tY", 0}, {"B", 0}}, {"Y", "Z", "A", "B", "D"}},
      {2, {{"A", 0}, {"@OVERLAY\tB", 0}, {"D", 0}, {"@OVERLAY\tE", 0}, {"C", 0}}, {"E", "B", "D", "C", "A"}},
  };
  for (const Case& c : cases) {
    // Empties the list, so that a case does not start with the series of the one before.
    bgrResetGraphData(0, graph);
    graph->seriesSortMode = c.mode;
    for (const auto& [name, position] : c.adds) bgrAddSeries(name, position, graph);
    EXPECT_EQ(names(), c.expected) << "mode " << c.mode;
    EXPECT_EQ(bgrOverlaySeriesCount(graph), 2) << "mode " << c.mode;
  }

  bgrResetGraphData(0, graph);
  for (const char* name : {"C", "@OVERLAY\tZ", "A", "@OVERLAY\tX"}) bgrAddSeries(name, 0, graph);
  EXPECT_EQ(names(), (Names{"Z", "X", "C", "A"}));
  // The two blocks are sorted separately: Z, X becomes X, Z and C, A becomes A, C. One sort over
  // the whole list would give A, C, X, Z.
  bgrSortSeries(1, graph);
  EXPECT_EQ(names(), (Names{"X", "Z", "A", "C"}));
  bgrSortSeries(2, graph);
  EXPECT_EQ(names(), (Names{"Z", "X", "C", "A"}));
  EXPECT_EQ(bgrOverlaySeriesCount(graph), 2);
}

TEST_F(Series, LongNamesAreComparedInFull) {
  // The two names differ only in their 141st character, so a comparison cut short at a smaller
  // fixed length would take the second for the first and answer 1.
  const std::string stem(140, 'n');
  EXPECT_EQ(bgrAddSeries((stem + "1").c_str(), 0, graph), 1);
  EXPECT_EQ(bgrAddSeries((stem + "2").c_str(), 0, graph), 2) << "not taken for the first";
  EXPECT_EQ(bgrFindSeries("", graph), -1);
  EXPECT_EQ(bgrFindSeries((stem + "2").c_str(), graph), 2);
}

TEST_F(Series, OverlaysExistOnlyWhereTheFamilyTakesThem) {
  EXPECT_EQ(bgrAddSeries("@OVERLAY\tTrend", 0, graph), 1);
  BgrSeries* overlay = bgrGraphSeries(1, graph);
  EXPECT_STREQ(overlay->name, "Trend");
  EXPECT_EQ(overlay->overlay, 1) << "a column graph";
  // An overlay on a column graph gets the solid style 0, whereas a plain series gets 5, no line,
  // when its graph turns into a column graph.
  EXPECT_EQ(overlay->lineStyle, 0);
  EXPECT_EQ(bgrOverlaySeriesCount(graph), 1);
  // The type change updates the series already in the list, so the pointer taken above stays good
  // and its overlay flag drops.
  bgrSetGraphType(11, 0, graph);
  EXPECT_EQ(overlay->overlay, 0) << "a line graph has none";
  // The call answers 1, yet the graph still counts no overlay, because the family decides.
  EXPECT_EQ(bgrSeriesSetOverlay(1, 1, overlay), 1);
  EXPECT_EQ(bgrOverlaySeriesCount(graph), 0);
  EXPECT_EQ(overlay->markerSymbol, 1) << "line graphs mark series by number";
  EXPECT_EQ(bgrSeriesSetSymbol(77, overlay), -1);
  EXPECT_EQ(bgrSeriesSetSymbol(0, overlay), 0);
  EXPECT_EQ(overlay->markerBitmap, nullptr);
}

TEST_F(Series, PointOperationsKeepTheCategoriesInStep) {
  // Categories sort upwards, so a new one can land in front and shift the points of both series.
  graph->categories->sortMode = 1;
  BgrSeries* a = bgrGraphSeries(bgrAddSeries("a", 0, graph), graph);
  BgrSeries* b = bgrGraphSeries(bgrAddSeries("b", 0, graph), graph);
  // The operation is held as a function so that it runs, and allocates its values, when the loop
  // reaches it. The steps build on one another: the expected vectors describe the complete state
  // after the step, so a step cannot be moved or dropped without reworking those that follow.
  struct Step {
    const char* what;
    std::function<int32_t()> run;
    int32_t result;
    std::vector<std::string> categories;
    std::vector<int> a, b;
  };
  // A new category opens a slot in both series: C before M turns a from {10} into {20, 10} and
  // gives the still empty b a slot, {-1}. Inserting, clearing or deleting a point touches one
  // series and leaves the categories alone: a goes from {20, -1, 10} through {0, -1, 10} to {0,
  // 10}, since a cleared point keeps its slot and a deleted one closes up. The last step has no
  // text, so it appends at 4, past the three categories, and adds none.
  const Step steps[] = {
      {"add for category M", [&] { return bgrAddDataPoint(a, 0, text("M"), number(10)); }, 1, {"M"}, {10}, {}},
      {"add for category C sorts it first", [&] { return bgrAddDataPoint(a, 0, text("C"), number(20)); }, 1,
       {"C", "M"}, {20, 10}, {-1}},
      {"b's point for an existing category", [&] { return bgrAddDataPoint(b, 0, text("M"), number(5)); }, 2,
       {"C", "M"}, {20, 10}, {-1, 5}},
      {"set point 1 of b by number", [&] { return bgrSeriesSetPointAt(b, 1, nullptr, number(7)); }, 1,
       {"C", "M"}, {20, 10}, {7, 5}},
      {"insert an empty point", [&] { return bgrSeriesInsertPoint(a, 2); }, 2, {"C", "M"}, {20, -1, 10}, {7, 5}},
      {"clear a point", [&] { return bgrSeriesClearPoint(1, a); }, 0, {"C", "M"}, {0, -1, 10}, {7, 5}},
      {"delete a point", [&] { return bgrSeriesDeletePoint(2, a); }, 0, {"C", "M"}, {0, 10}, {7, 5}},
      {"a category text", [&] { return bgrSeriesSetPointText(a, 0, "A", 3); }, 1, {"A", "C", "M"},
       {3, 0, 10}, {-1, 7, 5}},
      {"a text for an existing category", [&] { return bgrSeriesAddPointText(b, 0, "C", 8); }, 2,
       {"A", "C", "M"}, {3, 0, 10}, {-1, 8, 5}},
      {"numbers at the end", [&] { return bgrSeriesAddPointText(b, 0, nullptr, 9); }, 4, {"A", "C", "M"},
       {3, 0, 10}, {-1, 8, 5, 9}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.run(), step.result) << step.what;
    EXPECT_EQ(categories(), step.categories) << step.what;
    EXPECT_EQ(ys(a), step.a) << step.what;
    EXPECT_EQ(ys(b), step.b) << step.what;
  }
  // Point 0 means "append" or "by category" when adding, but names no existing point, so clearing
  // it is refused.
  EXPECT_EQ(bgrSeriesClearPoint(0, a), -1);
  EXPECT_EQ(bgrSeriesDeletePoint(9, a), -1);
  EXPECT_EQ(bgrAddDataPoint(a, -1, text("Z"), number(1)), -1) << "refused values are freed";
  EXPECT_EQ(bgrPointSymbol(1, a), 0) << "88 takes the series' symbol";
  // Series a has three points here; 99 is the answer for a point that does not exist.
  EXPECT_EQ(bgrPointSymbol(9, a), 99);
}

TEST_F(Series, TypedDataIsCheckedAgainstTheAxesAndOwnedOnce) {
  BgrSeries* series = bgrGraphSeries(bgrAddSeries("s", 0, graph), graph);
  // Zeroed first, so that flags stays 0 and the records do not count as null. With two records the
  // first is the category or x and the second the y; a single record is the y.
  BgrTypedData records[2] = {};
  records[0].type = BGR_DATUM_TEXT;
  records[0].datum.pointer = "North";
  records[1].type = BGR_DATUM_LONG;
  records[1].datum.longValue = 42;
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, records, 2), 1);
  EXPECT_EQ(categories(), (std::vector<std::string>{"North"}));
  EXPECT_EQ(ys(series), (std::vector<int>{42}));
  records[1].datum.longValue = 43;
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, records, 2), 1) << "the same category: its value is freed";
  EXPECT_EQ(ys(series), (std::vector<int>{43}));
  EXPECT_EQ(bgrSeriesSetPointDataAt(series, 1, &records[1], 1), 1);
  EXPECT_EQ(bgrSeriesSetPointData(series, -1, records, 2), -1);
  // The array holds two records, so a count of 3 has to be refused before a third is read.
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, records, 3), -2);
  BgrTypedData nullY = records[1];
  nullY.flags = BGR_DATUM_NULL;
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, &nullY, 1), -1) << "a null y at point 0 adds nothing";
  // The same null y that cannot be appended is accepted for an existing point, which stays in its
  // slot and becomes null.
  EXPECT_EQ(bgrSeriesSetPointData(series, 1, &nullY, 1), 0);
  EXPECT_EQ(bgrSeriesPointAt(1, series)->isNull, 1);
  BgrTypedData unknown = records[1];
  unknown.type = 99;
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, &unknown, 1), -3);
  // The unknown type now stands second, behind a usable text, and the answer changes from -3 to
  // -4.
  BgrTypedData pair[2] = {records[0], unknown};
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, pair, 2), -4);

  bgrSetGraphType(13, 0, graph);
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, records, 2), -5) << "a string x on a scatter graph";
  // Both records are the long 43, so x and y are equal; the x is read back below as the double 43.
  BgrTypedData xy[2] = {records[1], records[1]};
  EXPECT_EQ(bgrSeriesSetPointData(series, 0, xy, 2), 2) << "appended after the null point";
  double x = 0;
  bgrSeriesPointAt(2, series)->xValue->getNumber(&x);
  EXPECT_EQ(x, 43) << "a scatter point keeps its x";
}

TEST_F(Series, CopiesAndTypeDefaultsFollowTheGraph) {
  bgrSetGraphType(11, 0, graph);
  EXPECT_EQ(bgrAddSeries("a", 0, graph), 1);
  BgrSeries* series = bgrGraphSeries(1, graph);
  EXPECT_EQ(series->lineStyle, 0) << "solid on a line graph";
  // Point 0 appends and point 1 inserts in front: (1, 2) followed by (3, 4) at 1 gives the y
  // values 4, 2. Setting has no such meaning for 0 and refuses it below.
  EXPECT_EQ(bgrSeriesAddPointXY(series, 0, 1, 2), 1);
  EXPECT_EQ(bgrSeriesAddPointXY(series, 1, 3, 4), 1) << "inserted before";
  EXPECT_EQ(ys(series), (std::vector<int>{4, 2}));
  EXPECT_EQ(bgrSeriesSetPointXY(series, 0, 1, 1), -1);
  auto* copy = shObjectNew<BgrSeries>(heap, graph->ownerTag, *series, graph, 1);
  EXPECT_STREQ(copy->name, "a");
  EXPECT_EQ(ys(copy), (std::vector<int>{4, 2}));
  // The copy has points of its own, so deleting it leaves the series usable for the checks that
  // follow.
  EXPECT_NE(bgrSeriesPointAt(1, copy), bgrSeriesPointAt(1, series));
  EXPECT_EQ(copy->markerSymbol, series->markerSymbol);
  bgrDeleteObject(copy);
  // Changing the type resets the line style and marker of series that already exist, not just
  // those added later.
  bgrSetGraphType(6, 0, graph);
  EXPECT_EQ(series->lineStyle, 5) << "no line on a column graph";
  EXPECT_EQ(series->markerSymbol, 0);
  EXPECT_EQ(bgrSeriesNameIs("a", series), 1);
  char plain[8];
  // The answer tells whether a prefix was removed; the rest of the name goes into the buffer,
  // whose size is passed along.
  EXPECT_EQ(bgrStripOverlayPrefix("@Overlay\tx", plain, sizeof plain), 1);
  EXPECT_STREQ(plain, "x");
  EXPECT_EQ(bgrStripOverlayPrefix("x", plain, sizeof plain), 0);
  // Being second, b holds colour 2; this makes the pick for a below skip a colour that is in use.
  bgrAddSeries("b", 0, graph);
  EXPECT_EQ(bgrPickSeriesColor(1, series), bgrDefaultColor(1)) << "its own colour is no other's";
  EXPECT_EQ(bgrPickSeriesColor(2, series), bgrDefaultColor(3)) << "series b has colour 2";
}

}  // namespace
