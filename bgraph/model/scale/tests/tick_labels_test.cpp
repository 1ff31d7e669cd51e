// The tick-label walk through a fake label source: number, logarithmic,
// date, series and category walks, the extent pass that measures each label
// once, the refusals, the tick cap, and a table of ordinary data that must
// scale and walk to an end.
#include "bgraph/model/scale/tick_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/tests/fake_labels.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/date_steps.h"
#include "bgraph/values/string_value.h"
#include "platform/gdi/gdi.h"

namespace {

// Each test sets up an axis, walks it through the installed FakeLabels, and compares the texts the
// source recorded with the expected ticks. The walk functions hand over a new label text at each
// step without freeing the one before, so step and release do the freeing that a drawing would do.
// Number axes are set by hand through fixedValues; date and list axes get their bounds from the
// autoscaling or from cloned values.
class TickLabels : public ScaleTest {
 protected:
  void SetUp() override {
    ScaleTest::SetUp();
    bgrSetLabelSource(&labels);
  }
  void TearDown() override {
    // The source is a member of the fixture, so it is uninstalled before the fixture goes away;
    // the installed pointer is global and would outlive it.
    bgrSetLabelSource(nullptr);
    ScaleTest::TearDown();
  }

  // Every label of an ascending walk, stopping at `limit` labels.
  std::vector<std::string> walkUp(BgrAxis* axis, int32_t limit = BGR_TICK_CAP + 10) {
    // Only the ticks are cleared; a test that checks contexts over several walks clears those
    // itself.
    labels.ticks.clear();
    // The default limit lies above the cap, so a walk that ignores the cap ends with a wrong count
    // instead of running on.
    for (int16_t result = bgrAxisFirstLabel(axis);
         result == 0 && static_cast<int32_t>(labels.ticks.size()) < limit;)
      result = step(bgrAxisNextLabel, axis);
    release(axis);
    return labels.ticks;
  }

  // Takes one step, then frees the text shown before it, as the drawing
  // frees the texts it was handed.
  static int16_t step(int16_t (*next)(BgrAxis*), BgrAxis* axis) {
    BgrValue* shown = axis->labelText;
    const int16_t result = next(axis);
    bgrDeleteObject(shown);
    // A refused step leaves the axis pointing at the text just freed, so the pointer is cleared to
    // avoid a second delete in release.
    if (axis->labelText == shown) axis->labelText = nullptr;
    return result;
  }

  static void release(BgrAxis* axis) {
    bgrDeleteObject(axis->labelText);
    axis->labelText = nullptr;
  }

  // The scale type is left alone, so a logarithmic setting made by a test stays in force for later
  // calls.
  BgrAxis* fixedValues(double minimum, double maximum, double step) {
    BgrAxis* axis = graph->valuesAxis;
    axis->autoscale = 0;
    axis->minimum = minimum;
    axis->maximum = maximum;
    axis->majorStep = step;
    return axis;
  }

