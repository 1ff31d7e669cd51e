// The display list: the stage machine, the drawing order of the flat and
// depth lists, hit queries from the top down, back faces, rebuilding and the
// element codes and chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/solid_primitives.h"
#include "bgraph/draw/tests/draw_fixture.h"

namespace {

// A primitive with a chosen box and depth extent that logs its draws.
class Recorded : public BgrPrimitive {
 public:
  // The element, list and depth key go to the base as for a real primitive, while the z range is
  // kept here until `computeBounds` copies it into the bounds.
  Recorded(PoolHeap* heap, uint32_t tag, BgrShape* element, ShChainLink** list, int id, bool threeD, int32_t key,
           RECT box, int32_t leastZ, int32_t greatestZ, std::vector<int>* log)
      : BgrPrimitive(heap, tag, element, list, 0, nullptr, 0, key),
        id(id), threeD(threeD), box(box), leastZ(leastZ), greatestZ(greatestZ), log(log) {}
  // Nothing is projected, so the box and z range given by a test are exactly what the lists sort
  // and hit by.
  int16_t prepare(BgrProjection*) override { return 0; }
  int16_t draw(HDC, HDC, BgrDcState*) override {
    log->push_back(id);
    return 0;
  }
  int16_t type() override { return threeD ? BGR_PRIMITIVE_POLYGON : BGR_PRIMITIVE_POLYLINE; }
  int16_t is3D() override { return threeD ? 1 : 0; }
  int16_t computeBounds() override {
    // Two opposite corners are enough: one carries the least z and the other the greatest, so the
    // bounds span the box and the whole depth range.
    bgrBoundsReset(&bounds);
    bgrBoundsAdd(box.left, box.top, leastZ, &bounds);
    bgrBoundsAdd(box.right, box.bottom, greatestZ, &bounds);
    return 0;
  }
  int16_t hitTest(int32_t x, int32_t y) override { return bgrBoundsContains(bounds, x, y) ? 1 : 0; }

