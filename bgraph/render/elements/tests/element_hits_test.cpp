// The graph's hit queries over its elements: the topmost element answers
// with its codes (51 standing for its part's kind), its series' place and
// its point number, hidden elements included; a miss asks the axis areas.
#include <gtest/gtest.h>

#include "bgraph/draw/context/display_list.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/tests/elements_fixture.h"
#include "bgraph/text/text_part.h"

namespace {

using ElementHitTest = ElementTest;

// The element is made with hidden set to 1, so the build leaves the canvas blank while the element
// stays in the list the queries search. Its code packs two numbers: bgrSelectObjectAt answers with
// the first, 2, and bgrObjectAt with the second, 12.
TEST_F(ElementHitTest, HiddenLineIsNotDrawnButHitWithItsCodes) {
  ASSERT_EQ(bgrAddSeries("North", 0, graph), 1);
  ASSERT_EQ(bgrAddSeries("South", 0, graph), 2);
  BgrSeries* south = bgrGraphSeries(2, graph);
  make<BgrLineElement>(-1, 10, 50, 110, 50, 0, BGR_SELECT_FORE, nullptr, bgrElementCode(2, 12), south, 4, 1);
  ASSERT_EQ(bgrRunDrawStages(BGR_STAGE_BUILD, context), 0);
  EXPECT_EQ(canvas.inked(), 0);

  // The outputs start at -7, a value no answer here uses, so an output the query leaves alone can
  // be told from one it sets to 0.
  int16_t code = -7;
  int32_t seriesNumber = -7, pointNumber = -7;
  // The line runs along y = 50, so a point at y = 52 is hit only because the query allows some
  // distance from a line.
  ASSERT_EQ(bgrSelectObjectAt({60, 52}, &code, &seriesNumber, &pointNumber, graph), 0);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(seriesNumber, 2);
  EXPECT_EQ(pointNumber, 4);
  ASSERT_EQ(bgrObjectAt({60, 52}, &code, graph), 0);
  EXPECT_EQ(code, 12);
}

TEST_F(ElementHitTest, TopmostElementWinsAndCode51IsThePartsKind) {
  BgrTextPart* owner = graph->axisTextPart;
  ASSERT_NE(owner, nullptr);
  BgrDrawContext* saved = owner->context;
  owner->context = context;
  // This one covers (30, 30) as well as the small rectangle does, but its key is 99999 against -1.
  // Only the large one reaches (5, 5).
  make<BgrRectElement>(0, 0, 100, 80, bgrElementCode(8, 8), nullptr, 0, BGR_SELECT_FORE, nullptr, 0, 99999);
  bgrAllocLike<BgrRectElement>(graph, static_cast<BgrPart*>(owner), &context->elementList, 20, 20, 30, 30,
                               bgrElementCode(51, 51), nullptr, 0, BGR_SELECT_FORE, nullptr, int16_t{0}, -1);
  ASSERT_EQ(bgrRunDrawStages(BGR_STAGE_BUILD, context), 0);

  int16_t code = 0;
  int32_t seriesNumber = -7, pointNumber = -7;
  bgrSelectObjectAt({30, 30}, &code, &seriesNumber, &pointNumber, graph);
  EXPECT_EQ(code, BGR_PART_KIND_TEXT);
  EXPECT_EQ(seriesNumber, 0);
  EXPECT_EQ(pointNumber, 0);
  bgrObjectAt({30, 30}, &code, graph);
  EXPECT_EQ(code, BGR_PART_KIND_TEXT);
  bgrObjectAt({5, 5}, &code, graph);
  EXPECT_EQ(code, 8);
  bgrResetDrawContext(context);
  owner->context = saved;
}

TEST_F(ElementHitTest, AMissLeavesTheCodeToTheAxisAreas) {
  make<BgrRectElement>(0, 0, 10, 10, bgrElementCode(8, 8), nullptr, 0, BGR_SELECT_FORE, nullptr, 0, 0);
  bgrRunDrawStages(BGR_STAGE_BUILD, context);
  int16_t code = -7;
  int32_t seriesNumber = -7, pointNumber = -7;
  // A miss still returns 0 and sets the series and point numbers to 0, so the return value does
  // not tell a hit from a miss.
  EXPECT_EQ(bgrSelectObjectAt({90, 90}, &code, &seriesNumber, &pointNumber, graph), 0);
  EXPECT_EQ(code, -7);  // no layout, so no axis labels area holds the point
  EXPECT_EQ(seriesNumber, 0);
  EXPECT_EQ(pointNumber, 0);
}

}  // namespace
