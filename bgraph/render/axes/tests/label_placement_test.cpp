// Which axis goes where, the rotation tables of the labels and the label
// boxes they give.
#include "bgraph/render/axes/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "bgraph/render/axes/axis_roles.h"
#include "bgraph/render/axes/tests/axes_fixture.h"

// Checks how axis labels are laid out, from the axis chosen for each edge to the pixels of a
// single label box. The graph test switches one fixture graph through several types and reads the
// axis roles back. The rule tests run tables of rotations through the two rule functions, and the
// box tests place labels for one fixed plot box, then compare anchors, sizes and outlines with
// fixed pixels. The point comparison stands outside the unnamed namespace so that the vector
// comparison behind EXPECT_EQ finds it through its argument type.
static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

namespace {

// The first two fields are the input of a rule function, the last three its expected answer.
// Escapements count tenths of a degree, so 900 is a quarter turn.
struct Rule {
  int32_t escapement;
  int16_t placement;  // flipped (horizontal), or the unrotated alignment (side)
  int16_t alignment, verticalCode;
  int32_t shift;
};

// The messages name the row's input because all rows of a table fail at the same source line.
void expectRule(const Rule& row, const BgrLabelRule& rule) {
  EXPECT_EQ(rule.alignment, row.alignment) << "E " << row.escapement << " placed " << row.placement;
  EXPECT_EQ(rule.verticalCode, row.verticalCode) << "E " << row.escapement << " placed " << row.placement;
  EXPECT_EQ(rule.shift, row.shift) << "E " << row.escapement << " placed " << row.placement;
}

std::vector<POINT> outline(const BgrLabelBox& box) { return {box.outline, box.outline + 5}; }

using Points = std::vector<POINT>;

class AxisPlacement : public AxesTest {};

TEST_F(AxisPlacement, EachFamilyPutsItsAxesOnTheirEdges) {
  struct Row {
    int16_t type;
    int16_t horizontal, vertical;  // roles; -1 none
    bool categoryContinuous;
  };
  const Row rows[] = {
      {0, BGR_AXIS_CATEGORY, BGR_AXIS_VALUES, false},   // area
      {6, BGR_AXIS_CATEGORY, BGR_AXIS_VALUES, false},   // column
      {11, BGR_AXIS_CATEGORY, BGR_AXIS_VALUES, false},  // line
      {13, BGR_AXIS_CATEGORY, BGR_AXIS_VALUES, true},   // scatter
      {1, BGR_AXIS_VALUES, BGR_AXIS_CATEGORY, false},   // bar
      {12, -1, -1, false},                              // pie
  };
  for (const Row& row : rows) {
    bgrSetGraphType(row.type, 0, graph);
    const BgrAxis* horizontal = bgrHorizontalAxis(graph);
    const BgrAxis* vertical = bgrVerticalAxis(graph);
    // A missing axis becomes -1, so the pie row can demand that neither edge has one without a
    // null pointer being read.
    EXPECT_EQ(horizontal ? horizontal->role : -1, row.horizontal) << "type " << row.type;
    EXPECT_EQ(vertical ? vertical->role : -1, row.vertical) << "type " << row.type;
    EXPECT_EQ(bgrAxisIsContinuous(graph->categoryAxis), row.categoryContinuous) << "type " << row.type;
    EXPECT_EQ(bgrAxisIsDiscreteCategory(graph->categoryAxis), !row.categoryContinuous) << "type " << row.type;
    // Asked for the pie row too, where no axis stands on an edge: the kind and the pairing of the
    // axes do not depend on being placed.
    EXPECT_TRUE(bgrAxisIsContinuous(graph->valuesAxis));
    EXPECT_EQ(bgrOtherAxis(graph->categoryAxis), graph->valuesAxis);
    EXPECT_EQ(bgrOtherAxis(graph->valuesAxis), graph->categoryAxis);
    EXPECT_EQ(bgrOtherAxis(graph->seriesAxis), nullptr);
  }
  bgrSetGraphType(7, 0, graph);
  EXPECT_FALSE(bgrAxisIsContinuous(graph->seriesAxis));
}

TEST(LabelRules, HorizontalAxesAlignByTheRotation) {
  const Rule rows[] = {
      {0, 0, 1, 0, 0},      {0, 1, 1, 1, 0},      {900, 0, 2, 0, -20},  {900, 1, 0, 0, -20},
      {2700, 0, 0, 0, 20},  {2700, 1, 2, 0, 20},  {300, 0, 2, 0, 0},    {450, 1, 0, 1, 0},
      {451, 0, 2, 2, 0},    {1800, 1, 0, 2, 0},   {1801, 0, 0, 2, 0},   {3149, 1, 2, 2, 0},
      {3150, 0, 0, 0, 0},   {3599, 1, 2, 1, 0},
  };
  // With the size 40 the quarter turns shift by half of it, -20 at 900 and 20 at 2700. Other rows
  // pin the limits: 450 still takes the vertical code of its side, 451 already takes 2, 3149 still
  // does, and 3150 is back to the side's code.
  for (const Rule& row : rows) expectRule(row, bgrHorizontalLabelRule(row.escapement, row.placement == 1, 40));
}

TEST(LabelRules, SideAxesAlignByTheRotation) {
  const Rule rows[] = {
      {0, 2, 2, 0, -10},  {0, 0, 0, 0, -10},  {900, 2, 1, 1, 0},  {900, 0, 1, 0, 0},  {2700, 2, 1, 0, 0},
      {2700, 0, 1, 1, 0}, {300, 2, 2, 1, 0},  {300, 0, 0, 0, 0},  {600, 2, 2, 2, 0},  {1800, 0, 0, 2, 0},
      {2000, 2, 2, 2, 0}, {3150, 2, 2, 0, 0}, {3599, 0, 0, 1, 0},
  };
  // With the size 20 an unrotated label moves up by 10. Quarter turns use alignment 1 on both
  // sides with no shift, and their vertical codes swap between the sides from 900 to 2700.
  for (const Rule& row : rows) expectRule(row, bgrSideLabelRule(row.escapement, row.placement, 20));
}

// A plot box from x 100 to 340 and y 40 to 220 with tick length 4: the
// labels start 6 pixels beyond the axis.
TEST(LabelBoxes, NinetyDegreeLabelsEndAtTheAreaAndCentreOnTheTick) {
  const BgrAxisLabels labels = bgrPlaceHorizontalLabels(220, 40, false, 4, 30, 900, 24, 60.0, 0);
  EXPECT_EQ(labels.axisEdge, 220);
  EXPECT_EQ(labels.farEdge, 40);
  EXPECT_EQ(labels.anchor, 226);
  EXPECT_EQ(labels.direction, 1);
  EXPECT_EQ(labels.rule.alignment, 2) << "right-aligned: the text ends at the label area";
  EXPECT_EQ(labels.rule.shift, -12) << "half the widest label";
  // The left edge is the tick plus the rule's shift, 150 - 12 = 138, and the height is the label
  // area's 30 pixels.
  const BgrLabelBox box = bgrLabelBoxAt(labels, 150);
  EXPECT_EQ(box.left, 138);
  EXPECT_EQ(box.top, 226);
  EXPECT_EQ(box.width, 24) << "no wider than the widest label";
  EXPECT_EQ(box.height, 30);
  EXPECT_TRUE(box.outlined);
  EXPECT_EQ(outline(box), (Points{{138, 226}, {162, 226}, {162, 256}, {138, 256}, {138, 226}}));

  // The width is three times the widest label, 3 * 24 = 72, not three spacings of 60. The box is
  // centred on the tick: 150 - 36 = 114.
  const BgrLabelBox flat = bgrLabelBoxAt(bgrPlaceHorizontalLabels(220, 40, false, 4, 30, 0, 24, 60.0, 3), 150);
  EXPECT_FALSE(flat.outlined);
  EXPECT_EQ(flat.width, 72) << "labelEvery 3 spans three ticks";
  EXPECT_EQ(flat.left, 114);
}

TEST(LabelBoxes, SlantedLabelsShearTheEdgeAwayFromTheAxis) {
  const BgrLabelBox below = bgrLabelBoxAt(bgrPlaceHorizontalLabels(220, 40, false, 4, 30, 450, 24, 60.0, 0), 150);
  EXPECT_EQ(below.width, 60) << "a slanted box takes the whole spacing";
  // At 45 degrees the far edge slides sideways by the area's full depth of 30, so 150 to 210
  // becomes 120 to 180.
  EXPECT_EQ(outline(below), (Points{{150, 226}, {210, 226}, {180, 256}, {120, 256}, {150, 226}}));

  const BgrAxisLabels above = bgrPlaceHorizontalLabels(220, 40, true, 4, 30, 450, 24, 60.0, 0);
  EXPECT_EQ(above.axisEdge, 40);
  EXPECT_EQ(above.anchor, 34);
  EXPECT_EQ(above.direction, -1);
  EXPECT_EQ(above.rule.verticalCode, 1);
  // Mirrored above the plot, the edge nearest the axis ends at the tick, and the far edge at 34 -
  // 30 = 4 lies 30 pixels further right.
  EXPECT_EQ(outline(bgrLabelBoxAt(above, 150)), (Points{{120, 4}, {180, 4}, {150, 34}, {90, 34}, {120, 4}}));

  const BgrAxisLabels left = bgrPlaceVerticalLabels(100, 340, false, 4, 40, 0, 12, 36.0, 0);
  EXPECT_EQ(left.anchor, 94);
  EXPECT_EQ(left.direction, -1);
  EXPECT_EQ(left.rule.shift, -6);
  const BgrLabelBox flat = bgrLabelBoxAt(left, 160);
  EXPECT_EQ(flat.left, 54);
  EXPECT_EQ(flat.width, 40);
  EXPECT_EQ(flat.top, 154) << "moved with the label, centred on the tick";
  EXPECT_EQ(flat.height, 12) << "no taller than the tallest label";

  const BgrAxisLabels right = bgrPlaceVerticalLabels(100, 340, true, 4, 40, 300, 12, 36.0, 0);
  EXPECT_EQ(right.axisEdge, 340);
  EXPECT_EQ(right.anchor, 346);
  EXPECT_EQ(right.rule.alignment, 0);
  // At 30 degrees the far edge rises by 40 * tan(30), about 23 pixels: 160 becomes 137 and 196
  // becomes 173.
  EXPECT_EQ(outline(bgrLabelBoxAt(right, 160)),
            (Points{{346, 160}, {386, 137}, {386, 173}, {346, 196}, {346, 160}}));
}

TEST(LabelBoxes, DepthLabelsStandBesideTheBackOfTheBox) {
  const BgrDepthLabels normal = bgrPlaceDepthLabels(100, 340, 220, 40, false, false, 4, 40, 0, 12);
  EXPECT_EQ(normal.anchorX, 346);
  EXPECT_EQ(normal.boxLeft, 346);
  EXPECT_EQ(normal.tickX, 340);
  EXPECT_EQ(normal.direction, 1);
  EXPECT_EQ(normal.rule.alignment, 0);
  EXPECT_EQ(normal.anchorY, 214) << "centred on the floor's edge";
  EXPECT_EQ(normal.boxTop, 214);
  // At a quarter turn the anchor stays on the edge at 40, while the box still starts half the
  // label height of 12 above it.
  const BgrDepthLabels flipped = bgrPlaceDepthLabels(100, 340, 220, 40, true, true, 4, 40, 900, 12);
  EXPECT_EQ(flipped.anchorX, 94);
  EXPECT_EQ(flipped.boxLeft, 54);
  EXPECT_EQ(flipped.tickX, 100);
  EXPECT_EQ(flipped.direction, -1);
  EXPECT_EQ(flipped.rule.alignment, 1);
  EXPECT_EQ(flipped.anchorY, 40);
  EXPECT_EQ(flipped.boxTop, 34);
}

}  // namespace