  int id;
  bool threeD;
  RECT box;
  int32_t leastZ, greatestZ;
  std::vector<int>* log;
};

// Fields are in the order the tests' braces use: {3, 100, 5, 20} is id 3 with key 100, reaching
// from z 5 to z 20.
struct Listed {
  int id;
  int32_t key;
  int32_t leastZ;
  int32_t greatestZ;
};

// The view left as the identity: projected points are the world points.
void identityView(BgrView3D* view) {
  // In a 4 x 4 matrix of 16 entries the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
  for (double* m : {view->model, view->screen}) {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  view->depthSpan = 0.0;
}

class DisplayList : public DrawFixture {
 protected:
  // One element per entry, each building one recorded primitive.
  void add(const std::vector<Listed>& entries, bool threeD, RECT box = {0, 0, 10, 10}) {
    for (const Listed& entry : entries) {
      // The builder runs later, in the build stage, when `entries` and the loop variable are gone;
      // it therefore captures entry and box by copy and reaches only the fixture through `this`.
      element([=, this](TestElement* self) {
        bgrAllocLike<Recorded>(context, self, &context->primitiveList, entry.id, threeD, entry.key, box, entry.leastZ,
                               entry.greatestZ, &log);
      });
    }
  }
  std::vector<int> render() {
    // Cleared first, so the returned order holds the draws of this rendering alone even when a
    // test renders repeatedly.
    log.clear();
    EXPECT_EQ(bgrRunDrawStages(BGR_STAGE_BUILD, context), 0);
    EXPECT_EQ(context->stage, BGR_STAGE_DONE);
    return log;
  }

  // Primitives hold the address of this vector and write to it as they draw, so it is emptied and
  // refilled, not replaced by another object.
  std::vector<int> log;
};

TEST_F(DisplayList, FlatPrimitivesDrawByDescendingKeyInCreationOrderAndKeylessLast) {
  // Keys 10, 10, 5 and 3 give 2, 4, 1, 5, with 2 ahead of 4 because it was made first; the keyless
  // 3 and 6 follow, again in creation order.
  add({{1, 5, 0, 0}, {2, 10, 0, 0}, {3, BGR_NO_DEPTH_KEY, 0, 0}, {4, 10, 0, 0}, {5, 3, 0, 0}, {6, BGR_NO_DEPTH_KEY, 0, 0}},
      false);
  EXPECT_EQ(render(), (std::vector<int>{2, 4, 1, 5, 3, 6}));
}

TEST_F(DisplayList, DepthPrimitivesDrawByKeyThenByDepthWithThePieRuleOfTies) {
  struct Case {
    int16_t axes;
    std::vector<Listed> entries;
    std::vector<int> order;
  } cases[] = {
      // Keys decide where both are set and differ; equal keys and keyless
      // ones compare the greatest, then the least projected z.
      {1, {{1, 100, 0, 10}, {2, 200, 0, 10}, {3, 100, 5, 20}, {4, BGR_NO_DEPTH_KEY, 0, 30}}, {4, 2, 3, 1}},
      {1, {{1, 100, 0, 10}, {2, 100, 0, 10}, {3, 100, 2, 10}}, {3, 1, 2}},
      {1, {{1, 500, 0, 10}, {2, 100, 0, 10}, {3, 900, 0, 0}}, {3, 1, 2}},
      // Pie graphs compare the least z first, and full ties go in front.
      {0, {{1, 99999, 0, 10}, {2, 99999, 0, 10}, {3, 99999, -5, 50}}, {2, 1, 3}},
      {0, {{1, 99999, 0, 10}, {2, 99999, 4, 5}}, {2, 1}},
  };
  for (const Case& c : cases) {
    // Without the reset the elements of earlier cases would be built again and their ids would
    // turn up in this case's order.
    bgrResetDrawContext(context);
    graph->axes = c.axes;
    add(c.entries, true);
    EXPECT_EQ(render(), c.order) << "axes " << c.axes << ", first id order case";
  }
}

TEST_F(DisplayList, ThreeDPrimitivesDrawBeforeFlatOnesAndHitsComeFromTheTop) {
  add({{1, 10, 0, 0}}, true, {0, 0, 50, 50});
  add({{2, 10, 0, 0}, {3, 10, 0, 0}}, false, {20, 20, 30, 30});
  EXPECT_EQ(render(), (std::vector<int>{1, 2, 3}));

  BgrShape* hit = nullptr;
  EXPECT_EQ(bgrPrimitiveAt({25, 25}, &hit, context), 0);
  // Elements are appended as they are made, so the third link is the element of id 3, which shares
  // its box with id 2 but is drawn after it.
  EXPECT_EQ(hit, context->elementList->next->next) << "the flat primitive drawn last wins";
  EXPECT_EQ(bgrPrimitiveAt({5, 5}, &hit, context), 0);
  EXPECT_EQ(hit, context->elementList) << "the 3D primitive where nothing flat lies over it";
  // A miss returns -1 from both queries; this one leaves the caller's `hit` alone, while the plain
  // one below sets it to null.
  EXPECT_EQ(bgrPrimitiveAtKeep({70, 5}, &hit, context), -1);
  EXPECT_EQ(hit, context->elementList) << "kept";
  EXPECT_EQ(bgrPrimitiveAt({70, 5}, &hit, context), -1);
  EXPECT_EQ(hit, nullptr);
}

TEST_F(DisplayList, RenderingAgainRebuildsWithoutKeepingTheFirstRenderingsObjects) {
  identityView(context->view);
  // The builder captures these local arrays by reference, which works because both renderings
  // happen before the test function returns.
  const POINT flat[] = {{0, 0}, {10, 0}, {10, 10}};
  const BgrPoint3D corners[] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}};
  element([&](TestElement* self) {
    bgrAllocLike<BgrPolygon>(context, self, &context->primitiveList, flat, 3, BGR_SELECT_FORE, nullptr,
                             static_cast<int16_t>(0), 10);
    bgrAllocLike<BgrPolygon3D>(context, self, &context->primitiveList, corners, 3, BGR_SELECT_FORE, nullptr,
                               static_cast<int16_t>(0), 10);
  });
  render();
  render();
  EXPECT_EQ(chainLength(context->primitiveList), 2);
  // The three corners of the 3D polygon; a rendering that kept the earlier vertices would leave
  // six here.
  EXPECT_EQ(chainLength(context->vertexList), 3);
  EXPECT_EQ(chainLength(context->flatList) + chainLength(context->depthList), 2);

  EXPECT_EQ(bgrRunDrawStages(BGR_STAGE_RESET, context), 1);
  EXPECT_EQ(context->elementList, nullptr);
  EXPECT_EQ(context->primitiveList, nullptr);
  EXPECT_EQ(context->vertexList, nullptr);
  EXPECT_EQ(context->flatList, nullptr);
  // Read from the part after the reset, which checks that the elements left its chain as well as
  // the context's list.
  BgrShape* hit = part->elements;
  EXPECT_EQ(hit, nullptr) << "the part's chain is empty too";
  EXPECT_EQ(bgrPrimitiveAt({5, 2}, &hit, context), -1) << "nothing left to hit";
}

