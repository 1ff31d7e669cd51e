// The axis entries: the plain fields through their table, with the ranges
// of those the drawing loops run on, and the bounds through the axis.
#include "bgraph/api/axis_entries.h"

#include <gtest/gtest.h>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/tests/graph_fixture.h"

namespace {

using AxisEntriesTest = GraphTest;

// Works through the table on one graph without resetting it, so each row starts from what the rows
// before it left. An accepted value must read back as set. A refused one must answer -1 and leave
// the field's former value, since the field is neither clamped nor reset to a default.
TEST_F(AxisEntriesTest, FieldsAreStoredWithinTheirRangesAndRefusedOutside) {
  struct Case {
    BgrAxisField field;
    int16_t value;
    int16_t result;
  };
  const Case cases[] = {
      {BgrAxisField::MajorDivisions, 12, 0},  {BgrAxisField::MajorDivisions, -1, -1},
      {BgrAxisField::MajorDivisions, 30000, -1}, {BgrAxisField::MinorDivisions, 4, 0},
      {BgrAxisField::PrimaryLine, 5, 0},      {BgrAxisField::PrimaryLine, 6, -1},
      {BgrAxisField::MajorGridLine, 2, 0},    {BgrAxisField::MajorTick, 3, 0},
      {BgrAxisField::MinorTick, 4, -1},       {BgrAxisField::ScaleType, 1, 0},
      {BgrAxisField::ScaleType, 3, -1},       {BgrAxisField::LabelEvery, 3, 0},
      {BgrAxisField::LabelEvery, -2, -1},     {BgrAxisField::ScaleValue, 3, 0},
      {BgrAxisField::ShadeBackEdge, 1, 0},
  };
  for (const Case& c : cases) {
    // Read before the set so that a refused row can be compared with it: after 12 is stored in
    // MajorDivisions, the refused -1 and 30000 must both still read 12.
    const int16_t before = bgrApiAxisField(graph, BGR_AXIS_VALUES, c.field);
    EXPECT_EQ(bgrApiSetAxisField(graph, BGR_AXIS_VALUES, c.field, c.value), c.result)
        << static_cast<int>(c.field) << " = " << c.value;
    EXPECT_EQ(bgrApiAxisField(graph, BGR_AXIS_VALUES, c.field), c.result == 0 ? c.value : before);
  }
  // 12 is the only MajorDivisions value the table gets accepted, so it is what remains after the
  // loop.
  EXPECT_EQ(bgrApiAxisMajorDivisions(graph, BGR_AXIS_VALUES), 12) << "the named entry reads the same field";
  EXPECT_EQ(bgrApiSetAxisMajorTick(graph, 7, 1), -1) << "no axis of kind 7";
  EXPECT_EQ(bgrApiSetAxisMajorTick(nullptr, BGR_AXIS_VALUES, 1), -1);
}

TEST_F(AxisEntriesTest, LabelEveryLeavesTheGraphUnmarkedWhileOtherFieldsMarkIt) {
  // Clearing the mark first makes the 0 checked after the setter a statement about that setter
  // alone. The frame setter at the end is the counterpart, showing that the mark does get set by
  // another field.
  graph->changed = 0;
  EXPECT_EQ(bgrApiSetAxisLabelEvery(graph, BGR_AXIS_CATEGORY, 2), 0);
  EXPECT_EQ(graph->changed, 0);
  int16_t every = 0;
  // The return value is only the status and the number comes back through the pointer, which is
  // why a null pointer is refused with -1.
  EXPECT_EQ(bgrApiAxisLabelEvery(graph, BGR_AXIS_CATEGORY, &every), 0);
  EXPECT_EQ(every, 2);
  EXPECT_EQ(bgrApiAxisLabelEvery(graph, BGR_AXIS_CATEGORY, nullptr), -1);
  EXPECT_EQ(bgrApiSetAxisFrame(graph, BGR_AXIS_CATEGORY, 1), 0);
  EXPECT_EQ(graph->changed, 1);
}

TEST_F(AxisEntriesTest, BoundsGoThroughTheAxisRules) {
  EXPECT_EQ(bgrApiSetAxisRange(graph, BGR_AXIS_VALUES, 10.0, 50.0), 0);
  EXPECT_DOUBLE_EQ(bgrApiAxisMinimum(graph, BGR_AXIS_VALUES), 10.0);
  EXPECT_DOUBLE_EQ(bgrApiAxisMaximum(graph, BGR_AXIS_VALUES), 50.0);
  // The maximum of 50 set above is still in force, so a minimum of 60 would turn the range round
  // and is refused.
  EXPECT_EQ(bgrApiSetAxisMinimum(graph, BGR_AXIS_VALUES, 60.0), -1) << "not below the maximum";
  // A category axis answers 1, not -1, so a caller that tests only for negative answers would miss
  // that nothing was set.
  EXPECT_EQ(bgrApiSetAxisMinimum(graph, BGR_AXIS_CATEGORY, 1.0), 1) << "not a number axis";
  DateTimeValue bound{};
  EXPECT_EQ(bgrApiAxisLowDate(graph, BGR_AXIS_VALUES, &bound), -1) << "a number axis has no date bound";
}

}  // namespace