  using Ticks = std::vector<std::string>;
  FakeLabels labels;
};

TEST_F(TickLabels, NumberAxesWalkUpFromTheOriginThenDown) {
  BgrAxis* axis = fixedValues(-50, 100, 50);
  // The range spans zero, so the walk starts at 0 and 150 would pass the maximum; -50 is reached
  // only by walking down.
  EXPECT_EQ(walkUp(axis), (Ticks{"0", "50", "100"}));
  EXPECT_EQ(axis->labelIndex, 3);

  ASSERT_EQ(bgrAxisFirstLabel(axis), 0);
  ASSERT_EQ(step(bgrAxisPrevLabel, axis), 0);
  EXPECT_EQ(labels.ticks.back(), "-50");
  // The next tick down would be -100. The refusal also makes step clear the label text, which the
  // -2 below relies on.
  EXPECT_EQ(step(bgrAxisPrevLabel, axis), -1) << "below the minimum";
  release(axis);
  EXPECT_EQ(bgrAxisPrevLabel(axis), -2) << "no label text";

  EXPECT_EQ(walkUp(fixedValues(10, 90, 20)), (Ticks{"10", "30", "50", "70", "90"}));
  // An upward walk from the maximum has nowhere to go: -10 + 20 is above -10.
  EXPECT_EQ(walkUp(fixedValues(-90, -10, 20)), (Ticks{"-10"})) << "starts at the maximum";
  axis = fixedValues(1, 10000, 1);
  axis->scaleType = 1;
  // A logarithmic step of 1 is added to the exponent, so each tick is ten times the one before.
  EXPECT_EQ(walkUp(axis), (Ticks{"1", "10", "100", "1000", "10000"}));
}

TEST_F(TickLabels, WalksThatCannotStartSayWhy) {
  struct Case {
    const char* what;
    double minimum, maximum, step;
    bool available;
    int16_t result;
  } cases[] = {
      {"zero step", 0, 100, 0, true, -1},
      {"negative step", 0, 100, -5, true, -1},
      {"empty range", 5, 5, 1, true, -1},
      {"NaN step", 0, 100, std::nan(""), true, -1},
      {"no label report", 0, 100, 10, false, -2},
  };
  for (const Case& c : cases) {
    labels.available = c.available;
    // The range and step are checked before the source is asked, so only the last case, with valid
    // numbers, reaches -2.
    EXPECT_EQ(bgrAxisFirstLabel(fixedValues(c.minimum, c.maximum, c.step)), c.result) << c.what;
  }
  labels.available = true;
  labels.failText = true;
  // The refusal comes from evaluate, after the tick value is made, and leaves no label text to
  // release.
  EXPECT_EQ(bgrAxisFirstLabel(fixedValues(0, 100, 10)), -1) << "no text";
  labels.failText = false;

  EXPECT_EQ(bgrAxisFirstLabel(graph->categoryAxis), -1) << "no categories";
  // The missing label text is noticed before the kind of axis, so this gives -2 and not the -4 of
  // a category axis that is being walked.
  EXPECT_EQ(bgrAxisPrevLabel(graph->categoryAxis), -2);
  ASSERT_EQ(bgrAxisFirstLabel(fixedValues(0, 100, 10)), 0);
  // The source is asked again at every step, so it can drop out in the middle of a walk. The
  // current text survives the refusal and still has to be released.
  labels.available = false;
  EXPECT_EQ(bgrAxisNextLabel(graph->valuesAxis), -2);
  EXPECT_EQ(bgrAxisPrevLabel(graph->valuesAxis), -5);
  labels.available = true;
  release(graph->valuesAxis);
}

TEST_F(TickLabels, DiscreteAxesWalkTheirListsWithTheirContexts) {
  bgrAddSeries("Alpha", 0, graph);
  bgrAddSeries("Beta", 0, graph);
  for (const char* category : {"Q1", "Q2", "Q3"}) bgrCategoryAddText(graph->categories, category, 0, 1);
  graph->is3D = 1;
  // A list walk starts from a copy of the axis' lowValue, so both axes must be scaled first. The
  // numbers passed in never show up as labels.
  bgrAutoscaleNumber(number(1), number(2), graph->seriesAxis);
  bgrAutoscaleNumber(number(1), number(2), graph->categoryAxis);

  EXPECT_EQ(walkUp(graph->seriesAxis), (Ticks{"Alpha", "Beta"}));
  // No context is set for a third series: the walk finds the end of the list before it touches the
  // source.
  EXPECT_EQ(labels.contexts, (Ticks{"series 1", "series 2"}));
  labels.contexts.clear();
  EXPECT_EQ(walkUp(graph->categoryAxis), (Ticks{"Q1", "Q2", "Q3"}));
  EXPECT_EQ(labels.contexts, (Ticks{"category 1", "category 2", "category 3"}));
  ASSERT_EQ(bgrAxisFirstLabel(graph->categoryAxis), 0);
  // List axes walk upward only, and each kind has its own refusal code.
  EXPECT_EQ(bgrAxisPrevLabel(graph->categoryAxis), -4);
  release(graph->categoryAxis);
  ASSERT_EQ(bgrAxisFirstLabel(graph->seriesAxis), 0);
  EXPECT_EQ(bgrAxisPrevLabel(graph->seriesAxis), -3);
  release(graph->seriesAxis);
}

TEST_F(TickLabels, DateAxesStepByTheirUnit) {
  // On a scatter graph the category axis is continuous, so its data type decides how it is walked.
  bgrSetGraphType(BGR_TYPE_SCATTER, 0, graph);
  BgrAxis* axis = graph->categoryAxis;
  axis->dataType = BGR_TYPE_DATE;
  axis->roundTo = 2;
  axis->roundToUnit = BGR_UNIT_MONTHS;
  ASSERT_EQ(bgrAutoscaleNumber(when(2001, 1, 1), when(2001, 8, 15), axis), 0);
  // The bound is rounded up to September 1 to cover August 15. The 255 is how the fake source
  // prints the hour of a date without a time.
  EXPECT_EQ(walkUp(axis), (Ticks{"2001-1-1 255:00", "2001-3-1 255:00", "2001-5-1 255:00", "2001-7-1 255:00",
                                 "2001-9-1 255:00"}));
  axis->stepUnit = 8;
  // The first label needs no step, so it appears even though the calendar refuses the first move.
  EXPECT_EQ(walkUp(axis).size(), 1u) << "another unit ends the walk";
  axis->stepUnit = BGR_UNIT_DAYS;
  axis->majorStep = 0.4;
  // The step is rounded to whole units: 0.4 + 0.5 truncates to 0, and a step of 0 would repeat the
  // same date.
  EXPECT_EQ(walkUp(axis).size(), 1u) << "a step under one unit ends the walk";
}

TEST_F(TickLabels, EveryContinuousWalkStopsAtTheCap) {
  // A step of 1 from 0 to a billion, a step lost in the precision of 1e20,
  // and a microsecond step over two days.
  EXPECT_EQ(walkUp(fixedValues(0, 1e9, 1)).size(), static_cast<size_t>(BGR_TICK_CAP));
  // Near 1e20 adding 1 gives the same double, so the walk ends after its first label.
  EXPECT_EQ(walkUp(fixedValues(1e20, 2e20, 1)).size(), 1u);
  BgrAxis* axis = fixedValues(-1e9, 1e9, 1);
  ASSERT_EQ(bgrAxisFirstLabel(axis), 0);
  // The loop has its own bound, twice the cap, so an uncapped walk down fails the count instead of
  // hanging.
  int32_t down = 0;
  while (step(bgrAxisPrevLabel, axis) == 0 && down < 2 * BGR_TICK_CAP) ++down;
  release(axis);
  EXPECT_EQ(down, BGR_TICK_CAP - 1) << "the first label counts";

  bgrSetGraphType(BGR_TYPE_SCATTER, 0, graph);
  axis = graph->categoryAxis;
  axis->dataType = BGR_TYPE_DATETIME;
  axis->autoscale = 0;
  // Clones, because the fixture deletes the values it made at teardown and the axis must hold its
  // own.
  axis->lowValue = when(2001, 1, 1, 0)->clone();
  axis->highValue = when(2001, 1, 3, 0)->clone();
  axis->stepUnit = BGR_UNIT_MICROSECONDS;
  axis->majorStep = 1;
  EXPECT_EQ(walkUp(axis).size(), static_cast<size_t>(BGR_TICK_CAP));
}

TEST_F(TickLabels, OrdinaryDataScalesAndWalksToAnEnd) {
  // The ticks column counts only the upward walk. From -1e20 to 1e20 the labels below 0 are
  // therefore left out, and data that is all -3 gives a single label because the walk starts at
  // the top of the range.
  struct Case {
    const char* what;
    int16_t type;
    BgrValue *low, *high;
    double roundTo;
    int16_t roundToUnit;
    size_t ticks;
  } cases[] = {
      {"round-to 0.5 on dates", BGR_TYPE_DATE, when(2001, 1, 1), when(2001, 1, 10), 0.5, BGR_UNIT_DAYS, 10},
      {"two midnights two days apart", BGR_TYPE_DATETIME, when(2001, 1, 1, 0), when(2001, 1, 3, 0), 0, 0, 13},
      {"a 200-hour round-to on times", BGR_TYPE_TIME, when(0, 0, 0, 1), when(0, 0, 0, 20), 200, BGR_UNIT_HOURS, 1},
      {"one date-time", BGR_TYPE_DATETIME, when(2001, 1, 1, 6), when(2001, 1, 1, 6), 0, 0, 7},
      {"bounds of 1e20", BGR_TYPE_NUMBER, number(-1e20), number(1e20), 0, 0, 3},
      {"1e20 with round-to 1", BGR_TYPE_NUMBER, number(0), number(1e20), 1, 0, 3},
      {"a single value", BGR_TYPE_NUMBER, number(7), number(7), 0, 0, 8},
      {"all equal", BGR_TYPE_NUMBER, number(-3), number(-3), 0, 0, 1},
      {"all null", BGR_TYPE_NUMBER, nullptr, nullptr, 0, 0, 3},
  };
  bgrSetGraphType(BGR_TYPE_SCATTER, 0, graph);
  BgrAxis* axis = graph->categoryAxis;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    axis->dataType = c.type;
    axis->roundTo = c.roundTo;
    axis->roundToUnit = c.roundToUnit;
    ASSERT_EQ(bgrAutoscaleNumber(c.low, c.high, axis), 0);
    EXPECT_EQ(walkUp(axis).size(), c.ticks);
  }
  axis->dataType = BGR_TYPE_NUMBER;
  // NaN is the one input here that the scaling itself must turn down, before any walk starts.
  EXPECT_EQ(bgrAutoscaleNumber(number(std::nan("")), number(3), axis), BGR_SCALE_REFUSED);
}