// A face over the corners in order, from edges that run forward.
BgrFace* face(BgrDrawContext* context, TestElement* owner, std::vector<BgrPoint3D> corners, int16_t hidden) {
  auto* made = bgrAllocLike<BgrFace>(context, owner, &context->primitiveList, 4, BGR_SELECT_FORE, nullptr, hidden,
                                     50);
  std::vector<BgrVertex*> vertices;
  for (const BgrPoint3D& corner : corners) vertices.push_back(bgrNewVertex(&context->vertexList, corner, context));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The modulo closes the outline: four corners give the edges 0-1, 1-2, 2-3 and 3-0. Each runs
    // forward, so the order of the corners alone decides which way the face looks.
    bgrFaceAddEdge(bgrNewEdge(vertices[i], vertices[(i + 1) % vertices.size()], true), made);
  }
  return made;
}

TEST_F(DisplayList, BackFacesAreLeftOutAndHiddenFacesAreHitButNotDrawn) {
  identityView(context->view);
  BgrSolid* solid = nullptr;
  element([&](TestElement* self) {
    solid = bgrAllocLike<BgrSolid>(context, self, &context->primitiveList, BGR_SELECT_FORE, nullptr,
                                   static_cast<int16_t>(0), BGR_NO_DEPTH_KEY);
    // Clockwise on the screen faces the viewer; the reverse turns away.
    BgrFace* front = face(context, self, {{5, 5, 0}, {25, 5, 0}, {25, 25, 0}, {5, 25, 0}}, 0);
    BgrFace* back = face(context, self, {{40, 5, 0}, {40, 25, 0}, {60, 25, 0}, {60, 5, 0}}, 0);
    BgrFace* hidden = face(context, self, {{5, 35, 0}, {25, 35, 0}, {25, 55, 0}, {5, 55, 0}}, 1);
    for (BgrFace* f : {front, back, hidden}) {
      bgrSolidAddFace(f, solid);
      // Counts from 1 up to and including `count`, because `bgrArrayAt` is 1-based and returns
      // null for index 0.
      for (int32_t i = 1; i <= f->edges->count; ++i) {
        bgrSolidAddEdge(static_cast<BgrEdge*>(bgrArrayAt(i, f->edges)), solid);
      }
    }
  });
  render();
  EXPECT_EQ(chainLength(context->depthList), 3) << "the front and hidden faces and the solid";
  EXPECT_EQ(canvas.at(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(50, 15), RGB(255, 255, 255)) << "the back face is not drawn";
  EXPECT_EQ(canvas.at(15, 45), RGB(255, 255, 255)) << "the hidden face is not drawn";
  BgrShape* hit = nullptr;
  EXPECT_EQ(bgrPrimitiveAt({15, 45}, &hit, context), 0) << "but it is hit";
  EXPECT_EQ(bgrPrimitiveAt({50, 15}, &hit, context), -1) << "the back face is not";
  EXPECT_EQ(solid->bounds.least[0], 5);
  // The right edge of the back face: the solid's bounds take in faces that are neither listed nor
  // drawn. The 55 below likewise comes from the hidden face.
  EXPECT_EQ(solid->bounds.greatest[0], 60);
  EXPECT_EQ(solid->bounds.greatest[1], 55);
  EXPECT_EQ(solid->hitTest(15, 15), 0) << "a solid is hit only through its faces";
}

TEST_F(DisplayList, AnElementBuiltToDrawNowDrawsAndCanBeHit) {
  const POINT flat[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}};
  TestElement* now = element([&](TestElement* self) {
    bgrAllocLike<BgrPolygon>(context, self, &context->primitiveList, flat, 4, BGR_SELECT_SHADE, nullptr,
                             static_cast<int16_t>(0), 10);
  });
  // No draw stage has run here, so building with `drawNow` set must by itself both paint the
  // canvas and enter the primitive in the flat list.
  now->build(1);
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 128, 0));
  BgrShape* hit = nullptr;
  EXPECT_EQ(bgrPrimitiveAt({10, 10}, &hit, context), 0);
  EXPECT_EQ(hit, now);
  now->build(1);
  EXPECT_EQ(chainLength(context->flatList), 1) << "the rebuilt primitive replaced the old one";
}

