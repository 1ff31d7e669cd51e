// The text elements: what their primitives get (anchor, alignment words,
// box, offsets), clip polygons handed on before and after a build, and the
// immediate repaint of a built title.
#include <gtest/gtest.h>

#include <vector>

#include "bgraph/draw/primitives/text_drawer.h"
#include "bgraph/render/elements/tests/elements_fixture.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/values/string_value.h"

namespace {

// Counts the draws through the text drawer seam.
struct DrawCounts {
  // Raised by the first callback of countingDrawer, the one a build with drawNow set ends in.
  int draws = 0;
  // Raised by the second callback, which drawDirectly() reaches on a built, visible text.
  int directDraws = 0;
};
// Global because the callbacks are captureless lambdas used as function pointers and have nowhere
// else to count.
DrawCounts counts;

// The slots are, in order, draw, direct draw and measure. The first two only count; the third
// reports a fixed 30 x 10 box at the given point, so what it reports depends on no font.
const BgrTextDrawer countingDrawer{
    [](HDC, HDC, int32_t, int32_t, int16_t, int16_t, int32_t, int32_t, int32_t, int32_t, BgrValue*) -> int16_t {
      ++counts.draws;
      return 0;
    },
    [](HDC, HDC, int32_t, int32_t, int16_t, int16_t, int32_t, int32_t, int32_t, int32_t, BgrValue*) -> int16_t {
      ++counts.directDraws;
      return 0;
    },
    [](HDC, HDC, int32_t x, int32_t y, int32_t* left, int32_t* top, int32_t* width, int32_t* height,
       BgrValue*) -> int16_t {
      *left = x;
      *top = y;
      *width = 30;
      *height = 10;
      return 0;
    },
};

// Puts countingDrawer in place for the length of one test and restores the earlier drawer
// afterwards.
class TextElementTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    // The counts outlive a test, so they are cleared here; otherwise the exact numbers expected
    // below would depend on test order.
    counts = {};
    previous = bgrSetTextDrawer(&countingDrawer);
  }
  void TearDown() override {
    bgrSetTextDrawer(previous);
    ElementTest::TearDown();
  }

  // The element that receives the value deletes it, so a result must go to one element only.
  BgrValue* value(const char* text) { return bgrAllocLike<BgrStringValue>(graph, graph->axisTextPart, text); }

  // An unbuilt title anchored at (60, 8) with its box at (5, 2), 110 wide and 20 high. Passing 1
  // makes it hidden.
  BgrTextElement* title(int16_t hidden = 0) {
    return make<BgrTextElement>(value("Sales"), 60, 8, bgrTextAlignment(88, 0), bgrElementCode(4, 4), nullptr, 0, 5, 2,
                                110, 20, hidden, -1);
  }

  const BgrTextDrawer* previous = nullptr;
  // A closed outline: the fifth point repeats the first, so a count of 4 or 5 on the same array
  // gives two valid but distinguishable polygons.
  const POINT box[5] = {{10, 10}, {50, 10}, {40, 30}, {0, 30}, {10, 10}};
};

TEST_F(TextElementTest, TextPrimitiveTakesAnchorAlignmentAndBox) {
  BgrTextElement* text = title();
  EXPECT_EQ(text->kind(), BGR_ELEMENT_TEXT);
  ASSERT_EQ(text->build(0), 0);
  auto* primitive = dynamic_cast<BgrTextPrimitive*>(text->primitives);
  ASSERT_NE(primitive, nullptr);
  EXPECT_EQ(primitive->value, text->value);
  EXPECT_EQ(primitive->x, 60);
  EXPECT_EQ(primitive->y, 8);
  // bgrTextAlignment(88, 0) packs 88 into the high half, and the element's constructor shifts it
  // down again.
  EXPECT_EQ(primitive->horizontalAlign, 88);
  EXPECT_EQ(primitive->verticalAlign, 0);
  EXPECT_EQ(primitive->clipX, 5);
  EXPECT_EQ(primitive->clipY, 2);
  // Width and height are passed to the primitive in the opposite order to the element's
  // constructor; the unequal 110 and 20 would reveal a swap.
  EXPECT_EQ(primitive->clipWidth, 110);
  EXPECT_EQ(primitive->clipHeight, 20);
  EXPECT_EQ(primitive->depthKey, -1);
  // The box alone does not count as a clip polygon.
  EXPECT_EQ(primitive->clipCount, 0);
}

