// Drawing primitives: the near-segment rule, bounds and their merging, 2D
// hit tests, face outlines joined from edges, 3D outline planes and texts
// clipped by polygons on a target whose origin is moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/solid_primitives.h"
#include "bgraph/draw/primitives/text_drawer.h"
#include "bgraph/draw/primitives/text_primitives.h"
#include "bgraph/draw/tests/draw_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

namespace {

// The two limits of the rule are tested apart. {23, 10} lies exactly on the endless line through
// its segment and still fails, because it is 3 px past the end, while {3, 20} is within the
// widened box and fails on its distance from the line. A looser rule that kept only one of the two
// would pass some cases and break others.
TEST(NearSegment, AcceptsTwoPixelsAroundTheSegmentAndNoMore) {
  struct Case {
    POINT point, a, b;
    int16_t near;
  } cases[] = {
      {{10, 12}, {0, 10}, {20, 10}, 1},   // 2 px below a horizontal line
      {{10, 13}, {0, 10}, {20, 10}, 0},   // 3 px below
      {{10, 8}, {0, 10}, {20, 10}, 1},
      {{22, 10}, {0, 10}, {20, 10}, 1},   // 2 px past its end
      {{23, 10}, {0, 10}, {20, 10}, 0},
      {{7, 40}, {5, 0}, {5, 50}, 1},      // a vertical segment: its widened box
      {{8, 40}, {5, 0}, {5, 50}, 0},
      {{10, 12}, {0, 0}, {20, 20}, 1},    // 2 px off a diagonal vertically, 1.4 px at right angles
      {{10, 13}, {0, 0}, {20, 20}, 0},    // 2.1 px at right angles
      {{1, 20}, {0, 0}, {1, 40}, 1},      // half a pixel beside a steep line
      {{2, 20}, {0, 0}, {1, 40}, 1},      // 1.5 px beside it
      {{3, 20}, {0, 0}, {1, 40}, 0},      // 2.5 px beside it, within its widened box
      {{6, 6}, {5, 5}, {5, 5}, 1},        // a segment of one point: round it
      {{7, 7}, {5, 5}, {5, 5}, 0},
  };
  for (const Case& c : cases) {
    // The message names only the clicked point, and (10, 12) and (10, 13) each occur in two cases,
    // so a failure there may belong to the horizontal line or to the diagonal.
    EXPECT_EQ(bgrNearSegment(c.point, c.a, c.b), c.near) << c.point.x << "," << c.point.y;
  }
}

TEST(Bounds, MinusOneMarksUnsetLeastValuesAndMergingAddsMeans) {
  BgrBounds bounds;
  bgrBoundsReset(&bounds);
  bgrBoundsAdd2D({5, 7}, &bounds);
  // Adds a second point that lowers x from 5 to 3 but leaves y at 7, and is the first to bring a
  // real z.
  bgrBoundsAdd(3, 9, 4, &bounds);
  EXPECT_EQ(bounds.least[0], 3);
  EXPECT_EQ(bounds.least[1], 7);
  EXPECT_EQ(bounds.least[2], 4) << "a 2D point's z -1 counts as unset";
  EXPECT_EQ(bounds.greatest[2], 4);
  EXPECT_EQ(bounds.sums[2], 4) << "z -1 is not summed";
  EXPECT_EQ(bounds.count, 2);

  BgrBounds member;
  bgrBoundsReset(&member);
  bgrBoundsAdd(10, 0, 2, &member);
  // The member's points average to x 15, and those in `bounds` to (5 + 3) / 2 = 4. Merging adds
  // these means, giving 19, whereas the count adds the points themselves, 2 + 2 = 4.
  bgrBoundsAdd(20, 30, 6, &member);
  BgrBounds group;
  bgrBoundsReset(&group);
  bgrBoundsMerge(member, &group);
  bgrBoundsMerge(bounds, &group);
  EXPECT_EQ(group.least[0], 3);
  // A least value of 0 must survive the merge with 7, since only -1 stands for unset.
  EXPECT_EQ(group.least[1], 0);
  EXPECT_EQ(group.greatest[0], 20);
  EXPECT_EQ(group.greatest[1], 30);
  EXPECT_EQ(group.sums[0], 15 + 4) << "each member's mean point";
  EXPECT_EQ(group.count, 4);

  // The normal (0, 3, 4) through (1, 1, 1) has the offset -(0 + 3 + 4) = -7, and its length 5
  // gives the inverse 0.2.
  bgrBoundsSetPlane(0, 3, 4, 1, 1, 1, &bounds);
  EXPECT_EQ(bounds.plane[3], -7);
  EXPECT_DOUBLE_EQ(bounds.inverseNormal, 0.2);
}

class Primitives : public DrawFixture {
 protected:
  // The element the tests allocate their primitives for. It gets no callback, so its primitives
  // are just those a test adds by hand.
  TestElement* owner = nullptr;
  void SetUp() override {
    DrawFixture::SetUp();
    owner = element(nullptr);
  }
};

TEST_F(Primitives, PolygonsAreHitInsideTheirOutlineNotJustTheirBox) {
  const POINT triangle[] = {{0, 0}, {40, 0}, {0, 40}};
  auto* polygon = bgrAllocLike<BgrPolygon>(context, owner, &context->primitiveList, triangle, 3, BGR_SELECT_FORE,
                                           nullptr, static_cast<int16_t>(0), 10);
  // Bounds come before the hit tests and the plane check, which read what this call stores.
  polygon->computeBounds();
  EXPECT_EQ(polygon->hitTest(5, 5), 1);
  EXPECT_EQ(polygon->hitTest(35, 35), 0) << "inside the box, outside the triangle";
  EXPECT_EQ(polygon->hitTest(45, 5), 0);
  // The legs of 40 px enclose 40 * 40 / 2 = 800. With y growing downwards, the corners run
  // clockwise on the screen, hence the minus sign.
  EXPECT_EQ(polygon->bounds.plane[2], -800) << "the area of a clockwise outline is negative";

  // An outline of two points encloses nothing, so the polyline has to be hit by its distance from
  // the segment: 2 px below counts, 3 px does not.
  const POINT line[] = {{0, 10}, {20, 10}};
  auto* polyline = bgrAllocLike<BgrPolyline>(context, owner, &context->primitiveList, line, 2,
                                             static_cast<uint16_t>(PS_SOLID), BGR_SELECT_FORE, nullptr,
                                             static_cast<int16_t>(0), 10);
  polyline->computeBounds();
  EXPECT_EQ(polyline->hitTest(10, 12), 1);
  EXPECT_EQ(polyline->hitTest(10, 13), 0);

  // Centred on (50, 50), 10 wide and 6 high, the marker spans x 45 to 55 and y 47 to 53. Its plane
  // entry is the positive area 10 * 6 = 60. The click at y 47 lies on the top edge and counts, and
  // x 56 is one pixel too far.
  auto* marker = bgrAllocLike<BgrMarkerPrimitive>(context, owner, &context->primitiveList, 50, 50, 10, 6, nullptr,
                                                  BGR_SELECT_FORE, nullptr, static_cast<int16_t>(0), 10);
  marker->computeBounds();
  EXPECT_EQ(marker->bounds.least[0], 45);
  EXPECT_EQ(marker->bounds.greatest[1], 53);
  EXPECT_EQ(marker->bounds.plane[2], 60);
  EXPECT_EQ(marker->hitTest(54, 47), 1);
  EXPECT_EQ(marker->hitTest(56, 47), 0);
}

// Lines of every kind are hit along their length, through the display list's
// hit query: flat and 3D polylines of two or more points (collinear ones and
// zigzags too), steep and vertical lines, and coordinates past 16 bits.
TEST_F(Primitives, LinesAreHitAlongTheirLengthAtAnyCoordinate) {
  using Make = std::function<void()>;
  // Returns a closure with its own copy of the points instead of allocating at once, so that each
  // primitive comes into being only when the loop reaches its case.
  auto flat = [this](std::vector<POINT> points) -> Make {
    return [this, points] {
      bgrAllocLike<BgrPolyline>(context, owner, &context->primitiveList, points.data(),
                                static_cast<int32_t>(points.size()), static_cast<uint16_t>(PS_SOLID), BGR_SELECT_FORE,
                                nullptr, static_cast<int16_t>(0), 10);
    };
  };
  // The same for 3D points. The differing depths in the cases must not matter to a click, which
  // has only x and y.
  auto solid = [this](std::vector<BgrPoint3D> points) -> Make {
    return [this, points] {
      bgrAllocLike<BgrPolyline3D>(context, owner, &context->primitiveList, points.data(),
                                  static_cast<int32_t>(points.size()), static_cast<uint16_t>(PS_SOLID),
                                  BGR_SELECT_FORE, nullptr, static_cast<int16_t>(0), 10);
    };
  };
  // The zigzag cases separate the line from its outline: at y 9 the first stroke is at x 4.5, so x
  // 4 is hit although it lies outside the triangle, while (10, 5) is inside it but over 6 px from
  // either stroke. In the far cases 65546 is 65536 + 10, which cut to 16 bits would become 10 and
  // wrongly hit the line.
  struct Case {
    const char* what;
    Make make;
    POINT click;
    int16_t hit;  // bgrPrimitiveAt's answer
  } cases[] = {
      {"beside a horizontal line", flat({{0, 10}, {40, 10}}), {20, 12}, 0},
      {"too far below it", flat({{0, 10}, {40, 10}}), {20, 13}, -1},
      {"beside a vertical line", flat({{10, 0}, {10, 40}}), {12, 20}, 0},
      {"half a pixel beside a steep line", flat({{0, 0}, {1, 40}}), {1, 20}, 0},
      {"2.5 px beside a steep line", flat({{0, 0}, {1, 40}}), {3, 20}, -1},
      {"on a collinear polyline", flat({{0, 10}, {20, 10}, {40, 10}}), {30, 11}, 0},
      {"past a collinear polyline's end", flat({{0, 10}, {20, 10}, {40, 10}}), {45, 10}, -1},
      {"on a zigzag outside its outline", flat({{0, 0}, {10, 20}, {20, 0}}), {4, 9}, 0},
      {"inside a zigzag's outline, off its line", flat({{0, 0}, {10, 20}, {20, 0}}), {10, 5}, -1},
      {"on a collinear 3D polyline", solid({{0, 10, 0}, {20, 10, 5}, {40, 10, 9}}), {30, 11}, 0},
      {"on a 3D zigzag", solid({{0, 0, 0}, {10, 20, 0}, {20, 0, 0}}), {15, 11}, 0},
      {"inside a 3D zigzag's outline", solid({{0, 0, 0}, {10, 20, 0}, {20, 0, 0}}), {10, 5}, -1},
      {"a line far out", flat({{65530, 10}, {65560, 10}}), {65546, 10}, 0},
      {"a click far out does not wrap onto x 10", flat({{0, 10}, {20, 10}}), {65546, 10}, -1},
      {"nor onto y 10", flat({{0, 10}, {20, 10}}), {10, 65546}, -1},
  };
  // Without a view the 3D points project onto themselves.
  auto view = context->view;
  // The view is put back after the loop, so that the fixture's teardown finds the context as it
  // was set up.
  context->view = nullptr;
  for (const Case& c : cases) {
    c.make();
    // Ordering has to follow the allocation and precede the query, because the test does not
    // compute the bounds itself here.
    bgrOrderPrimitives(context);
    BgrShape* found = nullptr;
    EXPECT_EQ(bgrPrimitiveAt(c.click, &found, context), c.hit) << c.what;
    EXPECT_EQ(found, c.hit == 0 ? owner : nullptr) << c.what;
    // Frees the line before the next case; a leftover one could answer a later click or shift the
    // index that is compared with 0.
    bgrFreeElementPrimitives(owner);
  }
  context->view = view;
}

TEST_F(Primitives, FaceOutlinesAreJoinedFromEdgesRunningEitherWay) {
  std::vector<BgrVertex*> v;
  for (BgrPoint3D p : {BgrPoint3D{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}) {
    // The corners run clockwise on the screen from the top left: a, b, c, d are v[0] to v[3].
    v.push_back(bgrNewVertex(&context->vertexList, p, context));
  }
  auto* face = bgrAllocLike<BgrFace>(context, owner, &context->primitiveList, 4, BGR_SELECT_FORE, nullptr,
                                     static_cast<int16_t>(0), 10);
  // a-b forward, c-b and d-c reversed, d-a forward.
  BgrEdge* edges[] = {bgrNewEdge(v[0], v[1], true), bgrNewEdge(v[2], v[1], true), bgrNewEdge(v[3], v[2], true),
                      bgrNewEdge(v[3], v[0], true)};
  for (BgrEdge* edge : edges) bgrFaceAddEdge(edge, face);
  // Traced: a is not on c-b, so a-b runs forward and gives a. c lies on d-c, so c-b runs backward
  // and gives b. d lies on d-a, so d-c gives c. The last edge looks round to a-b, does not find d
  // there, and gives d. Then a closes the outline.
  std::vector<BgrVertex*> outline = bgrFaceOutline(face);
  EXPECT_EQ(outline, (std::vector<BgrVertex*>{v[0], v[1], v[2], v[3], v[0]}));

  face->computeBounds();
  EXPECT_LT(face->bounds.plane[2], 0) << "clockwise on the screen: towards the viewer";
  // With the edges taken in the opposite order, d-a now comes first and, since d lies on d-c, runs
  // backward and gives a. The outline starts at the same corner but goes round the other way,
  // which flips the sign of the plane.
  bgrReverseEdges(face->edges);
  outline = bgrFaceOutline(face);
  EXPECT_EQ(outline, (std::vector<BgrVertex*>{v[0], v[3], v[2], v[1], v[0]}));
  face->computeBounds();
  EXPECT_GT(face->bounds.plane[2], 0) << "reversed: turned away";
  // The hit test ignores which way the face is turned: this one faces away and is still hit.
  EXPECT_EQ(face->hitTest(5, 5), 1);
  EXPECT_EQ(face->hitTest(12, 5), 0);
  // The face deletes its edge array but not the edges, so the test that made them deletes them.
  for (BgrEdge* edge : edges) bgrDeleteObject(edge);
}

TEST_F(Primitives, ThreeDOutlinesTakeTheNormalOfTheirProjectedPoints) {
  const BgrPoint3D corners[] = {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}};
  auto* polygon = bgrAllocLike<BgrPolygon3D>(context, owner, &context->primitiveList, corners, 3, BGR_SELECT_FORE,
                                             nullptr, static_cast<int16_t>(0), 10);
  EXPECT_EQ(chainLength(context->vertexList), 3);
  polygon->computeBounds();
  // a = 1/2 ((0)(10) + (10)(20)), b = 1/2 ((-10)(10) + 0), c = 1/2 ((0)(10) + (10)(0))
  EXPECT_EQ(polygon->bounds.plane[0], 100);
  // The sum runs over the two drawn segments alone: (0 - 10)(0 + 10) + (10 - 10)(10 + 10) = -100,
  // halved to -50. The segment from the last corner back to the first would add 100 and give 0, so
  // this value shows that the outline is left open.
  EXPECT_EQ(polygon->bounds.plane[1], -50);
  EXPECT_EQ(polygon->bounds.plane[2], 0);
  EXPECT_EQ(polygon->bounds.greatest[2], 10);
  // The polygon is the only holder of these vertices, so releasing them empties the context's
  // list.
  bgrDeleteObject(polygon);
  EXPECT_EQ(context->vertexList, nullptr) << "the released vertices are gone";
}

// A text drawer that fills a 40 x 30 box from the anchor in black (within
// the clip box when one is given), so that the tests see where a text would
// be drawn and how it is clipped.
int16_t fillBox(HDC, HDC target, int32_t x, int32_t y, int16_t, int16_t, int32_t clipX, int32_t clipY,
                int32_t clipWidth, int32_t clipHeight, BgrValue*) {
  RECT box{x, y, x + 40, y + 30};
  // A width that is not positive means no clip box, which is how the texts created with -1, -1 get
  // the whole 40 x 30 box.
  if (clipWidth > 0) {
    // Intersects the two boxes. The explicit <int> brings the RECT members and the int32_t
    // arguments to one type, which std::max and std::min need.
    box = {std::max<int>(box.left, clipX), std::max<int>(box.top, clipY), std::min<int>(box.right, clipX + clipWidth),
           std::min<int>(box.bottom, clipY + clipHeight)};
  }
  FillRect(target, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 0;
}

// Measures the same 40 x 30 box from the anchor that fillBox paints, so that bounds and hit tests
// can be checked against the drawn ink. Change the two together.
int16_t placeBox(HDC, HDC, int32_t x, int32_t y, int32_t* left, int32_t* top, int32_t* width, int32_t* height,
                 BgrValue*) {
  *left = x;
  *top = y;
  *width = 40;
  *height = 30;
  return 0;
}

// Swaps in the box drawer for each test. The installed drawer is global and this one is a member
// of the fixture, so TearDown must restore the previous one before the fixture goes, also after a
// test that installed none.
class Texts : public Primitives {
 protected:
  void SetUp() override {
    Primitives::SetUp();
    previous = bgrSetTextDrawer(&drawer);
  }
  void TearDown() override {
    bgrSetTextDrawer(previous);
    Primitives::TearDown();
  }
  // Both drawing entries lead to fillBox, so it makes no difference to these tests which of them a
  // primitive calls.
  BgrTextDrawer drawer{fillBox, fillBox, placeBox};
  const BgrTextDrawer* previous = nullptr;
};

TEST_F(Texts, AClipPolygonLimitsTheTextAlsoWhenTheTargetsOriginIsMoved) {
  Canvas reference(10, 10);  // measures at origin (0, 0)
  Canvas target(100, 80);
  // The moved origin adds (30, 20) to whatever is drawn: the clip square from (10, 5) to (30, 25)
  // must leave ink from (40, 25) to (60, 45). A region set without this shift would cut the text
  // elsewhere.
  SetViewportOrgEx(target.dc(), 30, 20, nullptr);
  auto* text = bgrAllocLike<BgrTextPrimitive>(context, owner, &context->primitiveList, 0, 0, 0, 0, -1, -1, nullptr,
                                              static_cast<int16_t>(0), static_cast<int16_t>(0), nullptr,
                                              static_cast<int16_t>(0), 10);
  const POINT clip[] = {{10, 5}, {30, 5}, {30, 25}, {10, 25}};
  ASSERT_EQ(bgrTextSetClipPolygon(text, clip, 4), 0);
  BgrDcState state{};
  text->draw(reference.dc(), target.dc(), &state);
  RECT ink = target.inkBounds();
  EXPECT_EQ(ink.left, 40) << target.picture();
  EXPECT_EQ(ink.top, 25);
  EXPECT_EQ(ink.right, 60);
  EXPECT_EQ(ink.bottom, 45);

  // With the origin at (30, 20) this lands on pixels 0 to 10 in both directions, well outside the
  // clip square. Its 100 pixels appear only if the draw removed its clip region.
  RECT outside{-30, -20, -20, -10};
  FillRect(target.dc(), &outside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(target.inked(), 20 * 20 + 10 * 10) << "the clip region is gone after the draw";

  text->computeBounds();
  EXPECT_EQ(text->hitTest(20, 15), 1);
  EXPECT_EQ(text->hitTest(35, 15), 0) << "outside the polygon";
  // Null with a count of 0 takes the polygon away. The point (35, 15), beyond the polygon's right
  // edge at 30, then counts again because the measured box reaches 40.
  ASSERT_EQ(bgrTextSetClipPolygon(text, nullptr, 0), 0);
  text->computeBounds();
  EXPECT_EQ(text->bounds.greatest[0], 40) << "without polygon the measured box";
  EXPECT_EQ(text->hitTest(35, 15), 1);
}

// A view that moves every point by (10, 5) and keeps its depth.
void shiftingView(BgrView3D* view) {
  for (double* m : {view->model, view->screen}) {
    // Every fifth entry of the 16 is on the diagonal, which makes both matrices the identity.
    // Entries 12 and 13 then hold the shift in x and y.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  view->screen[12] = 10;
  view->screen[13] = 5;
  view->depthSpan = 0.0;
}

TEST_F(Texts, ThreeDTextsFollowTheirProjectedAnchor) {
  shiftingView(context->view);
  // The box corner (25, 22) moves with the view to (35, 27), and the offsets 2 and 3 take it to
  // (37, 30). The height 8 comes before the width 10, so the ink ends at (47, 38).
  auto* text = bgrAllocLike<BgrText3D>(context, owner, &context->primitiveList, BgrPoint3D{20, 20, 0}, 25, 22, 8, 10,
                                       2, 3, nullptr, static_cast<int16_t>(0), static_cast<int16_t>(0), nullptr,
                                       static_cast<int16_t>(0), 10);
  text->prepare(context->view);
  EXPECT_EQ(text->anchor->projected, (BgrPoint3D{30, 25, 0}));
  BgrDcState state{};
  text->draw(canvas.dc(), canvas.dc(), &state);
  RECT ink = canvas.inkBounds();
  EXPECT_EQ(ink.left, 37) << "clipped to the projected box corner plus the offsets";
  EXPECT_EQ(ink.top, 30);
  EXPECT_EQ(ink.right, 47) << "the box keeps its size";
  EXPECT_EQ(ink.bottom, 38);

  // Wipes the first draw, so that the ink measured next comes from the second alone.
  PatBlt(canvas.dc(), 0, 0, 80, 60, WHITENESS);
  const POINT clip[] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
  bgrTextSetClipPolygon(text, clip, 4);
  text->draw(canvas.dc(), canvas.dc(), &state);
  ink = canvas.inkBounds();
  EXPECT_EQ(ink.left, 30) << "the polygon moves with the anchor; the text starts at the anchor";
  EXPECT_EQ(ink.top, 25);
  EXPECT_EQ(ink.right, 50);
  EXPECT_EQ(ink.bottom, 45);
  text->computeBounds();
  // The measured box starts at the projected x 30 plus the offset 2 and would reach 72, but the
  // polygon, moved from 20..40 to 30..50, cuts it off at 50.
  EXPECT_EQ(text->bounds.least[0], 32) << "the measured box at the anchor plus offsets";
  EXPECT_EQ(text->bounds.greatest[0], 50) << "narrowed to the moved polygon";
  EXPECT_EQ(text->hitTest(40, 40), 1);
  EXPECT_EQ(text->hitTest(55, 40), 0);
}

TEST_F(Primitives, LeaderLinesRunFromTheirStartToTheProjectedEnd) {
  shiftingView(context->view);
  // The start stays at (5, 5) because it is given in graph pixels; only the end goes through the
  // view, from (20, 20) to (30, 25).
  auto* leader = bgrAllocLike<BgrLeaderLine>(context, owner, &context->primitiveList, POINT{5, 5},
                                             BgrPoint3D{20, 20, 0}, (uint32_t{BGR_SELECT_SHADE} << 16) | PS_SOLID,
                                             nullptr, static_cast<int16_t>(0), 10);
  EXPECT_EQ(leader->selector, BGR_SELECT_SHADE);
  bgrOrderPrimitives(context);
  EXPECT_EQ(context->flatList ? 1 : 0, 1) << "a 2D primitive";
  bgrDrawPrimitives(context);
  EXPECT_EQ(canvas.at(5, 5), RGB(0, 128, 0));
  EXPECT_EQ(canvas.at(30, 25), RGB(255, 255, 255)) << "a polyline leaves out its last point";
  EXPECT_EQ(canvas.at(29, 24), RGB(0, 128, 0));
  EXPECT_EQ(leader->hitTest(30, 26), 1);
  EXPECT_EQ(leader->hitTest(5, 20), 0);
}

TEST_F(Texts, WithoutADrawerTextsDrawNothingAndHaveNoMeasure) {
  // TearDown still puts back the drawer that was there before the fixture's own.
  bgrSetTextDrawer(nullptr);
  auto* text = bgrAllocLike<BgrTextPrimitive>(context, owner, &context->primitiveList, 5, 5, 0, 0, -1, -1, nullptr,
                                              static_cast<int16_t>(0), static_cast<int16_t>(0), nullptr,
                                              static_cast<int16_t>(0), 10);
  BgrDcState state{};
  text->draw(canvas.dc(), canvas.dc(), &state);
  EXPECT_EQ(canvas.inked(), 0);
  text->computeBounds();
  // Even the anchor is missed, as a text that cannot be measured has an empty box.
  EXPECT_EQ(text->hitTest(5, 5), 0);
  const POINT line[] = {{0, 0}, {1, 1}};
  auto* polyline = bgrAllocLike<BgrPolyline>(context, owner, &context->primitiveList, line, 2,
                                             static_cast<uint16_t>(PS_SOLID), BGR_SELECT_FORE, nullptr,
                                             static_cast<int16_t>(0), 10);
  // The clip polygon setter refuses a primitive that is not a text with -1.
  EXPECT_EQ(bgrTextSetClipPolygon(polyline, line, 2), -1);
}

TEST_F(Texts, APictureOfAFewPrimitives) {
  auto surface = makeSurface(160, 120, 24, RGB(255, 255, 255));
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 160, 120}));
  ASSERT_NE(dc, 0);
  // Points the context at the larger surface; the graph's size and centre are then matched to its
  // 160 x 120 pixels before the view is built.
  context->reference = dc;
  context->target = dc;
  graph->width = 160;
  graph->height = 120;
  graph->depth = 40;
  graph->centreX = 80;
  graph->centreY = 60;
  context->view->build();
  // The primitives are allocated inside the element's callback rather than directly, so they go
  // through the draw stages run below.
  element([&](TestElement* self) {
    const POINT area[] = {{10, 100}, {50, 60}, {90, 80}, {150, 30}, {150, 110}, {10, 110}};
    bgrAllocLike<BgrPolygon>(context, self, &context->primitiveList, area, 6, BGR_SELECT_SHADE, nullptr,
                             static_cast<int16_t>(0), 10);
    const POINT line[] = {{10, 20}, {60, 50}, {110, 15}, {150, 40}};
    bgrAllocLike<BgrPolyline>(context, self, &context->primitiveList, line, 4, static_cast<uint16_t>(0x0200),
                              BGR_SELECT_FORE, nullptr, static_cast<int16_t>(0), 5);
    const BgrPoint3D bar[] = {{60, 90, 0}, {60, 40, 0}, {90, 40, 0}, {90, 90, 0}};
    bgrAllocLike<BgrPolygon3D>(context, self, &context->primitiveList, bar, 4, BGR_SELECT_BACK, nullptr,
                               static_cast<int16_t>(0), 20);
    auto* text = bgrAllocLike<BgrTextPrimitive>(context, self, &context->primitiveList, 100, 85, 0, 0, -1, -1,
                                                nullptr, static_cast<int16_t>(0), static_cast<int16_t>(0), nullptr,
                                                static_cast<int16_t>(0), 1);
    const POINT clip[] = {{100, 85}, {140, 85}, {100, 115}};
    bgrTextSetClipPolygon(text, clip, 3);
  });
  bgrRunDrawStages(BGR_STAGE_BUILD, context);
  // The probes are chosen by the shapes: (105, 88) is inside the clip triangle. (135, 100) is
  // within the text's 40 x 30 box, but at y 100 the triangle ends at x 120, so the area shows
  // there.
  EXPECT_EQ(GetPixel(dc, 20, 105), RGB(0, 128, 0)) << "the area";
  EXPECT_EQ(GetPixel(dc, 105, 88), RGB(0, 0, 0)) << "the clipped text box";
  EXPECT_EQ(GetPixel(dc, 135, 100), RGB(0, 128, 0)) << "clipped away";
  std::string path = (std::filesystem::current_path() / "graph_primitives.png").string();
  EXPECT_TRUE(writeSurfacePng(*surface, path));
  ::testing::Test::RecordProperty("graph_primitives", path);
  // Resets the context while the device context it was pointed at still exists.
  bgrResetDrawContext(context);
  DeleteDC(dc);
}

}  // namespace
