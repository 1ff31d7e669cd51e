// The 2D elements: what each kind builds (points, keys, fill and pen
// settings), the bar's 3D look, the pie wedge's arc and the marker's hold
// on its bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/tests/elements_fixture.h"

namespace {

// One row of the table below. The element is made by a callback, so each exists only during its
// own turn in the loop and the primitive list holds nothing from the row before.
struct FlatCase {
  const char* name;
  std::function<BgrElement*()> make;
  int16_t kind;
  int16_t primitiveType;
  std::vector<POINT> points;
  int16_t selector;
  uint16_t penStyle;  // polylines only
  int32_t depthKey;
};

class FlatElementTest : public ElementTest {
 protected:
  // An open outline: the polygon and polyline cases expect these three points back as they are,
  // with no closing point, whereas the rectangles repeat their first corner.
  const POINT triangle[3] = {{10, 10}, {40, 10}, {25, 30}};
};

TEST_F(FlatElementTest, EachKindBuildsItsOnePrimitive) {
  const uint32_t code = bgrElementCode(2, 2);
  const FlatCase cases[] = {
      {"rectangle outline",
       [&]() -> BgrElement* {
         // The corners follow from position and size: 5 + 20 = 25 and 6 + 10 = 16, with the first
         // corner repeated to close the line.
         return make<BgrRectOutlineElement>(5, 6, 20, 10, 0x0102, BGR_SELECT_SHADE, code, nullptr, 0, nullptr, 0, 77);
       },
       BGR_ELEMENT_RECT_OUTLINE, BGR_PRIMITIVE_POLYLINE, {{5, 6}, {25, 6}, {25, 16}, {5, 16}, {5, 6}}, BGR_SELECT_SHADE,
       0x0102, 77},
      {"bar without 3D look",
       [&]() -> BgrElement* {
         // With the look switched off the bar is one front polygon that carries the element's key
         // unchanged. With it on, build makes three primitives with keys of their own.
         return make<BgrBarElement>(5, 6, 20, 10, 0, 0, code, nullptr, 1, BGR_SELECT_BACK, nullptr, 0, 75010);
       },
       BGR_ELEMENT_BAR, BGR_PRIMITIVE_POLYGON, {{5, 6}, {25, 6}, {25, 16}, {5, 16}, {5, 6}}, BGR_SELECT_BACK, 0, 75010},
      {"line",
       [&]() -> BgrElement* {
         // The depth key comes first here, as for the polygon and polyline, but last for the
         // rectangles and the bar. All are plain integers, so the compiler would not notice a
         // mix-up.
         return make<BgrLineElement>(25000, 1, 2, 30, 40, 2, BGR_SELECT_FORE, nullptr, code, nullptr, 1, 0);
       },
       BGR_ELEMENT_LINE, BGR_PRIMITIVE_POLYLINE, {{1, 2}, {30, 40}}, BGR_SELECT_FORE, 2, 25000},
      {"polygon",
       [&]() -> BgrElement* {
         return make<BgrPolygonElement>(50, 3, triangle, code, nullptr, 0, BGR_SELECT_SHADE, nullptr, 0);
       },
       BGR_ELEMENT_POLYGON, BGR_PRIMITIVE_POLYGON, {{10, 10}, {40, 10}, {25, 30}}, BGR_SELECT_SHADE, 0, 50},
      {"filled rectangle",
       [&]() -> BgrElement* {
         return make<BgrRectElement>(0, 0, 8, 4, code, nullptr, 3, BGR_SELECT_FORE, nullptr, 0, 99999);
       },
       BGR_ELEMENT_RECT, BGR_PRIMITIVE_POLYGON, {{0, 0}, {8, 0}, {8, 4}, {0, 4}, {0, 0}}, BGR_SELECT_FORE, 0, 99999},
      {"polyline",
       [&]() -> BgrElement* {
         return make<BgrPolylineElement>(-1, triangle, 3, 3, BGR_SELECT_BACK, nullptr, code, nullptr, -1, 0);
       },
       BGR_ELEMENT_POLYLINE, BGR_PRIMITIVE_POLYLINE, {{10, 10}, {40, 10}, {25, 30}}, BGR_SELECT_BACK, 3, -1},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    BgrElement* element = c.make();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->kind(), c.kind);
    EXPECT_EQ(element->build(0), 0);
    std::vector<BgrPrimitive*> built = primitivesOf(element);
    // This has to stop the test on a wrong count, since the lines below read built[0].
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->type(), c.primitiveType);
    EXPECT_EQ(pointsOf(built[0]), c.points);
    EXPECT_EQ(built[0]->selector, c.selector);
    EXPECT_EQ(built[0]->depthKey, c.depthKey);
    // The cast gives null for a polygon, so the pen style of 0 in the polygon rows is never
    // compared.
    if (auto* line = dynamic_cast<BgrPolyline*>(built[0])) {
      EXPECT_EQ(line->penStyle, c.penStyle);
    }
    bgrDeleteObject(element);
  }
  // Deleting each element must also take its primitive off the context's list. One left behind by
  // any row would show here.
  EXPECT_EQ(context->primitiveList, nullptr);
}

