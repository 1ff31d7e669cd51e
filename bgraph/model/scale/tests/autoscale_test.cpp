// Axis autoscaling: the number table on linear and logarithmic scales, the
// calendar units and aligned bounds of date and time axes, discrete axes,
// and extents that are refused.
#include "bgraph/model/scale/autoscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/values/date_steps.h"

namespace {

// Runs the autoscaling on a graph's own axes and reads the result back from the axis fields:
// bounds, divisions, steps and calendar unit. Most number and date checks are tables of extents
// with the scale expected for them. The rows of a table reuse one axis, so whatever a row sets
// stays for the next unless it is set again, and several tests rely on this to check that a failed
// call leaves the earlier scale in place.
class Autoscale : public ScaleTest {
 protected:
  BgrAxis* values() { return graph->valuesAxis; }

  // A time-only, date-only or date-time axis on a scatter graph's category
  // axis.
  BgrAxis* dateAxis(int16_t type) {
    // The graph has to be a scatter graph, since on other types the category axis is discrete and
    // takes its first entry instead of a scale by data type.
    bgrSetGraphType(BGR_TYPE_SCATTER, 0, graph);
    BgrAxis* axis = graph->categoryAxis;
    axis->dataType = type;
    return axis;
  }
};

TEST_F(Autoscale, LinearAxesRoundTheirBoundsThroughZero) {
  // In each row the divisions are the span over the major step: -20 to 87 widens to -50 to 100,
  // and 150 / 50 is 3. A round-to of 25 lifts 87 to 100 in 4 steps. In the last row a step of
  // 0.001 would ask for 1e23 divisions, far above BGR_TICK_CAP, so the automatic step is expected.
  struct Case {
    double low, high, roundTo;
    double minimum, maximum;
    int divisions;
    double majorStep;
  } cases[] = {
      {0, 87, 0, 0, 90, 3, 30},
      {12, 87, 0, 0, 90, 3, 30},
      {-20, 87, 0, -50, 100, 3, 50},
      {-1, 1, 0, -1, 1, 4, 0.5},
      {5, 5, 0, 0, 5, 5, 1},
      {0, 0, 0, 0, 10, 2, 5},
      {0, 1000, 0, 0, 1000, 2, 500},
      {0, 3500, 0, 0, 3500, 7, 500},
      {0, 0.05, 0, 0, 1, 4, 0.25},
      {0, 0.0012, 0, 0, 0.01, 4, 0.0025},
      {0, 87, 25, 0, 100, 4, 25},
      {-87, -12, 0, -90, 0, 3, 30},
      {-1e20, 1e20, 0, -1e20, 1e20, 4, 5e19},
      {0, 1e20, 0.001, 0, 1e20, 2, 5e19},  // a round-to far too fine is not used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high << " round-to " << c.roundTo);
    BgrAxis* axis = values();
    // Written on every pass, because the 25 of one row would otherwise still be set for the next.
    axis->roundTo = c.roundTo;
    ASSERT_EQ(bgrAutoscaleNumber(number(c.low), number(c.high), axis), 0);
    EXPECT_DOUBLE_EQ(axis->minimum, c.minimum);
    EXPECT_DOUBLE_EQ(axis->maximum, c.maximum);
    EXPECT_EQ(axis->divisions, c.divisions);
    EXPECT_DOUBLE_EQ(axis->majorStep, c.majorStep);
  }
}

TEST_F(Autoscale, NullExtentsCountAsZeroAndFixedAxesKeepTheirBounds) {
  BgrAxis* axis = values();
  ASSERT_EQ(bgrAutoscaleNumber(nullptr, nullptr, axis), 0);
  EXPECT_EQ(axis->maximum, 10);
  EXPECT_EQ(axis->divisions, 2);

  // With 3 divisions given, 0 to 90 steps by 30, and 2 minor divisions halve that to 15.
  axis->majorDivisions = 3;
  axis->minorDivisions = 2;
  ASSERT_EQ(bgrAutoscaleNumber(number(0), number(87), axis), 0);
  EXPECT_EQ(axis->divisions, 3) << "given divisions skip the reduction";
  EXPECT_DOUBLE_EQ(axis->majorStep, 30);
  EXPECT_DOUBLE_EQ(axis->minorStep, 15);

  axis->minorDivisions = -3;
  ASSERT_EQ(bgrAutoscaleNumber(number(0), number(87), axis), 0);
  EXPECT_EQ(axis->minorStep, 0) << "a negative minor count never gives a negative step";

  // With autoscale off the data is not used for the bounds. The division count is left to the
  // code, so the step is checked against it: the span 90 - 10 over the divisions.
  axis->autoscale = 0;
  axis->majorDivisions = 0;
  axis->minimum = 10;
  axis->maximum = 90;
  ASSERT_EQ(bgrAutoscaleNumber(number(-500), number(500), axis), 0);
  EXPECT_EQ(axis->minimum, 10);
  EXPECT_EQ(axis->maximum, 90);
  EXPECT_DOUBLE_EQ(axis->majorStep, 80.0 / axis->divisions);
}

TEST_F(Autoscale, LogarithmicAxesStepByDecades) {
  // Bounds are stored as plain values, not logarithms: 2 to 1500 widens to 1 to 10000, exponents 0
  // to 4, hence 4 divisions. Extents of -5 and 0 have no logarithm and count as exponent 0, which
  // still gives a scale of 1 to 10. A round-to of 1 has logarithm 0 and cannot serve as a step.
  struct Case {
    double low, high, roundTo;
    double minimum, maximum;
    int divisions;
  } cases[] = {
      {2, 1500, 0, 1, 10000, 4},
      {0.5, 80, 0, 0.1, 100, 3},
      {-5, 0, 0, 1, 10, 4},
      {2, 1500, 0.5, 1, 10000, 4},  // a round-to under 1 has no positive logarithm
      {2, 1500, 1, 1, 10000, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high << " round-to " << c.roundTo);
    BgrAxis* axis = values();
    axis->scaleType = 1;
    axis->roundTo = c.roundTo;
    ASSERT_EQ(bgrAutoscaleNumber(number(c.low), number(c.high), axis), 0);
    EXPECT_NEAR(axis->minimum, c.minimum, 1e-9);
    EXPECT_NEAR(axis->maximum, c.maximum, 1e-9);
    EXPECT_EQ(axis->divisions, c.divisions);
    EXPECT_GT(axis->majorStep, 0);
  }
  // The axis still has scale type 1 from the table, so these are common logarithms.
  double v = 1000;
  bgrAxisScale(&v, values());
  EXPECT_DOUBLE_EQ(v, 3);
  v = -4;
  bgrAxisScale(&v, values());
  EXPECT_EQ(v, 0) << "nothing below the origin";
  v = 2;
  bgrAxisUnscale(&v, values());
  EXPECT_DOUBLE_EQ(v, 100);
  values()->scaleType = 7;
  bgrAxisUnscale(&v, values());
  EXPECT_EQ(v, 0);
}

TEST_F(Autoscale, ExtentsThatAreNotFiniteAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Covers not-a-number at either end and an infinity at either end. Spelling out the first pair
  // lets the element type of the list be deduced.
  for (auto [low, high] : {std::pair{0.0, nan}, {nan, 5.0}, {-inf, 5.0}, {0.0, inf}}) {
    BgrAxis* axis = values();
    axis->minimum = 0;
    axis->maximum = 100;
    EXPECT_EQ(bgrAutoscaleNumber(number(low), number(high), axis), BGR_SCALE_REFUSED);
    EXPECT_EQ(axis->maximum, 100) << "the previous scale stays";
  }
}

TEST_F(Autoscale, DateAxesChooseACalendarUnit) {
  // Steps keep the count small: 20 days by 2 and 40 years by 4 both make 10 divisions. The 48
  // hours of the last row by 4 make 12, the upper limit checked below.
  struct Case {
    int16_t type;
    BgrDateTimeValue *low, *high;
    int16_t unit;
    double step;
  } cases[] = {
      {BGR_TYPE_DATE, when(2001, 1, 1), when(2002, 2, 5), BGR_UNIT_YEARS, 1},
      {BGR_TYPE_DATE, when(2001, 1, 1), when(2001, 7, 20), BGR_UNIT_MONTHS, 1},
      {BGR_TYPE_DATE, when(2001, 1, 1), when(2001, 1, 21), BGR_UNIT_DAYS, 2},
      {BGR_TYPE_DATE, when(2001, 1, 1), when(2001, 1, 4), BGR_UNIT_DAYS, 1},
      {BGR_TYPE_DATE, when(1990, 1, 1), when(2030, 1, 1), BGR_UNIT_YEARS, 4},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 5), BGR_UNIT_HOURS, 1},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 10), BGR_UNIT_HOURS, 2},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 20), BGR_UNIT_HOURS, 4},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 0, 0, 30), BGR_UNIT_SECONDS, 5},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 0, 50), BGR_UNIT_MINUTES, 5},
      {BGR_TYPE_TIME, when(0, 0, 0, 0), when(0, 0, 0, 0, 0, 0, 300), BGR_UNIT_MICROSECONDS, 100},
      // Two midnights two days apart step in hours over the whole span.
      {BGR_TYPE_DATETIME, when(2001, 1, 1, 0), when(2001, 1, 3, 0), BGR_UNIT_HOURS, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " unit " << c.unit);
    BgrAxis* axis = dateAxis(c.type);
    ASSERT_EQ(bgrAutoscaleDate(c.low, c.high, axis), 0);
    EXPECT_EQ(axis->stepUnit, c.unit);
    EXPECT_EQ(axis->majorStep, c.step);
    EXPECT_GE(axis->divisions, 1);
    EXPECT_LE(axis->divisions, 12);
  }
}

