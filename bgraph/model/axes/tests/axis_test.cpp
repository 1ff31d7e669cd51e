// Axes: the defaults of each role, the text defaults by direction, every
// setter's refusals, round-to units by data type, changing the data type
// with the resets it forces, the settings record, and copies.
#include <gtest/gtest.h>

#include <cstring>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/string_value.h"
#include "format/date_time.h"

namespace {

// kNoTimePart and the three zeros after it leave the time out, so comparisons between these values
// turn on the date alone.
DateTimeValue day(int year, int month, int dayOfMonth) {
  DateTimeValue value{};
  fmtMakeDateTime(&value, year, month, dayOfMonth, kNoTimePart, 0, 0, 0);
  return value;
}

// Runs one set of checks over a table with a row for each axis of the graph. The columns hold what
// differs by role, and the plain expectations in the loop hold for all three. The role is streamed
// into the message to tell which row failed.
TEST_F(GraphTest, EachRoleStartsWithItsDefaults) {
  struct Case {
    BgrAxis* axis;
    int16_t dataType, shadeBackEdge, originLine;
    double maximum;
  } cases[] = {
      {graph->seriesAxis, 1, 0, 5, 0.0},
      {graph->categoryAxis, 1, 1, 5, 0.0},
      {graph->valuesAxis, 2, 0, 0, 100.0},
  };
  for (const Case& c : cases) {
    BgrAxis* axis = c.axis;
    EXPECT_EQ(axis->autoscale, 1);
    EXPECT_EQ(axis->dataType, c.dataType) << axis->role;
    EXPECT_EQ(axis->shadeBackEdge, c.shadeBackEdge) << axis->role;
    EXPECT_EQ(axis->originLine, c.originLine) << axis->role;
    EXPECT_EQ(axis->maximum, c.maximum) << axis->role;
    EXPECT_EQ(axis->frame, 0);
    EXPECT_EQ(axis->primaryLine, 0);
    // These four line styles start as none, while frame and primaryLine above start at 0.
    for (int16_t style : {axis->secondaryLine, axis->majorGridLine, axis->minorGridLine, axis->dropLines})
      EXPECT_EQ(style, BGR_LINE_NONE);
    EXPECT_EQ(axis->majorTick, 2);
    EXPECT_EQ(axis->minorTick, 0);
    EXPECT_EQ(axis->ownsLabelPart, 1);
    ASSERT_NE(axis->labelPart, nullptr);
    ASSERT_NE(axis->title, nullptr);
    EXPECT_EQ(axis->title->ownsFormat, 1) << "the title's holder is its own";
    EXPECT_EQ(bgrAxisLabelItem(axis), 5 + axis->role);
  }
  EXPECT_EQ(graph->seriesAxis->labelPart->verticalAlignment, 2);
  EXPECT_EQ(graph->categoryAxis->labelPart->alignment, 1) << "horizontal on a column graph";
}

// The refused calls come first, so the bounds must still be 0 and 100 after them. The accepted
// calls then build on one another, because each single bound is compared with the opposite bound
// in force at that moment.
TEST_F(GraphTest, NumberBoundsAreRefusedOffNumberAxesAndOutOfOrder) {
  BgrAxis* values = graph->valuesAxis;
  BgrAxis* categories = graph->categoryAxis;
  struct Case {
    const char* what;
    int16_t result;
  };
  // The setters run while this table is initialised, from top to bottom, so the loop below only
  // compares results already stored.
  const Case cases[] = {
      {"maximum at the minimum", bgrAxisSetMaximum(0.0, values)},
      {"minimum at the maximum", bgrAxisSetMinimum(100.0, values)},
      {"a range upside down", bgrAxisSetRange(5, 5, values)},
      {"a bound on a string axis", bgrAxisSetMinimum(1, categories)},
      {"a range on a string axis", bgrAxisSetRange(1, 2, categories)},
      {"a text that is no number", bgrAxisSetMinimumText("ten", values)},
      {"a text not below the maximum", bgrAxisSetMinimumText("200", values)},
      {"a text bound on a string axis", bgrAxisSetMaximumText("3", categories)},
      {"a range text upside down", bgrAxisSetRangeText("9", "3", values)},
      {"a range text that is no number", bgrAxisSetRangeText("1", "x", values)},
      {"a range text on a string axis", bgrAxisSetRangeText("1", "2", categories)},
  };
  // The codes differ by setter. The number setters give 1 for a wrong data type and -1 for a wrong
  // order. For "200" the parse succeeds, bgrAxisSetMinimum refuses 200 against the maximum 100,
  // and the text setter turns that into -2. A range text gives -3 for "9" to "3", -2 when only its
  // high text fails, and -1 on a string axis.
  const int16_t expected[] = {-1, -1, -1, 1, 1, -1, -2, 1, -3, -2, -1};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;
  EXPECT_EQ(values->minimum, 0.0);
  EXPECT_EQ(values->maximum, 100.0);
  // The range "9" to "3" did create two value objects, but keepRange deletes them before the axis
  // sees them.
  EXPECT_EQ(values->lowValue, nullptr) << "refused values are not kept";

  EXPECT_EQ(bgrAxisSetRange(-5, 50, values), 0);
  // -10 passes because the maximum is 50 by now, and only the minimum changes.
  EXPECT_EQ(bgrAxisSetMinimumText("-10", values), 0);
  EXPECT_EQ(values->minimum, -10.0);
  // A range text on a number axis fills the low and high value objects and the two plain numbers
  // as well, so both forms agree.
  EXPECT_EQ(bgrAxisSetRangeText("2", "8", values), 0);
  EXPECT_EQ(values->minimum, 2.0);
  EXPECT_EQ(values->maximum, 8.0);
  char text[32];
  // On a number axis the text is formatted from the plain maximum, not from the high value object.
  ASSERT_NE(bgrAxisMaximumText(text, sizeof text, values), nullptr);
  EXPECT_STREQ(text, "8");
  EXPECT_EQ(bgrAxisMaximumText(text, sizeof text, categories), nullptr);
}

// Walks one date axis through a series of states, so the order of the calls matters: each result
// depends on the bounds that the earlier calls left in place.
TEST_F(GraphTest, DateBoundsKeepTheirOrder) {
  BgrAxis* axis = graph->categoryAxis;
  ASSERT_EQ(bgrAxisSetDataType(BGR_TYPE_DATE, axis), 0);
  const DateTimeValue march = day(2000, 3, 1), april = day(2000, 4, 1);
  // An upper bound is refused with -1 before any value is made, as there is no lower bound to
  // compare it with.
  EXPECT_EQ(bgrAxisSetMaximumDate(&april, axis), -1) << "no lower bound yet";
  EXPECT_EQ(bgrAxisSetMinimumDate(&april, axis), 0);
  EXPECT_EQ(bgrAxisSetMaximumDate(&march, axis), -4);
  EXPECT_EQ(bgrAxisSetMaximumDate(&april, axis), -4) << "equal is not above";
  // Moving the lower bound back to March works because no upper bound has been kept yet, the two
  // attempts above having failed.
  EXPECT_EQ(bgrAxisSetMinimumDate(&march, axis), 0);
  EXPECT_EQ(bgrAxisSetMaximumDate(&april, axis), 0);
  EXPECT_EQ(bgrAxisSetMinimumDate(&april, axis), -3) << "not below the upper bound";
  // A refused range leaves the earlier bounds, 1 March and 1 April 2000, untouched.
  EXPECT_EQ(bgrAxisSetDateRange(&april, &march, axis), -3);
  EXPECT_EQ(bgrAxisSetRangeText("1/5/2001", "1/2/2001", axis), -3);
  // The low text is parsed first, so its code -1 comes back and the high text is not tried.
  EXPECT_EQ(bgrAxisSetRangeText("nonsense", "1/2/2001", axis), -1);
  // A range is checked only within itself, not against the old bounds, so it can jump from 2000 to
  // 2001 in one call.
  EXPECT_EQ(bgrAxisSetRangeText("1/2/2001", "1/5/2001", axis), 0);
  DateTimeValue low{};
  axis->lowValue->getDateTime(&low);
  EXPECT_EQ(low.day, 2);
  // Months count from 0 in the payload, so January reads as 0, while days count from 1.
  EXPECT_EQ(low.month, 0);
  // 9 January is not below the upper bound of 5 January, which this setter reports as -2 where
  // bgrAxisSetMinimumDate gives -3.
  EXPECT_EQ(bgrAxisSetMinimumText("1/9/2001", axis), -2);
  EXPECT_EQ(bgrAxisSetMaximumDateText("1/4/2001", axis), 0);
}

// Each row pairs a data type with a unit and the expected result. The same unit can pass for one
// type and fail for another: unit 4 is taken for type 3 and refused for type 4.
TEST_F(GraphTest, RoundToUnitsFollowTheDataType) {
  struct Case {
    int16_t dataType, unit, result;
  } cases[] = {
      {4, 4, -1}, {3, 4, 0}, {4, 3, 0}, {5, 3, -1}, {5, 7, 0}, {1, 9, 0},
      {1, 8, -1}, {2, 8, 0}, {2, 1, -1}, {4, 0, 0}, {3, 8, -1},
  };
  BgrAxis* axis = graph->valuesAxis;
  for (const Case& c : cases) {
    // Writing the field directly skips the refusals and resets of bgrAxisSetDataType, so only the
    // unit check is under test.
    axis->dataType = c.dataType;
    // 77 is a marker: a refused unit must leave it standing, and an accepted one must overwrite
    // it.
    axis->roundToUnit = 77;
    EXPECT_EQ(bgrAxisSetRoundToUnit(c.unit, axis), c.result) << c.dataType << " unit " << c.unit;
    EXPECT_EQ(axis->roundToUnit, c.result == 0 ? c.unit : 77);
  }
}

// Covers three outcomes of a type change: 0 when it is made, 1 when the axis already has that
// type, and -1 when the graph type does not allow it.
TEST_F(GraphTest, ChangingADataTypeResetsWhatItInvalidates) {
  ASSERT_EQ(bgrSampleData(graph), 0);
  graph->sampleMode = 0;
  BgrAxis* categories = graph->categoryAxis;
  EXPECT_EQ(bgrAxisSetDataType(BGR_TYPE_STRING, categories), 1);
  EXPECT_EQ(bgrAxisSetDataType(BGR_TYPE_DATE, categories), 0);
  EXPECT_EQ(categories->roundToUnit, 0);
  // The old categories and points do not survive the new category type, so both counts drop to 0
  // although sample data was loaded.
  EXPECT_EQ(bgrCategoryListSize(graph->categories), 0);
  EXPECT_EQ(bgrSeriesPointCount(bgrGraphSeries(1, graph)), 0);
  EXPECT_EQ(bgrGraphSeriesCount(graph), 3) << "the series stay";

  struct Refusal {
    int16_t graphType;
    BgrAxis* axis;
    int16_t type;
  } refusals[] = {
      {6, graph->seriesAxis, 2}, {13, graph->categoryAxis, 1}, {6, graph->valuesAxis, 1},
      {12, graph->valuesAxis, 3}, {9, graph->valuesAxis, 4},
  };
  for (const Refusal& r : refusals) {
    bgrSetGraphType(r.graphType, 0, graph);
    // Read after the graph type is set, so that the comparison covers the refused call alone.
    const int16_t before = r.axis->dataType;
    EXPECT_EQ(bgrAxisSetDataType(r.type, r.axis), -1) << r.graphType << " role " << r.axis->role;
    EXPECT_EQ(r.axis->dataType, before);
  }

  // The loop above ended on graph type 9, so a type that lets the values axis take dates and times
  // is set again.
  bgrSetGraphType(6, 0, graph);
  BgrAxis* values = graph->valuesAxis;
  // The values axis is already a number axis, so 0 gives the same answer as asking for its present
  // type.
  EXPECT_EQ(bgrAxisSetDataType(0, values), 1) << "0 means number";
  ASSERT_EQ(bgrAxisSetDataType(BGR_TYPE_DATETIME, values), 0);
  ASSERT_EQ(bgrAxisSetDataType(BGR_TYPE_TIME, values), 0);
  EXPECT_STREQ(values->labelPart->displayFormat.text, "[TIME]") << "[General] becomes [TIME] on a time axis";
  ASSERT_EQ(bgrAxisSetDataType(BGR_TYPE_NUMBER, values), 0);
  EXPECT_STREQ(values->labelPart->displayFormat.text, "[General]");
  EXPECT_EQ(values->roundToUnit, BGR_ROUND_NUMBER);
}

TEST_F(GraphTest, TheSettingsRecordReadsZeroBoundsWhenAutoscaledAndAppliesEverything) {
  BgrAxis* values = graph->valuesAxis;
  // The range is stored on the axis, but autoscale is still 1, so the record must report zeros
  // instead of 3 and 30.
  bgrAxisSetRange(3, 30, values);
  BgrAxisSettings settings;
  bgrAxisGetSettings(&settings, values);
  EXPECT_EQ(settings.minimum, 0.0) << "autoscaled: no bounds";
  EXPECT_EQ(settings.maximum, 0.0);
  EXPECT_EQ(settings.dataType, BGR_TYPE_NUMBER);

  // With autoscale off, the bounds in the record are applied and can be read back.
  settings.autoscale = 0;
  settings.minimum = 5;
  settings.maximum = 50;
  settings.majorGridLine = 1;
  settings.titleText = "Revenue";
  settings.labelEvery = 2;
  EXPECT_EQ(bgrAxisApplySettings(&settings, values), 0);
  EXPECT_EQ(values->autoscale, 0);
  EXPECT_EQ(values->minimum, 5.0);
  EXPECT_EQ(values->maximum, 50.0);
  EXPECT_EQ(values->majorGridLine, 1);
  EXPECT_EQ(values->labelEvery, 2);
  const char* title = nullptr;
  values->title->getText(&title);
  EXPECT_STREQ(title, "Revenue");
  BgrAxisSettings again;
  bgrAxisGetSettings(&again, values);
  EXPECT_EQ(again.minimum, 5.0);
  EXPECT_EQ(again.maximum, 50.0);

  BgrAxis* dates = graph->categoryAxis;
  // The category axis starts as a string axis, where bgrAxisSetRangeText returns -1, so it needs a
  // date type first.
  ASSERT_EQ(bgrAxisSetDataType(BGR_TYPE_DATE, dates), 0);
  dates->autoscale = 0;
  ASSERT_EQ(bgrAxisSetRangeText("1/2/2001", "1/5/2001", dates), 0);
  BgrAxisSettings dateSettings;
  bgrAxisGetSettings(&dateSettings, dates);
  EXPECT_EQ(dateSettings.lowDate.day, 2);
  // Counted after the date bounds exist, so that freeing them shows up as a lower number.
  const uint32_t pieces = heap->livePieces;
  dateSettings.autoscale = 1;
  EXPECT_EQ(bgrAxisApplySettings(&dateSettings, dates), 0);
  EXPECT_EQ(dates->lowValue, nullptr);
  EXPECT_LT(heap->livePieces, pieces) << "the old bounds are freed, not forgotten";
}

TEST_F(GraphTest, AnAxisCopyTakesTheSettingsAndOwnsItsParts) {
  BgrAxis* values = graph->valuesAxis;
  values->majorDivisions = 4;
  // Set as texts so that the original has low and high value objects for the copy to duplicate.
  // bgrAxisSetRange would set the plain numbers only.
  bgrAxisSetRangeText("1", "9", values);
  values->title->setFromText("Sales");
  auto* copy = shObjectNew<BgrAxis>(heap, graph->ownerTag, *values, static_cast<BgrPart*>(graph), graph);
  EXPECT_EQ(copy->role, BGR_AXIS_VALUES);
  EXPECT_EQ(copy->majorDivisions, 4);
  EXPECT_EQ(copy->maximum, 9.0);
  ASSERT_NE(copy->lowValue, nullptr);
  // The copy must hold its own objects, since it is deleted below while the original goes on being
  // used.
  EXPECT_NE(copy->lowValue, values->lowValue);
  EXPECT_NE(copy->labelPart, values->labelPart);
  const char* title = nullptr;
  copy->title->getText(&title);
  EXPECT_STREQ(title, "Sales");
  copy->shObjectDelete(SH_DELETE_FREE);

  bgrSetAxisLabelFontHeight(21, values);
  EXPECT_EQ(values->labelPart->logFont.lfHeight, 21);
  bgrScaleAxisLabelFont(1.5, values);
  // 21 times 1.5 is 31.5, which is expected to come out as 32.
  EXPECT_EQ(values->labelPart->logFont.lfHeight, 32);
  values->labelPart->autoSize = 0;
  bgrScaleAxisLabelFont(2, values);
  // With autoSize off the scaling is ignored, so the height stays 32 and does not become 64.
  EXPECT_EQ(values->labelPart->logFont.lfHeight, 32);
}

// A span with two or more integer digits gets no decimals, and each digit fewer adds one zero. A
// span of 5 has one digit and gets ".00", 0.5 counts as 0 digits and gets ".000", and 0.05 counts
// as -1 and gets ".0000".
TEST_F(GraphTest, TheLabelNumberFormatGrowsDecimalsForNarrowSpans) {
  BgrAxis* values = graph->valuesAxis;
  struct Case {
    double low, high;
    const char* format;
  } cases[] = {{0, 100, "#,##0"}, {0, 10, "#,##0"}, {0, 5, "#,##0.00"}, {0, 0.5, "#,##0.000"},
               {0, 0.05, "#,##0.0000"}};
  char buffer[64];
  for (const Case& c : cases) {
    values->minimum = c.low;
    values->maximum = c.high;
    EXPECT_STREQ(bgrAxisNumberFormat(buffer, values), c.format) << c.high;
  }
  // A format that differs from the default text is returned as it is, without regard to the span,
  // which is still 0.05 here.
  bgrSetDisplayFormat("0.0%", 0, 1, values->labelPart);
  EXPECT_STREQ(bgrAxisNumberFormat(buffer, values), "0.0%") << "a format of the axis' own";

  EXPECT_EQ(bgrAxisParseRoundTo("2.5", values), 0);
  EXPECT_EQ(values->roundTo, 2.5);
  // Trailing characters make the parse fail, and roundTo is written only after a successful parse,
  // so 2.5 remains.
  EXPECT_LT(bgrAxisParseRoundTo("2.5x", values), 0);
  EXPECT_EQ(values->roundTo, 2.5);
}

}  // namespace