// Two overlapping 3D squares without keys, the back one further away: an
// immediate redraw of the back one lists it by its new depth, so it stays
// behind in the list and in the hits; a back face built to draw now is
// neither listed nor drawn.
TEST_F(DisplayList, AnImmediateRedrawKeepsTheDepthOrderAndLeavesBackFacesOut) {
  identityView(context->view);
  auto square = [this](int32_t left, int32_t z) {
    return element([=, this](TestElement* self) {
      const BgrPoint3D corners[] = {{left, left, z}, {left + 30, left, z}, {left + 30, left + 30, z},
                                    {left, left + 30, z}};
      bgrAllocLike<BgrPolygon3D>(context, self, &context->primitiveList, corners, 4, BGR_SELECT_FORE, nullptr,
                                 static_cast<int16_t>(0), BGR_NO_DEPTH_KEY);
    });
  };
  // The back square covers 0 to 30 at z 50 and the front one 10 to 40 at z 10. Point (20, 20)
  // therefore lies in both and (5, 5) in the back one only; the greater z is drawn first.
  TestElement* back = square(0, 50);
  TestElement* front = square(10, 10);
  render();
  auto depthOrder = [this] {
    std::vector<BgrShape*> order;
    for (ShChainLink* link = context->depthList; link; link = link->next)
      order.push_back(static_cast<BgrDrawLink*>(link)->primitive->element);
    return order;
  };
  ASSERT_EQ(depthOrder(), (std::vector<BgrShape*>{back, front}));
  BgrShape* hit = nullptr;
  EXPECT_EQ(bgrPrimitiveAt({20, 20}, &hit, context), 0);
  EXPECT_EQ(hit, front);

  // Redrawing paints the back square last, but its list entry must still follow depth, not the
  // time of painting, or the next hit test would find the wrong square on top.
  back->build(1);
  EXPECT_EQ(depthOrder(), (std::vector<BgrShape*>{back, front})) << "the rebuilt square is still behind";
  EXPECT_EQ(bgrPrimitiveAt({20, 20}, &hit, context), 0);
  EXPECT_EQ(hit, front) << "a click where they overlap still hits the front square";
  EXPECT_EQ(bgrPrimitiveAt({5, 5}, &hit, context), 0);
  EXPECT_EQ(hit, back);

  TestElement* turned = element([this](TestElement* self) {
    face(context, self, {{50, 5, 0}, {50, 25, 0}, {70, 25, 0}, {70, 5, 0}}, 0);
  });
  turned->build(1);
  // Still the two squares: the corners of the turned face run the other way round.
  EXPECT_EQ(chainLength(context->depthList), 2) << "the back face is not listed";
  EXPECT_EQ(bgrPrimitiveAt({60, 15}, &hit, context), -1);
  EXPECT_EQ(canvas.at(60, 15), RGB(255, 255, 255)) << "nor drawn";
}

TEST_F(DisplayList, CodesFiftyOneStandForThePartsKind) {
  // 0x33 is 51. The first element has it in the high word, the selection code, and the second in
  // the low word, the object code; the part's kind, 9, replaces it in each.
  TestElement* first = element(nullptr, 0x00330007);
  TestElement* second = element(nullptr, 0x00040033);
  EXPECT_EQ(bgrShapeSelCode(first), 9);
  EXPECT_EQ(bgrShapeObjCode(first), 7);
  EXPECT_EQ(bgrShapeSelCode(second), 4);
  EXPECT_EQ(bgrShapeObjCode(second), 9);
  EXPECT_EQ(bgrFindElement(9, part), first);
  EXPECT_EQ(bgrFindElement(4, part), second);
  // 7 is the first element's object code, and the search goes by selection code.
  EXPECT_EQ(bgrFindElement(7, part), nullptr);

  EXPECT_EQ(bgrAddToPart(first, part), 1) << "already there";
  EXPECT_EQ(bgrRemoveFromPart(first, part), 0);
  EXPECT_EQ(bgrRemoveFromPart(first, part), 1);
  EXPECT_EQ(part->elements, second);
  EXPECT_EQ(bgrAddToPart(first, part), 0);
  // The first element was taken out and added again, so it now follows the second: adding appends
  // and does not restore the old place.
  EXPECT_EQ(part->elements->nextInPart, first) << "appended";
  bgrPartClearElements(part);
  EXPECT_EQ(context->elementList, nullptr);
}