TEST_F(Autoscale, DateBoundsAreAlignedToTheStep) {
  BgrAxis* axis = dateAxis(BGR_TYPE_DATE);
  ASSERT_EQ(bgrAutoscaleDate(when(2001, 3, 10), when(2002, 5, 5), axis), 0);
  // Payload months count from 0 and years from 1900, so the bounds run from 1 January 2001 to 1
  // January 2003, two steps of a year.
  EXPECT_EQ(payloadOf(axis->lowValue).month, 0);
  EXPECT_EQ(payloadOf(axis->lowValue).day, 1);
  EXPECT_EQ(payloadOf(axis->highValue).year, 103) << "1 January of the following year";
  EXPECT_EQ(axis->divisions, 2);

  ASSERT_EQ(bgrAutoscaleDate(when(2001, 1, 1), when(2001, 1, 1), axis), 0);
  EXPECT_EQ(payloadOf(axis->highValue).month, 6) << "equal dates widen by six months";

  axis = dateAxis(BGR_TYPE_TIME);
  ASSERT_EQ(bgrAutoscaleDate(when(0, 0, 0, 8), when(0, 0, 0, 9), axis), 0);
  EXPECT_EQ(payloadOf(axis->lowValue).hour, 0) << "a time axis starts at midnight";
  ASSERT_EQ(bgrAutoscaleDate(when(0, 0, 0, 0), when(0, 0, 0, 0), axis), 0);
  EXPECT_EQ(payloadOf(axis->highValue).hour, 10) << "equal times widen by ten hours";

  // The high bound moves up to the next quarter hour, 2:07:30 to 2:15, and the fields below the
  // minute must be cleared.
  axis->roundTo = 15;
  axis->roundToUnit = BGR_UNIT_MINUTES;
  ASSERT_EQ(bgrAutoscaleDate(when(0, 0, 0, 1), when(0, 0, 0, 2, 7, 30, 9), axis), 0);
  EXPECT_EQ(axis->stepUnit, BGR_UNIT_MINUTES);
  EXPECT_EQ(axis->majorStep, 15);
  const DateTimeValue high = payloadOf(axis->highValue);
  EXPECT_EQ(high.hour, 2);
  EXPECT_EQ(high.minute, 15);
  EXPECT_EQ(high.second, 0);
  EXPECT_EQ(high.microseconds, 0u);

  EXPECT_EQ(bgrAutoscaleDate(nullptr, when(0, 0, 0, 2), axis), 1) << "no data, the previous scale stays";
  EXPECT_EQ(payloadOf(axis->highValue).minute, 15);
  // Both extents are present here, so the refusal comes from their not being dates.
  EXPECT_EQ(bgrAutoscaleDate(number(1), number(2), axis), BGR_SCALE_REFUSED);
}

