// Data points: a new point's defaults, values set and cleared, markers by
// number and by bitmap name with their cache references, own and borrowed
// attribute sets with the set a series' point is drawn with, explode
// limits, and copies.
#include <gtest/gtest.h>

#include <functional>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"

namespace {

// Each test starts from the graph GraphTest builds plus one series whose first colour is pure
// blue, so a point that falls back to its series is recognised by RGB(0, 0, 255) and one with its
// own set by another colour.
class DataPoints : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    // Position 0 appends the series. A failed add gives -1, which bgrGraphSeries turns into null,
    // so the assertion below catches both calls and the test body does not run.
    series = bgrGraphSeries(bgrAddSeries("s", 0, graph), graph);
    ASSERT_NE(series, nullptr);
    bgrPartSetAttributes(series, graph->drawContext, RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 128), 0);
  }
  // A new null point stored at n of the series.
  BgrDataPoint* pointAt(int32_t n) {
    // The series takes the point over, so tests never delete what this returns. Call it with n of
    // 1 or more: for a refused n the store deletes the point, and the returned pointer would
    // dangle.
    auto* point = bgrAllocLike<BgrDataPoint>(series, series->attributes);
    bgrSeriesStorePoint(n, point, series);
    return point;
  }
  BgrSeries* series = nullptr;
};

TEST_F(DataPoints, ANewPointIsNullAndDrawnAsItsSeries) {
  BgrDataPoint* point = pointAt(1);
  EXPECT_EQ(point->isNull, 1);
  // 88 is the marker value that defers to the series; bgrPointSymbol then answers with the series'
  // own symbol.
  EXPECT_EQ(point->marker, 88);
  EXPECT_EQ(point->lineStyle, 88);
  EXPECT_EQ(point->explode, 0);
  EXPECT_EQ(point->partKind(), 2);
  EXPECT_EQ(bgrPointColor(1, series), RGB(0, 0, 255));
  EXPECT_EQ(bgrPointAttributes(1, series), series->attributes);
  // Slot 2 was never filled: a missing point yields null and colour 0 instead of falling back to
  // the series' set.
  EXPECT_EQ(bgrPointAttributes(2, series), nullptr);
  EXPECT_EQ(bgrPointColor(2, series), 0u);
}

TEST_F(DataPoints, ValuesAreSetClearedAndCopiedIntoThePoint) {
  BgrDataPoint* point = pointAt(1);
  auto* seven = shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, 7.0);
  struct Step {
    const char* what;
    std::function<int16_t()> run;
    int16_t isNull;
  };
  // The steps share one point and must run in this order, each starting from the values the last
  // one left. A point counts as null only when both values are gone: clearing y alone gives 1, but
  // once x is 7 the same call gives 0.
  const Step steps[] = {
      {"y from a number", [&] { return bgrPointSetYValue(point, graph->valuesAxis->labelPart, 3.5); }, 0},
      {"y again keeps the number value", [&] { return bgrPointSetYValue(point, nullptr, 4.5); }, 0},
      {"y cleared without x", [&] { return bgrPointSetY(point, nullptr); }, 1},
      {"x copied from a value", [&] { return bgrPointSetX(point, seven); }, 0},
      {"y cleared with x", [&] { return bgrPointSetY(point, nullptr); }, 0},
      {"x as a number", [&] { return bgrPointSetXValue(point, nullptr, 2.0); }, 0},
      {"cleared", [&] { return bgrPointClearValues(point); }, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.run(), 0) << step.what;
    EXPECT_EQ(point->isNull, step.isNull) << step.what;
  }
  EXPECT_EQ(point->isNull, 1);
  EXPECT_EQ(point->xValue, nullptr);
  // Unlike the series operations that take over the values handed to them, this setter copies, so
  // the test still owns the number value and deletes it below.
  EXPECT_EQ(bgrPointSetX(point, seven), 0);
  EXPECT_NE(point->xValue, seven) << "the point holds its own copy";
  double x = 0;
  point->xValue->getNumber(&x);
  EXPECT_EQ(x, 7.0);
  bgrDeleteObject(seven);

  // This point is never stored in the series, so the test has to delete it.
  auto* category = shObjectNew<BgrDataPoint>(heap, graph->ownerTag, series->attributes, graph->axisTextPart, "Q1", 9.0);
  EXPECT_EQ(category->isNull, 0);
  const char* text = nullptr;
  category->xValue->getText(&text);
  EXPECT_STREQ(text, "Q1");
  EXPECT_EQ(category->yValue->type(), 2);
  bgrDeleteObject(category);
}

