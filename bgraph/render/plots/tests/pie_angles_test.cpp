// The pie's wedge angles and its radius fitted to the exploded wedges.
#include <gtest/gtest.h>

#include <cmath>

#include "bgraph/render/plots/pie_plots.h"
#include "bgraph/render/plots/tests/plot_fixture.h"

namespace {

using PieAngles = PlotTest;

// Copies out each slice the walk yields until bgrPieNextSlice returns zero; the one slice variable
// is refilled on every step, so push_back has to take a copy.
std::vector<BgrPieSlice> slicesOf(const BgrSeries* series) {
  std::vector<BgrPieSlice> slices;
  BgrPieWalk walk = bgrPieBeginWalk(series);
  BgrPieSlice slice;
  while (bgrPieNextSlice(&walk, &slice)) slices.push_back(slice);
  return slices;
}

TEST_F(PieAngles, WedgesTurnClockwiseFromTheTop) {
  const std::vector<BgrPieSlice> slices = slicesOf(series("A", {1, 1, 2}));
  ASSERT_EQ(slices.size(), 3u);
  // The total is 4, so the points take 1/4, 1/4 and 1/2 of 6.283184. The angles are built on pi
  // cut to 3.141592; with a full-precision pi they would miss the 1e-9 tolerance.
  const double expected[3][2] = {{1.570796, 3.141592}, {3.141592, 4.712388}, {4.712388, 7.853980}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(slices[i].point, i + 1);
    EXPECT_NEAR(slices[i].start, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(slices[i].end, expected[i][1], 1e-9) << i;
    EXPECT_NEAR(slices[i].mid, (expected[i][0] + expected[i][1]) / 2, 1e-9) << i;
  }
}

TEST_F(PieAngles, NullAndNonPositivePointsTakeNoAngle) {
  const std::vector<BgrPieSlice> slices = slicesOf(series("A", {2, std::nullopt, -1, 0, 2}));
  ASSERT_EQ(slices.size(), 2u);
  EXPECT_EQ(slices[0].point, 1);
  EXPECT_EQ(slices[1].point, 5);
  // The total is 2 - 1 + 2 = 3, so each 2 takes 2/3 of a turn. The -1 lowers the total but does
  // not move the running angle, and skipped points still count in the numbering, hence point 5.
  EXPECT_NEAR(slices[1].start, BGR_PIE_START_ANGLE + 2 / 3.0 * BGR_PIE_FULL_TURN, 1e-9) << "the total counts -1";
  EXPECT_TRUE(slicesOf(series("B", {-2, 1})).empty()) << "a total below 0 makes no wedge";
}

TEST_F(PieAngles, RadiusShrinksForTheLargestExplosion) {
  BgrSeries* a = series("A", {1, 1});
  double radius = 0;
  ASSERT_EQ(bgrPieRadius(100, &radius, graph), 0);
  EXPECT_EQ(radius, 100) << "nothing exploded";
  bgrPointSetExplode(100, bgrSeriesPointAt(2, a));
  bgrPieRadius(100, &radius, graph);
  EXPECT_EQ(radius, 50) << "explode 100 halves the radius";
  // Point 2 is still exploded here; a maximum of 0 yields 1, not 0.
  bgrPieRadius(0, &radius, graph);
  EXPECT_EQ(radius, 1.0);
}

TEST_F(PieAngles, OuterRingsExplodeFurther) {
  BgrSeries* inner = series("A", {1, 1});
  series("B", {1, 1});
  bgrPointSetExplode(50, bgrSeriesPointAt(1, inner));
  double radius = 0;
  bgrPieRadius(100, &radius, graph);
  // Ring 1 has radius 70.71 and explode 50 moves it out by half of that, m = 35.36, which gives
  // 10000 / 135.36 = 73.88.
  const double m = std::sqrt(100.0 * 100.0 / 2) * 0.5;
  EXPECT_NEAR(radius, 100 * 100 / (100 + m), 1e-9) << "ring 1 of 2 has radius sqrt(R * R / 2)";
}

}  // namespace
