// The title elements: one per title, its text from its display item, its
// anchor placed in its area by its text part, the axis each family takes
// its titles from, the 3D anchors on the box, and the redraw at once
// between renderings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/render/elements/tests/elements_fixture.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/titles/titles.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_text.h"

namespace {

// The texts of display items 1 to 4; null: the item has none.
const char* itemTexts[5] = {};

// Takes the place of the label texts that placeTitle asks for a title's value. A null entry or an
// item outside 1 to 4 gives no value, and the draw call then returns -1. The item's text part goes
// in with the text, so the font, alignment and background set on that part apply to the title.
BgrValue* fakeText(BgrGraph* graph, int16_t item, int32_t, int32_t) {
  if (item < 1 || item > 4 || !itemTexts[item]) return nullptr;
  return bgrAllocLike<BgrStringValue>(graph, bgrDisplayItemPart(item, graph), itemTexts[item]);
}
// Lives at namespace scope because bgrSetLabelTexts is given its address and the titles are drawn
// through it later.
const BgrLabelTexts fakeTexts{fakeText};

// Lays out a small graph by hand, with fixed areas, a fixed font and fake texts, so that each
// anchor can be worked out from the areas. Tests change single texts or parts and then call the
// draw functions directly.
class TitleTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    itemTexts[1] = "Sales";
    itemTexts[2] = "Region";
    itemTexts[3] = "Quarter";
    itemTexts[4] = "Revenue";
    bgrSetLabelTexts(&fakeTexts);
    for (int16_t item = 1; item <= 4; ++item) {
      BgrTextPart* part = bgrDisplayItemPart(item, graph);
      ASSERT_NE(part, nullptr) << item;
      std::strcpy(part->logFont.lfFaceName, TEST_FONT_FACE);
      // The expected y values subtract 5, half of this height; changing the font height, the
      // escapement or autoSize shifts them all.
      part->logFont.lfHeight = 10;
      part->logFont.lfEscapement = 0;
      part->autoSize = 0;
      // Centred: a title's x is its area's left edge plus half the width, for example 30 + 80 / 2
      // = 70 in area 3.
      part->alignment = 1;
      part->verticalAlignment = 0;
    }
    // Title across the top, the axis titles below and left of the plot,
    // the label areas between them and the plot.
    setArea(0, 0, 0, 120, 16);
    setArea(3, 30, 84, 80, 14);
    setArea(4, 0, 20, 14, 60);
    setArea(5, 100, 16, 20, 14);
    // The horizontal labels span y 70 to 84 and the vertical ones in area 7 span x 14 to 30. These
    // edges are where the 3D titles are attached.
    setArea(6, 30, 70, 80, 14);
    setArea(7, 14, 20, 16, 50);
    setArea(8, 100, 30, 20, 40);
    setArea(9, 30, 20, 70, 50);
  }
  void TearDown() override {
    // The label texts are set outside the graph and would outlast this test, so they are taken
    // back before the base fixture is torn down.
    bgrSetLabelTexts(nullptr);
    ElementTest::TearDown();
  }

  void setArea(int a, int32_t x, int32_t y, int32_t width, int32_t height) {
    graph->layout->x[a] = x;
    graph->layout->y[a] = y;
    graph->layout->width[a] = width;
    graph->layout->height[a] = height;
  }

  // Casts to the base that flat and 3D titles share, so one lookup serves both. The result is null
  // when the graph has no element of that code.
  BgrTextElementBase* titleElement(int16_t code) {
    return dynamic_cast<BgrTextElementBase*>(bgrFindElement(code, graph));
  }

  std::string textOf(BgrTextElementBase* title) { return bgrValueDisplayText(title->value, nullptr); }

  // Makes the graph a 3D column graph with a built view.
  void make3D(int16_t elevation, int16_t rotation) {
    // The family has to be one with axes: a pie is kept off the 3D box even when is3D is set.
    graph->family = BGR_FAMILY_COLUMN;
    graph->is3D = 1;
    graph->depth = 0.5;
    graph->elevationDegrees = elevation;
    graph->rotationDegrees = rotation;
    // The middle of area 9: 30 + 70 / 2 and 20 + 50 / 2.
    graph->plotCentreXValue = 65;
    graph->plotCentreYValue = 45;
    setArea(2, 0, 16, 120, 84);
    // Comes last, once the angles, the centre and area 2 are in place.
    bgrBuildViewMatrix(context->view);
  }
};

