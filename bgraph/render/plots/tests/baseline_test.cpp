// The baselines bars and areas grow from.
#include <gtest/gtest.h>

#include "bgraph/render/plots/plot_common.h"
#include "bgraph/render/plots/tests/plot_fixture.h"

namespace {

using Baseline = PlotTest;

TEST_F(Baseline, BarsGrowFromZeroOrTheNearerEnd) {
  struct Case {
    double minimum, maximum;
    int32_t pixel;
    double areaValue;
  } cases[] = {
      {-10, 10, 140, 0},   // 0 in the middle of 240 .. 40
      {0, 10, 240, 0},     // 0 at the bottom
      {-20, -10, 40, -10}, // all negative: from the top
      {5, 15, 240, 5},     // all positive above 0: from the bottom
  };
  for (const Case& c : cases) {
    valuesRange(c.minimum, c.maximum);
    EXPECT_EQ(bgrBarBaselinePixel(graph->valuesAxis, 240, 40), c.pixel) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(bgrAreaBaselineValue(graph->valuesAxis), c.areaValue) << c.minimum << ".." << c.maximum;
  }
  valuesRange(-20, -10);
  EXPECT_EQ(bgrBarBaselinePixel(graph->valuesAxis, 50, 350), 350) << "bars hang from the right";
}

}  // namespace