// The lists keep an index beside the chain; the order they give must stay
// that of a plain walk from the head, which this reference makes: before the
// first listed primitive the new one goes in front of.
class ReferenceOrder {
 public:
  void insert(BgrPrimitive* primitive, bool depth, bool withAxes) {
    // Asks whether the new primitive belongs in front of `other`. The first listed one for which
    // this holds marks the place, and if there is none the new primitive goes to the end.
    auto goesBefore = [&](const BgrPrimitive* other) {
      const int32_t key = primitive->depthKey;
      // The strict comparison keeps equal keys in creation order, and a keyless primitive goes in
      // front of nothing, not even of keys below -99999.
      if (!depth) return key != BGR_NO_DEPTH_KEY && other->depthKey < key;
      if (key != BGR_NO_DEPTH_KEY && other->depthKey != BGR_NO_DEPTH_KEY && key != other->depthKey) {
        return other->depthKey < key;
      }
      const BgrBounds& p = primitive->bounds;
      const BgrBounds& q = other->bounds;
      if (withAxes) {
        return q.greatest[2] < p.greatest[2] || (q.greatest[2] == p.greatest[2] && q.least[2] < p.least[2]);
      }
      // The `<=` sends a full tie to the front, unlike the strict comparisons used with axes:
      // against a listed 0 to 10, a new 0 to 10 goes before it here and behind it there.
      return q.least[2] < p.least[2] || (q.least[2] == p.least[2] && q.greatest[2] <= p.greatest[2]);
    };
    order.insert(std::find_if(order.begin(), order.end(), goesBefore), primitive);
  }
  // The primitive must be in `order`, since erasing at the end iterator is undefined.
  void remove(BgrPrimitive* primitive) { order.erase(std::find(order.begin(), order.end(), primitive)); }

  std::vector<BgrPrimitive*> order;
};

std::vector<BgrPrimitive*> listOrder(const ShChainLink* list) {
  std::vector<BgrPrimitive*> out;
  for (; list; list = list->next) out.push_back(static_cast<const BgrDrawLink*>(list)->primitive);
  return out;
}

// Many primitives with random keys (repeated ones, keyless ones, keys below
// the keyless one) and depths, inserted one by one and now and then deleted
// from anywhere, come out in the order of the plain walk, in both lists and
// for graphs with and without axes.
TEST_F(DisplayList, IndexedInsertionKeepsThePlainWalksOrderForRandomKeys) {
  // The fixed seed, with plain remainders instead of library distributions, gives the same
  // sequence on each run, so a failing round can be repeated.
  std::mt19937 random(90);
  TestElement* owner = element(nullptr);
  for (int round = 0; round < 12; ++round) {
    const bool depth = round % 2 == 1;
    // Odd rounds fill the depth list: 1, 5 and 9 with axes, 3, 7 and 11 without. Rounds from 8 on
    // add the keys below the keyless one.
    graph->axes = static_cast<int16_t>(round % 4 < 2);
    const bool lowKeys = round >= 8;
    ReferenceOrder reference;
    std::vector<BgrPrimitive*> made;
    for (int i = 0; i < 600; ++i) {
      const int roll = static_cast<int>(random() % 20);
      // About one step in twenty deletes; while nothing is left to delete, a roll of 0 goes on and
      // inserts a keyless primitive instead.
      if (roll == 0 && !made.empty()) {
        BgrPrimitive* gone = made[random() % made.size()];
        // Taken out of both vectors before the deletion, so neither keeps a pointer to a destroyed
        // primitive.
        reference.remove(gone);
        made.erase(std::find(made.begin(), made.end(), gone));
        bgrDeleteObject(gone);
        continue;
      }
      // Only 40 different keys, 0 to 117 in steps of 3, so several hundred insertions repeat them
      // often and exercise the rules for ties.
      int32_t key = static_cast<int32_t>(random() % 40) * 3;
      if (roll < 4) key = BGR_NO_DEPTH_KEY;
      // Gives -100000 to -100002, just below the keyless -99999, where treating keyless as simply
      // the lowest key would go wrong.
      if (lowKeys && roll == 4) key = BGR_NO_DEPTH_KEY - 1 - static_cast<int32_t>(random() % 3);
      const int32_t leastZ = static_cast<int32_t>(random() % 8);
      const int32_t greatestZ = leastZ + static_cast<int32_t>(random() % 4);
      auto* primitive = bgrAllocLike<Recorded>(context, owner, &context->primitiveList, i, depth, key,
                                               RECT{0, 0, 10, 10}, leastZ, greatestZ, &log);
      // No draw stage computes the bounds here, and both the reference and the depth list sort by
      // their z values.
      primitive->computeBounds();
      reference.insert(primitive, depth, graph->axes != 0);
      made.push_back(primitive);
      if (depth) {
        bgrInsertDepth(primitive, context);
      } else {
        bgrInsertFlat(primitive, context);
      }
    }
    EXPECT_EQ(listOrder(depth ? context->depthList : context->flatList), reference.order) << "round " << round;
    // Deleting the survivors must empty both lists, which the next round relies on to start from
    // nothing.
    for (BgrPrimitive* primitive : made) bgrDeleteObject(primitive);
    EXPECT_EQ(context->flatList, nullptr);
    EXPECT_EQ(context->depthList, nullptr);
  }
}

}  // namespace