TEST_F(TitleTest, GraphTitleIsOneTextElementPlacedInItsArea) {
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  // Drawn a second time on purpose: placeTitle deletes the element with the same code before it
  // makes a new one, so the count below stays at 1.
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  int titles = 0;
  for (BgrShape* shape = graph->elements; shape; shape = shape->nextInPart) titles += shape->selectionCode == 4;
  EXPECT_EQ(titles, 1);
  auto* title = dynamic_cast<BgrTextElement*>(titleElement(BGR_CODE_GRAPH_TITLE));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(textOf(title), "Sales");
  EXPECT_EQ(title->objectCode, 4);
  // Centred: x = 0 + 120 / 2; text 10 high below the anchor: y = 8 + 1 - 5.
  EXPECT_EQ(title->x, 60);
  EXPECT_EQ(title->y, 4);
  // The element gets 88 whatever the text part's alignment is; that alignment has already gone
  // into x and y.
  EXPECT_EQ(title->horizontalAlign, 88);
  EXPECT_EQ(title->verticalAlign, 0);
  EXPECT_EQ(title->boxX, 0);
  EXPECT_EQ(title->boxY, 0);
  EXPECT_EQ(title->boxWidth, 120);
  EXPECT_EQ(title->boxHeight, 16);
  EXPECT_EQ(title->depthKey, -1);
  EXPECT_EQ(title->primitives, nullptr);  // built with the display list, not now
}

TEST_F(TitleTest, TitleWithoutTextIsLeftOut) {
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  // The old element is deleted before the text is asked for, so a title that loses its text also
  // loses the element drawn earlier.
  itemTexts[1] = nullptr;
  EXPECT_EQ(bgrDrawTitle(graph), -1);
  EXPECT_EQ(titleElement(BGR_CODE_GRAPH_TITLE), nullptr);
}

TEST_F(TitleTest, LongTitleReachesItsElementWhole) {
  const std::string longTitle(5000, 'T');
  // The entry points into the local string, which lasts through the draw below; SetUp sets the
  // entry anew for the next test.
  itemTexts[1] = longTitle.c_str();
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  EXPECT_EQ(textOf(titleElement(BGR_CODE_GRAPH_TITLE)).size(), 5000u);
}

TEST_F(TitleTest, EachFamilyTakesItsAxisTitlesFromItsAxes) {
  struct FamilyCase {
    int16_t family;
    const char* horizontal;  // null: no title
    int16_t horizontalCode;
    const char* vertical;
    int16_t verticalCode;
  };
  const FamilyCase cases[] = {
      {BGR_FAMILY_COLUMN, "Quarter", 6, "Revenue", 7}, {BGR_FAMILY_LINE, "Quarter", 6, "Revenue", 7},
      {BGR_FAMILY_AREA, "Quarter", 6, "Revenue", 7},   {BGR_FAMILY_SCATTER, "Quarter", 6, "Revenue", 7},
      {BGR_FAMILY_BAR, "Revenue", 7, "Quarter", 6},    {BGR_FAMILY_PIE, nullptr, 0, nullptr, 0},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.family);
    // Drops the previous family's titles; otherwise the pie case would find elements left over.
    bgrResetDrawContext(context);
    graph->family = c.family;
    ASSERT_EQ(bgrDrawHorizontalAxisTitle(graph), 0);
    ASSERT_EQ(bgrDrawVerticalAxisTitle(graph), 0);
    if (!c.horizontal) {
      // A family without axes is no failure: both calls return 0 and make nothing.
      EXPECT_EQ(graph->elements, nullptr);
      continue;
    }
    auto* horizontal = dynamic_cast<BgrTextElement*>(titleElement(c.horizontalCode));
    auto* vertical = dynamic_cast<BgrTextElement*>(titleElement(c.verticalCode));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(textOf(horizontal), c.horizontal);
    EXPECT_EQ(textOf(vertical), c.vertical);
    // Bars swap the texts and codes but not the places: the horizontal title stays in area 3 and
    // the vertical one in area 4 for each family with axes.
    EXPECT_EQ(horizontal->boxY, 84);
    EXPECT_EQ(horizontal->boxHeight, 14);
    EXPECT_EQ(vertical->boxX, 0);
    EXPECT_EQ(vertical->boxHeight, 60);
  }
  EXPECT_EQ(bgrDrawDepthAxisTitle(graph), 0);  // a 2D graph has none
}

