// Value positions: numbers on linear and logarithmic axes in both
// directions, the origin, dates measured in months with the leap-year
// February, values outside a date axis, logarithmic minor ticks and tick
// extents by style.
#include "bgraph/model/scale/value_positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/values/date_steps.h"

namespace {

// The tests place values between two pixel ends and compare the result with positions worked out
// by hand. The numbers and dates helpers write bounds straight into the values and category axis,
// so no autoscaling interferes. The pixel functions return whole pixels, while the point functions
// write a double through a pointer, and the first two tests check that both agree. The ends may
// come in either order, which reverses the axis.
class ValuePositions : public ScaleTest {
 protected:
  BgrAxis* numbers(double minimum, double maximum, int16_t scaleType = 0) {
    BgrAxis* axis = graph->valuesAxis;
    axis->minimum = minimum;
    axis->maximum = maximum;
    axis->scaleType = scaleType;
    return axis;
  }
  // A date axis from lowValue to highValue stepped in `unit`.
  BgrAxis* dates(BgrValue* low, BgrValue* high, int16_t unit) {
    BgrAxis* axis = graph->categoryAxis;
    // The old bounds are overwritten without being freed, so a test that calls this twice must
    // delete them in between.
    axis->lowValue = low->clone();
    axis->highValue = high->clone();
    axis->stepUnit = unit;
    return axis;
  }
};

TEST_F(ValuePositions, NumbersLieBetweenThePixelEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values outside the bounds land on the nearer end. Halves round away from p0: 50 of 100 over 7
  // pixels is 3.5, giving 4 from 0 upward but 3 from 7 downward. An empty range, a NaN and a span
  // too large for a double all give p0, as do zero and negative numbers on a logarithmic axis.
  struct Case {
    double minimum, maximum;
    int16_t scaleType;
    int32_t p0, p1;
    double number;
    int32_t pixel;
  } cases[] = {
      {0, 100, 0, 0, 200, 25, 50},     {0, 100, 0, 0, 200, 101, 200},  {0, 100, 0, 0, 200, -5, 0},
      {0, 100, 0, 300, 100, 25, 250},  {0, 100, 0, 0, 7, 50, 4},       {0, 100, 0, 7, 0, 50, 3},
      {1, 1000, 1, 0, 300, 10, 100},   {1, 1000, 1, 0, 300, 0, 0},     {1, 1000, 1, 0, 300, -3, 0},
      {5, 5, 0, 10, 300, 5, 10},       {0, 100, 0, 10, 300, nan, 10},  {-1e308, 1e308, 0, 0, 200, 0, 0},
      {10, 1000, 1, 40, 300, -1, 40},  // a logarithmic axis without origin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " type " << c.scaleType << " at "
                                    << c.number);
    BgrAxis* axis = numbers(c.minimum, c.maximum, c.scaleType);
    EXPECT_EQ(bgrNumberToPixel(axis, c.p0, c.p1, c.number), c.pixel);
    double point = -1;
    // The unrounded point may differ from the pixel by up to half a pixel, as 3.5 does from 4.
    EXPECT_NEAR(*bgrNumberToPoint(c.p0, c.p1, c.number, &point, axis), c.pixel, 0.5);
  }
}

TEST_F(ValuePositions, TheOriginIsZeroOrOneWhenTheAxisReachesIt) {
  double point = 0;
  // Zero lies 50 above the minimum of a 200-unit range drawn over 200 pixels.
  EXPECT_EQ(bgrAxisOriginPixel(0, 200, numbers(-50, 150)), 50);
  EXPECT_EQ(bgrAxisOriginPoint(0, 200, &point, numbers(-50, 150)), 0);
  EXPECT_DOUBLE_EQ(point, 50);
  // With a minimum of 10 the axis never reaches zero, and -1 reports that instead of a pixel.
  EXPECT_EQ(bgrAxisOriginPixel(0, 200, numbers(10, 150)), -1);
  EXPECT_EQ(bgrAxisOriginPoint(0, 200, &point, numbers(-150, -10)), -1);
  EXPECT_EQ(bgrAxisOriginPixel(0, 300, numbers(1, 1000, 1)), 0);
}