TEST_F(FlatElementTest, ElementsCopyTheirPointsAndCodes) {
  POINT points[3] = {{1, 1}, {5, 1}, {3, 4}};
  auto* polygon = make<BgrPolygonElement>(0, 3, points, bgrElementCode(1, 12), nullptr, 7, BGR_SELECT_FORE, nullptr, 1);
  // The caller's array changes between construction and build. An element that kept only the
  // pointer would build its first point at (99, 99).
  points[0] = {99, 99};
  ASSERT_EQ(polygon->build(0), 0);
  EXPECT_EQ(pointsOf(polygon->primitives)[0], (POINT{1, 1}));
  // The codes are stored twice, under the element's own names and under the shorter ones, and both
  // pairs must agree with the packed 1 and 12.
  EXPECT_EQ(polygon->elementSelectionCode, 1);
  EXPECT_EQ(polygon->elementObjectCode, 12);
  EXPECT_EQ(polygon->selectionCode, 1);
  EXPECT_EQ(polygon->objectCode, 12);
  EXPECT_EQ(polygon->pointNumber, 7);
  EXPECT_EQ(polygon->primitives->hidden, 1);
}

TEST_F(FlatElementTest, BuildingAgainReplacesThePrimitives) {
  auto* line = make<BgrLineElement>(0, 0, 0, 10, 10, 0, BGR_SELECT_FORE, nullptr, 0u, nullptr, 0, 0);
  line->build(0);
  // The fields are read at build time, so a change made after the first build shows in the second:
  // the end moves from (10, 10) to (20, 10).
  line->x2 = 20;
  line->build(0);
  ASSERT_EQ(primitivesOf(line).size(), 1u);
  EXPECT_EQ(pointsOf(line->primitives)[1], (POINT{20, 10}));
  // The element's own chain could be right while the old primitive still hung in the context's
  // list and was drawn, so that list is counted too.
  EXPECT_EQ(chainLength(context->primitiveList), 1);
}

TEST_F(FlatElementTest, TheOverrideColoursThePrimitivesAndGoesWithTheElement) {
  BgrAttributes* own = colors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
  auto* rect = make<BgrRectElement>(2, 2, 20, 20, 0u, nullptr, 0, BGR_SELECT_FORE, own, 0, 0);
  // Passing 1 draws while building, which is why the canvas can be read without running the draw
  // stages.
  rect->build(1);
  // The primitive points at the very set the element was given, not at a copy, so the set must
  // live as long as the primitives do.
  EXPECT_EQ(rect->primitives->attributes, own);
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 0, 0));
  // Deleting the element deletes its private set; the sanitizer build
  // catches a set freed twice or left behind.
  bgrDeleteObject(rect);
}