TEST_F(DataPoints, MarkersHoldTheirBitmapInTheContextsCache) {
  gfEngineRegister();
  BgrDataPoint* point = pointAt(1);
  // 77 marks a marker chosen by bitmap name, so it cannot be set as a plain symbol; the refusal
  // leaves the marker at 88.
  EXPECT_EQ(bgrPointSetSymbol(77, point), -1);
  EXPECT_EQ(point->marker, 88);
  EXPECT_EQ(bgrPointSetSymbol(8, point), 0);
  ASSERT_NE(point->markerBitmap, nullptr);
  ASSERT_NE(point->markerBitmap->entry, nullptr);
  EXPECT_STREQ(point->markerBitmap->entry->name, "BGRSOLBX");
  EXPECT_EQ(bgrPointSetBitmapName("BGRSOLCR", point), 0);
  EXPECT_EQ(point->marker, 77);
  EXPECT_STREQ(point->markerName, "BGRSOLCR");
  EXPECT_STREQ(point->markerBitmap->entry->name, "BGRSOLCR");
  // The result is 0 even though nothing was loaded, so only the cache entry shows which bitmap is
  // in use.
  EXPECT_EQ(bgrPointSetBitmapName("NOSUCH", point), 0);
  EXPECT_STREQ(point->markerBitmap->entry->name, "BGRSOLCR") << "a bitmap that cannot load keeps the old one";
  // The cache is a linked list; no next entry means the cross is the only bitmap left in it.
  EXPECT_EQ(graph->drawContext->bitmapCache->next, nullptr) << "the box's entry went with its last reference";
  EXPECT_EQ(bgrPointSetSymbol(0, point), 0);
  EXPECT_EQ(point->markerName, nullptr);
  EXPECT_EQ(point->markerBitmap, nullptr);
  EXPECT_EQ(graph->drawContext->bitmapCache, nullptr);
}

TEST_F(DataPoints, OwnAndBorrowedSetsDecideThePointsColour) {
  BgrDataPoint* point = pointAt(1);
  BgrAttributes* own = bgrPointOwnAttributes(point);
  ASSERT_NE(own, nullptr);
  // A second call returns the existing set and does not make another, so colours already changed
  // in it survive.
  EXPECT_EQ(bgrPointOwnAttributes(point), own);
  bgrSetBrushColor(RGB(255, 0, 0), own->fore);
  EXPECT_EQ(bgrPointAttributes(1, series), own);
  EXPECT_EQ(bgrPointColor(1, series), RGB(255, 0, 0));
  bgrPointUseAttributes(series->attributes, point);
  EXPECT_EQ(point->ownsPointAttributes, 0);
  EXPECT_EQ(bgrPointAttributes(1, series), series->attributes);

  // The point still borrows the series' basic set, yet the lookup now answers with the line set:
  // what a borrowing point is drawn with is worked out at each call, not fixed when it borrows.
  BgrAttributes* lines = bgrSeriesOwnAttributes(series);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(bgrSeriesAttributes(series), lines);
  EXPECT_EQ(bgrPointAttributes(1, series), lines) << "a point drawn as its series takes the line attributes";

  // 500 is the largest value accepted; 501 and -1 lie just outside the range.
  EXPECT_EQ(bgrPointSetExplode(501, point), -1);
  EXPECT_EQ(bgrPointSetExplode(-1, point), -1);
  EXPECT_EQ(bgrPointSetExplode(500, point), 0);
  EXPECT_EQ(point->explode, 500);
}

TEST_F(DataPoints, ACopyHasItsOwnValuesSetAndMarker) {
  gfEngineRegister();
  BgrDataPoint* point = pointAt(1);
  bgrPointSetYValue(point, nullptr, 5.0);
  bgrPointSetSymbol(3, point);
  bgrPointOwnAttributes(point);
  // In the series' packing of a line style, 0x0201 is style 1 in the low byte and width 2 in the
  // high byte.
  point->lineStyle = 0x0201;
  auto* copy = shObjectNew<BgrDataPoint>(heap, graph->ownerTag, *point);
  EXPECT_EQ(copy->isNull, 0);
  EXPECT_NE(copy->yValue, point->yValue);
  EXPECT_EQ(copy->lineStyle, 0x0201);
  EXPECT_EQ(copy->marker, 3);
  ASSERT_NE(copy->markerBitmap, nullptr);
  EXPECT_EQ(copy->markerBitmap->entry, point->markerBitmap->entry) << "one cache entry, two references";
  // Each point holds one reference, so deleting the copy must bring the count from 2 to 1 and
  // leave the entry alive for the original.
  EXPECT_EQ(copy->markerBitmap->entry->references, 2);
  EXPECT_EQ(copy->ownsPointAttributes, 1);
  // An owned set is duplicated, since two owners of one set would both delete it.
  EXPECT_NE(copy->pointAttributes, point->pointAttributes);
  bgrDeleteObject(copy);
  EXPECT_EQ(point->markerBitmap->entry->references, 1);
}

}  // namespace