TEST_F(TextElementTest, ClipPolygonIsHandedOnBeforeAndAfterBuilding) {
  BgrTextElement* text = title();
  // Nothing is built yet, so the element only stores its copy; build() passes it to the primitive.
  ASSERT_EQ(text->setClipPolygon(box, 5), 0);
  text->build(0);
  auto* primitive = dynamic_cast<BgrTextPrimitive*>(text->primitives);
  ASSERT_EQ(primitive->clipCount, 5);
  EXPECT_EQ(primitive->clipPolygon[2], (POINT{40, 30}));
  // The primitive must hold its own copy, because the element frees its array on the next
  // setClipPolygon().
  EXPECT_NE(primitive->clipPolygon, text->clipPolygon);

  // The text is built now, so the new count has to show in the existing primitive without another
  // build.
  ASSERT_EQ(text->setClipPolygon(box, 4), 0);
  EXPECT_EQ(primitive->clipCount, 4);
  ASSERT_EQ(text->setClipPolygon(nullptr, 0), 0);
  EXPECT_EQ(text->clipCount, 0);
  EXPECT_EQ(text->clipPolygon, nullptr);
  EXPECT_EQ(primitive->clipCount, 0);
}

TEST_F(TextElementTest, RepaintDrawsABuiltVisibleTextAtOnce) {
  BgrTextElement* text = title();
  // An unbuilt text has no primitive, which counts as success with nothing drawn.
  EXPECT_EQ(text->drawDirectly(), 0);
  EXPECT_EQ(counts.directDraws, 0);  // nothing built yet
  text->build(0);
  EXPECT_EQ(text->drawDirectly(), 0);
  EXPECT_EQ(counts.directDraws, 1);

  // The hidden title is built too, so only its hidden flag can keep the count at 1.
  BgrTextElement* hidden = title(1);
  hidden->build(0);
  hidden->drawDirectly();
  EXPECT_EQ(counts.directDraws, 1);

  // The other kinds repaint nothing.
  auto* line = make<BgrText3DElement>(value("x"), 1, 2, 3, 0u, 0u, nullptr, 0, 0, 0, -1, -1, 0, 0, 0, 0);
  line->build(0);
  // BgrText3DElement does not override drawDirectly(), so this runs the inherited one.
  EXPECT_EQ(line->drawDirectly(), 0);
  EXPECT_EQ(counts.directDraws, 1);
}

TEST_F(TextElementTest, BuildingWithDrawNowDrawsThroughTheDrawer) {
  title()->build(1);
  EXPECT_EQ(counts.draws, 1);
}

TEST_F(TextElementTest, Text3DTakesItsAnchorBoxAndOffsets) {
  auto* text = make<BgrText3DElement>(value("Series"), 100, 200, 30, bgrTextAlignment(2, 1), bgrElementCode(5, 5),
                                      nullptr, 0, 90, 180, 60, 16, 0, BGR_NO_DEPTH_KEY, 7, -3);
  EXPECT_EQ(text->kind(), BGR_ELEMENT_TEXT_3D);
  // Set before the build, so the count of 5 checked at the end has travelled through build().
  text->setClipPolygon(box, 5);
  ASSERT_EQ(text->build(0), 0);
  auto* primitive = dynamic_cast<BgrText3D*>(text->primitives);
  ASSERT_NE(primitive, nullptr);
  // The anchor keeps the graph's own 3D coordinates in world, apart from the box position in x and
  // y.
  EXPECT_EQ(primitive->anchor->world, (BgrPoint3D{100, 200, 30}));
  EXPECT_EQ(primitive->x, 90);
  EXPECT_EQ(primitive->y, 180);
  EXPECT_EQ(primitive->boxWidth, 60);
  EXPECT_EQ(primitive->boxHeight, 16);
  EXPECT_EQ(primitive->offsetX, 7);
  EXPECT_EQ(primitive->offsetY, -3);
  EXPECT_EQ(primitive->horizontalAlign, 2);
  EXPECT_EQ(primitive->verticalAlign, 1);
  EXPECT_EQ(primitive->depthKey, BGR_NO_DEPTH_KEY);
  EXPECT_EQ(primitive->clipCount, 5);
}

TEST_F(TextElementTest, LongTextsReachTheValueWhole) {
  // The element keeps the value itself, so no text is cut on the way.
  std::string longText(5000, 'x');
  // Both box sizes are -1, so no measured box limits the text either.
  auto* text = make<BgrTextElement>(value(longText.c_str()), 0, 0, 0u, 0u, nullptr, 0, 0, 0, -1, -1, 0, -1);
  text->build(0);
  const char* shown = nullptr;
  auto* primitive = dynamic_cast<BgrTextPrimitive*>(text->primitives);
  ASSERT_EQ(primitive->value->getText(&shown), 0);
  EXPECT_EQ(std::string(shown).size(), 5000u);
}

}  // namespace