// The depth of a bar's 3D look: the width stands in for a depth of 0, and
// d = trunc(trunc(sqrt(depth^2 / 2)) / 2).
TEST_F(FlatElementTest, BarLookOffsetsTopAndSideByHalfTheDiagonalDepth) {
  // The arguments after the size switch the look on and give a depth of 0, so the width of 20 is
  // used: 20 x 20 / 2 = 200, the root 14.14 becomes 14, and half of that is 7.
  auto* bar = make<BgrBarElement>(10, 50, 20, 30, 1, 0, bgrElementCode(2, 2), nullptr, 1, BGR_SELECT_FORE, nullptr, 0,
                                  1000);
  EXPECT_EQ(bar->depth, 20);
  ASSERT_EQ(bar->build(0), 0);
  std::vector<BgrPrimitive*> built = primitivesOf(bar);
  ASSERT_EQ(built.size(), 3u);
  const int d = 7;
  EXPECT_EQ(pointsOf(built[0]), (std::vector<POINT>{{10, 50}, {30, 50}, {30, 80}, {10, 80}, {10, 50}}));
  // The top is the front's upper edge moved right and up by d: (10, 50) goes to (17, 43) and (30,
  // 50) to (37, 43).
  EXPECT_EQ(pointsOf(built[1]),
            (std::vector<POINT>{{10, 50}, {10 + d, 50 - d}, {30 + d, 50 - d}, {30, 50}, {10, 50}}));
  // The side does the same with the right edge, so it shares the corner (37, 43) with the top and
  // ends at (37, 73) below.
  EXPECT_EQ(pointsOf(built[2]),
            (std::vector<POINT>{{30, 50}, {30 + d, 50 - d}, {30 + d, 80 - d}, {30, 80}, {30, 50}}));
  EXPECT_EQ(built[1]->selector, BGR_SELECT_FORE);
  EXPECT_EQ(built[2]->selector, BGR_SELECT_SHADE);
  // A column graph keys the top behind the side.
  EXPECT_EQ(built[0]->depthKey, 1000);
  EXPECT_EQ(built[1]->depthKey, 1002);
  EXPECT_EQ(built[2]->depthKey, 1001);

  // The family and the depth are both read again at each build. In a bar graph the two keys change
  // places, so the top gets 1001 and the side 1002.
  graph->family = BGR_FAMILY_BAR;
  // Setting the field directly passes by the constructor, where a depth of 0 is replaced by the
  // width.
  bar->depth = 40;  // sqrt(800) = 28.28: d = 14
  bar->build(0);
  built = primitivesOf(bar);
  EXPECT_EQ(pointsOf(built[1])[1], (POINT{24, 36}));
  EXPECT_EQ(built[1]->depthKey, 1001);
  EXPECT_EQ(built[2]->depthKey, 1002);
}

TEST_F(FlatElementTest, WedgeArcKeepsOneSegmentPerFivePixels) {
  constexpr double kUp = 1.570796;
  struct WedgeCase {
    double start, end;
    int32_t radius;
    int32_t segments;
  };
  // The count is trunc(span x radius / 5 + 0.5). A span of 1.0 at radius 20 gives trunc(4.5) = 4,
  // and a half turn at radius 50 gives trunc(31.9) = 31.
  const WedgeCase cases[] = {
      {kUp, kUp + 0.1, 20, 0},   // trunc(0.1 x 20 / 5 + 0.5) = 0
      {kUp, kUp + 0.5, 20, 2},   // 2.5
      {kUp, kUp + 1.0, 20, 4},
      {0.0, 3.141592, 50, 31},
      {kUp, kUp - 0.5, 20, 2},  // the span counts whichever way it turns
  };
  for (const WedgeCase& c : cases) {
    SCOPED_TRACE(c.end);
    EXPECT_EQ(bgrWedgeSegments(c.start, c.end, c.radius), c.segments);
    auto* wedge = make<BgrWedgeElement>(99999, 60, 50, c.radius, c.end, c.start, nullptr, bgrElementCode(2, 2), nullptr,
                                        1, 0);
    // A wedge too thin for one segment reports BGR_BUILD_NOTHING rather than 0 and leaves no
    // primitive, so there are no points to check.
    if (c.segments == 0) {
      EXPECT_EQ(wedge->build(0), BGR_BUILD_NOTHING);
      EXPECT_EQ(wedge->primitives, nullptr);
      continue;
    }
    ASSERT_EQ(wedge->build(0), 0);
    std::vector<POINT> points = pointsOf(wedge->primitives);
    // The polygon holds the start, segments - 2 points between, the end, the centre and the start
    // again, which makes segments + 2. Four segments give 6 points.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.segments + 2));
    EXPECT_EQ(points.front(), bgrCirclePoint(60, 50, c.radius, c.start));
    EXPECT_EQ(points[c.segments - 1], bgrCirclePoint(60, 50, c.radius, c.end));
    EXPECT_EQ(points[c.segments], (POINT{60, 50}));
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(wedge->primitives->selector, BGR_SELECT_FORE);
    EXPECT_EQ(wedge->primitives->depthKey, 99999);
  }
}