TEST_F(ValuePositions, DatesAreMeasuredInTheStepUnit) {
  // February 16 is one whole month plus 15 days of February. With 1000 pixels a month that is 1536
  // in 2001, with 28 days, and 1517 in 2004, with 29.
  struct Case {
    int year;
    int32_t pixel;
  } cases[] = {
      {2001, static_cast<int32_t>((1 + 15.0 / 28) / 12 * 12000 + 0.5)},
      {2004, static_cast<int32_t>((1 + 15.0 / 29) / 12 * 12000 + 0.5)},
  };
  for (const Case& c : cases) {
    BgrAxis* axis = dates(when(c.year, 1, 1), when(c.year + 1, 1, 1), BGR_UNIT_MONTHS);
    EXPECT_EQ(bgrValueToPixel(axis, 0, 12000, when(c.year, 2, 16)), c.pixel) << c.year;
    bgrDeleteObject(axis->lowValue);
    bgrDeleteObject(axis->highValue);
    // Cleared so that the deleted values are not left on the axis when the next round or the
    // teardown comes.
    axis->lowValue = axis->highValue = nullptr;
  }

  BgrAxis* axis = dates(when(0, 0, 0, 6), when(0, 0, 0, 18), BGR_UNIT_HOURS);
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, when(0, 0, 0, 3)), 100) << "below lowValue";
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, when(0, 0, 0, 20)), 400) << "above highValue";
  // Three of the twelve hours have passed, a quarter of 300 pixels: 100 + 75, or 400 - 75 when the
  // ends are swapped.
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, when(0, 0, 0, 9)), 175);
  EXPECT_EQ(bgrValueToPixel(axis, 400, 100, when(0, 0, 0, 9)), 325);
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, nullptr), 100);
  axis->stepUnit = 9;
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, when(0, 0, 0, 9)), 100) << "another unit";
  bgrDeleteObject(axis->highValue);
  axis->highValue = when(0, 0, 0, 6)->clone();
  axis->stepUnit = BGR_UNIT_SECONDS;
  // Low and high are equal, so there is no length to divide by and the first pixel is given.
  EXPECT_EQ(bgrValueToPixel(axis, 100, 400, when(0, 0, 0, 6)), 100) << "an empty span";
}

TEST_F(ValuePositions, MinorTicksAndTickMarks) {
  BgrAxis* axis = numbers(1, 100, 1);
  struct Case {
    int32_t a, b, m, pixel;
  } minors[] = {{0, 100, 2, 30}, {0, 100, 3, 48}, {0, 100, 9, 95}, {100, 0, 2, 70}, {0, 100, 1, 0}, {0, 100, 10, 100}};
  // Minor tick m lies at the logarithm of m within its decade: log10(2) * 100 rounds to 30 and
  // log10(3) * 100 to 48. With the ends swapped, tick 2 is at 100 - 30 = 70.
  for (const Case& c : minors) EXPECT_EQ(bgrLogMinorTickPos(c.a, c.b, c.m, axis), c.pixel) << c.a << " m " << c.m;

  axis->majorTickLength = 4;
  axis->minorTickLength = 2;
  // Styles 1 and 2 lie on opposite sides of the line and swap sides with the direction; style 3
  // covers both. Other styles give an empty span at the position. Start is never above end,
  // whatever the direction.
  struct Span {
    int16_t style, direction;
    int32_t start, end;
  } spans[] = {{1, 1, 46, 50}, {1, -1, 50, 54}, {2, 1, 50, 54}, {2, -1, 46, 50},
               {3, 1, 46, 54}, {3, -1, 46, 54}, {0, 1, 50, 50}, {7, -1, 50, 50}};
  for (const Span& s : spans) {
    axis->majorTick = s.style;
    int32_t start = 0, end = 0;
    EXPECT_EQ(bgrMajorTickSpan(50, s.direction, &start, &end, axis), 0);
    EXPECT_EQ(start, s.start) << "style " << s.style << " direction " << s.direction;
    EXPECT_EQ(end, s.end) << "style " << s.style << " direction " << s.direction;
  }
  axis->minorTick = 3;
  int32_t start = 0, end = 0;
  // The minor tick uses its own style and length: 2 pixels on each side of 50.
  bgrMinorTickSpan(50, 1, &start, &end, axis);
  EXPECT_EQ(start, 48);
  EXPECT_EQ(end, 52);
}

}  // namespace