TEST_F(TickLabels, ExtentsMeasureEveryLabelOnce) {
  BgrAxis* axis = fixedValues(-50, 100, 50);
  // The face, height and angle are fixed so that the measured sizes below are known numbers.
  strcpy(axis->labelPart->logFont.lfFaceName, TEST_FONT_FACE);
  axis->labelPart->logFont.lfHeight = 10;
  axis->labelPart->logFont.lfEscapement = 0;
  axis->labelPart->logFont.lfOrientation = 0;
  HDC dc = CreateCompatibleDC(0);
  graph->drawContext->reference = dc;
  int32_t width = 0, height = 0;
  EXPECT_EQ(bgrAxisLabelsExtent(graph->drawContext, &width, &height, axis), 0);
  // After 100 the walk starts again at 0 to go down. That second 0 is evaluated, so it is
  // recorded, but only -50 is measured after it.
  EXPECT_EQ(labels.ticks, (Ticks{"0", "50", "100", "0", "-50"})) << "the restarted origin is not measured";
  EXPECT_EQ(width, 15) << "\"100\" in the test face";
  EXPECT_EQ(height, 10);
  EXPECT_EQ(axis->labelText, nullptr);

  axis->primaryLine = BGR_LINE_NONE;
  // An axis without a line has no labels; the sizes left from the call above must be reset to 0.
  EXPECT_EQ(bgrAxisLabelsExtent(graph->drawContext, &width, &height, axis), 1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  // The title is measured even with the axis line off.
  EXPECT_EQ(bgrAxisTitleExtent(graph->drawContext, &width, &height, axis), 0);
  EXPECT_GT(width, 0);
  labels.available = false;
  EXPECT_EQ(bgrAxisTitleExtent(graph->drawContext, &width, &height, axis), -1);
  // The context must not keep the handle once the device context is deleted.
  graph->drawContext->reference = 0;
  DeleteDC(dc);
}

}  // namespace