TEST_F(FlatElementTest, WedgePointsLeaveOutTheArcPointBeforeTheEnd) {
  // Four segments of 0.25 rad: the arc has the points at 0, 1 and 2 steps
  // and the end; the point at 3 steps is not there.
  const double start = 1.570796, end = start + 1.0;
  // The end angle is passed before the start angle, the reverse of the order bgrWedgeSegments
  // takes.
  std::vector<POINT> points = bgrWedgePoints(60, 50, 20, end, start);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[1], bgrCirclePoint(60, 50, 20, start + 0.25));
  EXPECT_EQ(points[2], bgrCirclePoint(60, 50, 20, start + 0.5));
  EXPECT_EQ(points[3], bgrCirclePoint(60, 50, 20, end));
  // Two segments: the start, the end, the centre and the start again.
  EXPECT_EQ(bgrWedgePoints(60, 50, 20, start + 0.5, start),
            (std::vector<POINT>{bgrCirclePoint(60, 50, 20, start), bgrCirclePoint(60, 50, 20, start + 0.5), {60, 50},
                                bgrCirclePoint(60, 50, 20, start)}));
  // One segment: the end point takes the start point's place.
  EXPECT_EQ(bgrWedgePoints(60, 50, 20, start + 0.3, start),
            (std::vector<POINT>{bgrCirclePoint(60, 50, 20, start + 0.3), {60, 50}, bgrCirclePoint(60, 50, 20, start)}));
}

TEST(CirclePointTest, UpIsOneQuarterTurnAndRoundingTruncatesTowardZero) {
  // trunc(0.5 - 10) = -9: points left of and above the centre come out one
  // pixel short of the radius, those right of and below it do not.
  EXPECT_EQ(bgrCirclePoint(100, 100, 10, 1.570796), (POINT{100, 91}));
  // Angle 0 points left, and growing angles turn clockwise on the screen through up, right and
  // down. Only the offset is truncated before the centre is added: 100 - 9 = 91, whereas
  // truncating the whole sum 90.5 would give 90.
  EXPECT_EQ(bgrCirclePoint(100, 100, 10, 0.0), (POINT{91, 100}));
  EXPECT_EQ(bgrCirclePoint(100, 100, 10, 3.141592), (POINT{110, 100}));
  EXPECT_EQ(bgrCirclePoint(100, 100, 10, 4.712388), (POINT{100, 110}));
  // 0.5 - 10 cos(1) = -4.90: truncated toward zero to -4, not rounded to -5.
  EXPECT_EQ(bgrCirclePoint(0, 0, 10, 1.0).x, -4);
}

TEST_F(FlatElementTest, MarkerHoldsItsBitmapUntilItGoes) {
  auto* entry = shObjectNew<BgrNamedBitmap>(heap, tag, &context->bitmapCache);
  // This one count belongs to the reference made next, which gives it up when it is deleted. The
  // marker then adds its own, making 2.
  entry->references = 1;
  auto* reference = shObjectNew<BgrBitmapRef>(heap, tag, entry);
  auto* marker = make<BgrMarkerElement>(-1, reference, 30, 40, 8, 6, bgrElementCode(2, 2), nullptr, 3, BGR_SELECT_SHADE,
                                        nullptr, 0);
  EXPECT_EQ(entry->references, 2);
  ASSERT_EQ(marker->build(0), 0);
  auto* primitive = dynamic_cast<BgrMarkerPrimitive*>(marker->primitives);
  ASSERT_NE(primitive, nullptr);
  // The primitive points at the shared cache entry itself, so the entry has to outlive it. The
  // marker's count sees to that.
  EXPECT_EQ(primitive->bitmap, entry);
  EXPECT_EQ(primitive->x, 30);
  EXPECT_EQ(primitive->y, 40);
  EXPECT_EQ(primitive->width, 8);
  EXPECT_EQ(primitive->height, 6);
  EXPECT_EQ(primitive->selector, BGR_SELECT_SHADE);
  EXPECT_EQ(primitive->depthKey, -1);
  bgrDeleteObject(reference);  // the point lets go first; the marker keeps the bitmap
  EXPECT_EQ(entry->references, 1);
  bgrDeleteObject(marker);
  // The marker held the last count, so deleting it also takes the entry out of the cache.
  EXPECT_EQ(context->bitmapCache, nullptr);
}

TEST_F(FlatElementTest, AnElementWithoutContextBuildsNothing) {
  BgrDrawContext* saved = graph->context;
  // The context is taken away before the element is made, so the element never gets one.
  graph->context = nullptr;
  auto* rect = make<BgrRectElement>(0, 0, 8, 4, 0u, nullptr, 0, BGR_SELECT_FORE, nullptr, 0, 0);
  // Having no context is not reported: build returns 0, unlike the empty wedge, and only the null
  // primitive pointer shows that nothing was made.
  EXPECT_EQ(rect->build(0), 0);
  EXPECT_EQ(rect->primitives, nullptr);
  // The pointer goes back before TearDown destroys the graph.
  graph->context = saved;
}

}  // namespace