TEST_F(TitleTest, AxisTitleWithoutTextIsLeftOut) {
  graph->family = BGR_FAMILY_COLUMN;
  itemTexts[3] = nullptr;
  // A missing text gives -1, whereas a title that the graph does not call for gives 0.
  EXPECT_EQ(bgrDrawHorizontalAxisTitle(graph), -1);
  EXPECT_EQ(graph->elements, nullptr);
}

TEST_F(TitleTest, ThreeDTitlesHangOnTheBox) {
  // At these angles neither axis is flipped, so the titles take the sides nearest the plot: the
  // labels' top edge and their right edge.
  make3D(20, -20);
  ASSERT_EQ(bgrDrawHorizontalAxisTitle(graph), 0);
  ASSERT_EQ(bgrDrawVerticalAxisTitle(graph), 0);
  ASSERT_EQ(bgrDrawDepthAxisTitle(graph), 0);

  // Placed in area 3: x = 30 + 40, y = 84 + 7 + 1 - 5 = 87.
  auto* horizontal = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_CATEGORY_AXIS_TITLE));
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(horizontal->anchor, (BgrPoint3D{70, 70, 0}));  // the labels' top edge
  EXPECT_EQ(horizontal->offsetX, 0);
  // The anchor is the point on the box, and the offset leads from there to the place worked out in
  // the title's area: 70 + 17 = 87.
  EXPECT_EQ(horizontal->offsetY, 87 - 70);
  EXPECT_EQ(horizontal->depthKey, BGR_NO_DEPTH_KEY);
  EXPECT_EQ(horizontal->boxY, 84);

  // Area 4: x = 0 + 7, y = 20 + 30 + 1 - 5 = 46; at the labels' right edge.
  auto* vertical = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_VALUES_AXIS_TITLE));
  ASSERT_NE(vertical, nullptr);
  // The labels' right edge, 14 + 16 = 30.
  EXPECT_EQ(vertical->anchor, (BgrPoint3D{30, 46, 0}));
  EXPECT_EQ(vertical->offsetX, 7 - 30);
  EXPECT_EQ(vertical->offsetY, 0);

  // Area 5: x = 100 + 10, y = 16 + 7 + 1 - 5 = 19; at the depth labels' left
  // edge, at the back of the box: trunc(80 x 0.5 + 0.5) = 40.
  auto* depth = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_DEPTH_AXIS_TITLE));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(textOf(depth), "Region");
  EXPECT_EQ(depth->anchor, (BgrPoint3D{100, 19, 40}));
  EXPECT_EQ(depth->offsetX, 110 - 100);
}

TEST_F(TitleTest, SeenFromBelowTheHorizontalTitleHangsFromTheLabelsLowerEdge) {
  make3D(-20, -20);
  // Guards the premise: if these angles stopped flipping the axis, the test would end here and not
  // at a puzzling anchor.
  ASSERT_TRUE(bgrHorizontalAxisFlipped(graph));
  ASSERT_EQ(bgrDrawHorizontalAxisTitle(graph), 0);
  auto* horizontal = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_CATEGORY_AXIS_TITLE));
  ASSERT_NE(horizontal, nullptr);
  // The lower edge is 70 + 14 = 84. The offset shrinks from 17 to 3, so anchor plus offset is
  // still 87.
  EXPECT_EQ(horizontal->anchor, (BgrPoint3D{70, 84, 0}));
  EXPECT_EQ(horizontal->offsetY, 87 - 84);
}

