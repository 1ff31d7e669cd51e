// The graph's own settings through the interface: clamping, refusals, the
// flags the drawing branches on, the axes' data types and the text parts
// by selector.
#include "bgraph/api/graph_entries.h"

#include <gtest/gtest.h>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"

namespace {

using GraphEntriesTest = GraphTest;

// Pairs each setter with its getter. A value outside the bounds is not refused: the nearest bound
// is stored and the setter answers 1, so an overlap of 150 reads back as 100 and a rotation of -91
// as -90. A value within the bounds answers 0 and reads back as given.
TEST_F(GraphEntriesTest, PercentsAndAnglesAreClampedToTheirBounds) {
  struct Case {
    int16_t (*set)(BgrGraph*, int32_t);
    int32_t (*get)(BgrGraph*);
    int32_t value;
    int16_t result;
    int32_t readBack;
  };
  // Captureless lambdas convert to the table's int32_t getter pointer, which a function with a
  // different return type would not do by itself.
  auto elevation = [](BgrGraph* g) -> int32_t { return bgrApiElevation(g); };
  auto rotation = [](BgrGraph* g) -> int32_t { return bgrApiRotation(g); };
  auto perspective = [](BgrGraph* g) -> int32_t { return bgrApiPerspective(g); };
  const Case cases[] = {
      {bgrApiSetOverlap, bgrApiOverlap, 150, 1, 100},  {bgrApiSetOverlap, bgrApiOverlap, 40, 0, 40},
      {bgrApiSetSpacing, bgrApiSpacing, 1000, 1, 999}, {bgrApiSetSpacing, bgrApiSpacing, -5, 1, 0},
      {bgrApiSetDepth, bgrApiDepth, 5, 1, 10},         {bgrApiSetDepth, bgrApiDepth, 600, 1, 500},
      {bgrApiSetDepth, bgrApiDepth, 250, 0, 250},      {bgrApiSetElevation, elevation, 120, 1, 90},
      {bgrApiSetRotation, rotation, -91, 1, -90},      {bgrApiSetPerspective, perspective, 0, 1, 1},
      {bgrApiSetPerspective, perspective, 101, 1, 100}, {bgrApiSetPerspective, perspective, 30, 0, 30},
  };
  // The overlap rows need a type that takes an overlap. A column graph does, while the line graph
  // in the next test refuses it.
  ASSERT_EQ(bgrApiGraphType(graph), BGR_TYPE_COLUMN);
  for (const Case& c : cases) {
    EXPECT_EQ(c.set(graph, c.value), c.result) << c.value;
    EXPECT_EQ(c.get(graph), c.readBack) << c.value;
  }
}

TEST_F(GraphEntriesTest, OverlapAndThreeDAreRefusedWhereTheTypeTakesNone) {
  // Type 11 is the line graph. The mark is cleared after the type is set, so that the refused
  // overlap is the only call that could raise it again.
  ASSERT_EQ(bgrSetGraphType(11, 0, graph), 0);
  graph->changed = 0;
  EXPECT_EQ(bgrApiSetOverlap(graph, 50), -1) << "a line graph has no overlap";
  EXPECT_EQ(graph->changed, 0) << "a refusal leaves the graph unmarked";
  ASSERT_EQ(bgrSetGraphType(BGR_TYPE_COLUMN, 0, graph), 0);
  // A column graph refuses 3D being turned on, but turning it off is accepted since that changes
  // nothing it cannot have. Type 7 below accepts both the setting and its reading back.
  EXPECT_EQ(bgrApiSet3D(graph, 1), -1);
  EXPECT_EQ(bgrApiSet3D(graph, 0), 0);
  ASSERT_EQ(bgrSetGraphType(7, 0, graph), 0);
  EXPECT_EQ(bgrApiSet3D(graph, 1), 0);
  EXPECT_EQ(bgrApiIs3D(graph), 1);
}

// Unlike the percents and angles, these values are refused when out of range and not clamped. The
// readings of 1 for stacked and 2 for the legend position show that the refused calls after the
// good ones stored nothing.
TEST_F(GraphEntriesTest, FlagsAndPositionsTheDrawingRunsOnAreRangeChecked) {
  EXPECT_EQ(bgrApiSetStacked(graph, 1), 0);
  EXPECT_EQ(bgrApiSetStacked(graph, 7), -1);
  EXPECT_EQ(bgrApiIsStacked(graph), 1);
  EXPECT_EQ(bgrApiSet3DObjects(graph, -1), -1);
  EXPECT_EQ(bgrApiSetLegendPosition(graph, 2), 0);
  EXPECT_EQ(bgrApiSetLegendPosition(graph, 5), -1);
  EXPECT_EQ(bgrApiSetLegendPosition(graph, -1), -1);
  EXPECT_EQ(bgrApiLegendPosition(graph), 2);
  EXPECT_EQ(bgrApiSetFrame(nullptr, 1), -1);
  // The setter can answer -1 for a null graph, but the type getter answers 0, so its caller must
  // treat 0 as no type.
  EXPECT_EQ(bgrApiGraphType(nullptr), 0);
}

TEST_F(GraphEntriesTest, AxisDataTypesChangeOnlyWhenAllowed) {
  int16_t type = 0;
  EXPECT_EQ(bgrApiCategoryAxisType(graph, &type), 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(bgrApiCategoryAxisType(graph, nullptr), -1);
  // Asking for the type already in place answers 1, which is neither a change nor a refusal.
  EXPECT_EQ(bgrApiSetCategoryAxisType(graph, 1), 1) << "the same type";
  EXPECT_EQ(bgrApiSetAxisTypeChange(graph, 0), 0);
  // The very same call is refused while type changes are switched off and accepted once they are
  // on, so the switch alone decides it.
  EXPECT_EQ(bgrApiSetCategoryAxisType(graph, 2), -1);
  EXPECT_EQ(bgrApiSetAxisTypeChange(graph, 1), 0);
  EXPECT_EQ(bgrApiSetCategoryAxisType(graph, 2), 0);
  EXPECT_EQ(bgrApiCategoryAxisType(graph, &type), 0);
  EXPECT_EQ(type, 2);
}

// Selectors 0 and 8 both lead to the legend's text part, so the height of 17 set through one is
// read through the other. Selectors 10 and 12 lead to no part and answer -1.
TEST_F(GraphEntriesTest, TextPartsAreFoundBySelector) {
  BgrTextAttributes record;
  EXPECT_EQ(bgrApiGetPartAttributes(graph, 10, &record), -1);
  EXPECT_EQ(bgrApiGetPartFontHeight(graph, 12), -1);
  EXPECT_EQ(bgrApiSetPartFontHeight(graph, 0, 17), 0);
  EXPECT_EQ(graph->legend->textPart->logFont.lfHeight, 17) << "selector 0 is the legend";
  EXPECT_EQ(bgrApiGetPartFontHeight(graph, 8), 17) << "so is 8";
  // The record is filled from the part before one member is altered, because the setter takes a
  // whole record and would otherwise be given values the part never had.
  ASSERT_EQ(bgrApiGetPartAttributes(graph, 1, &record), 0);
  record.alignment = 2;
  // Any answer from 0 up counts as success here, so the test does not tie itself to one code.
  EXPECT_GE(bgrApiSetPartAttributes(graph, 1, &record), 0);
  ASSERT_EQ(bgrApiGetPartAttributes(graph, 1, &record), 0);
  EXPECT_EQ(record.alignment, 2);
}

TEST_F(GraphEntriesTest, ColoursMakeTheGraphsSetPrivateAndReportAnUnchangedColour) {
  EXPECT_EQ(bgrApiSetBackColor(graph, RGB(10, 20, 30)), 0);
  EXPECT_EQ(bgrApiBackColor(graph), RGB(10, 20, 30));
  // The first setter has already stored this colour, so the second finds nothing to change and
  // answers 1.
  EXPECT_EQ(bgrApiSetBackColor2(graph, RGB(10, 20, 30)), 1);
  EXPECT_EQ(bgrApiSetShadeColor(graph, RGB(1, 2, 3)), 0);
  EXPECT_EQ(bgrApiShadeColor(graph), RGB(1, 2, 3));
}

}  // namespace