TEST_F(Autoscale, DiscreteAxesRememberTheirFirstEntry) {
  BgrAxis* series = graph->seriesAxis;
  // The call goes in through the number entry point, which passes a discrete axis on. The numbers
  // merely have to be non-null; the entry comes from the graph.
  EXPECT_EQ(bgrAutoscaleNumber(number(1), number(2), series), -2) << "no series";
  bgrAddSeries("North", 0, graph);
  bgrAddSeries("South", 0, graph);
  ASSERT_EQ(bgrAutoscaleNumber(number(1), number(2), series), 0);
  const char* text = nullptr;
  ASSERT_EQ(series->lowValue->getText(&text), 0);
  EXPECT_STREQ(text, "North");
  // The stored entry shows through the axis' label part, so it follows the axis' format.
  EXPECT_EQ(series->lowValue->format, series->labelPart);

  BgrAxis* categories = graph->categoryAxis;
  EXPECT_EQ(bgrAutoscaleAxis(number(1), number(2), categories), -4) << "no category 1";
  // The category list is still empty, so getting 1 rather than -4 shows that null extents are
  // tested before the entry is looked up.
  EXPECT_EQ(bgrAutoscaleAxis(nullptr, number(2), categories), 1);
  bgrCategoryAddText(graph->categories, "Q1", 0, 1);
  ASSERT_EQ(bgrAutoscaleAxis(number(1), number(2), categories), 0);
  ASSERT_EQ(categories->lowValue->getText(&text), 0);
  EXPECT_STREQ(text, "Q1");

  values()->dataType = 9;
  EXPECT_EQ(bgrAutoscaleAxis(number(1), number(2), values()), -1);
}

}  // namespace