TEST_F(TitleTest, TurnedRightTheVerticalAndDepthTitlesChangeSides) {
  make3D(20, 40);
  // This tick length gives the allowance of 6 that is counted twice in the depth title's x.
  graph->seriesAxis->majorTickLength = 4;
  ASSERT_TRUE(bgrVerticalAxisFlipped(graph));
  ASSERT_EQ(bgrDrawVerticalAxisTitle(graph), 0);
  ASSERT_EQ(bgrDrawDepthAxisTitle(graph), 0);
  auto* vertical = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_VALUES_AXIS_TITLE));
  ASSERT_NE(vertical, nullptr);
  // When flipped, the width of 16 is not added, so the anchor is area 7's own x.
  EXPECT_EQ(vertical->anchor.x, 14);  // the labels' left edge
  auto* depth = dynamic_cast<BgrText3DElement*>(titleElement(BGR_CODE_DEPTH_AXIS_TITLE));
  ASSERT_NE(depth, nullptr);
  // Flipped, the title moves past the labels: 100 + 20 + 12 = 132, against 100 when the axis is
  // not flipped.
  EXPECT_EQ(depth->anchor.x, 100 + 20 + 2 * 6);  // right of the labels and twice the tick allowance
}

TEST_F(TitleTest, BetweenRenderingsTheTitleIsDrawnAtOnce) {
  bgrInstallTextDrawer();
  bgrPartSetBackColor(RGB(255, 255, 0), graph);
  // With this set, bgrDrawTitle fills area 0 and builds the title at once, so the primitives exist
  // and the canvas can be counted without a display list.
  graph->immediateRedraw = 1;
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  BgrTextElementBase* title = titleElement(BGR_CODE_GRAPH_TITLE);
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->primitives, nullptr);
  // Area 0 took the graph's background; the title's text was drawn over it.
  const RECT area0{0, 0, 120, 16};
  // The area has 1920 pixels. More than 960 in the background colour shows that it was filled, and
  // fewer than 1920 that text covers part of it.
  EXPECT_GT(canvas.count(RGB(255, 255, 0), area0), 120 * 16 / 2);
  EXPECT_LT(canvas.count(RGB(255, 255, 0), area0), 120 * 16);
  // Starts two pixels below the area: the fill must not spread into the rest of the graph.
  EXPECT_EQ(canvas.count(RGB(255, 255, 0), {0, 18, 120, 100}), 0);
}

TEST_F(TitleTest, BetweenRenderingsATransparentAxisTitleShowsTheBackground) {
  bgrInstallTextDrawer();
  graph->family = BGR_FAMILY_COLUMN;
  bgrPartSetBackColor(RGB(255, 255, 0), graph);
  graph->immediateRedraw = 1;
  BgrTextPart* category = bgrDisplayItemPart(3, graph);
  // The transparent flag makes redrawAxisTitle fill the title's area with the graph's background
  // before it builds the text.
  bgrPartSetBackColor(BGR_COLOR_TRANSPARENT, category);
  ASSERT_EQ(bgrDrawHorizontalAxisTitle(graph), 0);
  EXPECT_NE(titleElement(BGR_CODE_CATEGORY_AXIS_TITLE)->primitives, nullptr);
  // Area 3 as left, top, right and bottom: 30 + 80 = 110 and 84 + 14 = 98.
  EXPECT_GT(canvas.count(RGB(255, 255, 0), {30, 84, 110, 98}), 0);

  // An opaque title paints its own background: the area is not filled.
  BgrTextPart* values = bgrDisplayItemPart(4, graph);
  bgrPartSetBackColor(RGB(0, 255, 255), values);
  ASSERT_EQ(bgrDrawVerticalAxisTitle(graph), 0);
  // The graph's yellow anywhere in area 4 would mean that the fill had run for an opaque title
  // too.
  EXPECT_EQ(canvas.count(RGB(255, 255, 0), {0, 20, 14, 80}), 0);
}

}  // namespace
