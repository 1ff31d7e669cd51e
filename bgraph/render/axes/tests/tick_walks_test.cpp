// The minor tick positions between major ticks, linear and common-log, and
// the label walks of discrete and continuous axes.
#include "bgraph/render/axes/tick_walks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/model/scale/autoscale.h"
#include "bgraph/render/axes/tests/axes_fixture.h"

namespace {

using Positions = std::vector<int32_t>;

// Records each tick as "p:index:text" and lets the text go.
class Recorder : public BgrTickVisitor {
 public:
  void tick(int32_t p, int32_t index, BgrOwnedValue text) override {
    // A missing text is recorded as "-". The characters are copied into the entry while `text`
    // still lives, since it is deleted when the call returns.
    const char* shown = nullptr;
    if (text) text->getText(&shown);
    ticks.push_back(std::to_string(p) + ":" + std::to_string(index) + ":" + (shown ? shown : "-"));
  }
  std::vector<std::string> ticks;
};

using Ticks = std::vector<std::string>;

class TickWalks : public AxesTest {
 protected:
  Positions minor(int32_t major, double step, int32_t limit, BgrMinorRun run) {
    // The stale entry shows up in any result whose run did not clear the vector first, even one
    // without minor divisions.
    Positions out{99999};
    bgrMinorPositions(major, step, limit, run, graph->valuesAxis, &out);
    return out;
  }
};

TEST_F(TickWalks, MinorTicksDivideTheStepUpToTheLimit) {
  BgrAxis* axis = graph->valuesAxis;
  axis->minorDivisions = 2;
  EXPECT_EQ(minor(100, 40, 340, BgrMinorRun::kTicksRightward), (Positions{120})) << "one tick halfway";
  // The second division ends at 160, where the next major tick stands, so only 180 is a minor
  // mark.
  EXPECT_EQ(minor(200, 40, 40, BgrMinorRun::kUpward), (Positions{180}));
  axis->minorDivisions = 4;
  EXPECT_EQ(minor(100, 40, 125, BgrMinorRun::kTicksRightward), (Positions{110, 120}))
      << "the division starting beyond the limit ends the run";
  EXPECT_EQ(minor(100, 40, 125, BgrMinorRun::kGridRightward), (Positions{110, 120}));
  // Divisions are 10 pixels long: 70 and 60 are kept, and 50 lies above the limit of 55, which
  // ends the run.
  EXPECT_EQ(minor(80, 40, 55, BgrMinorRun::kUpward), (Positions{70, 60})) << "a division ending above the limit";
  axis->minorDivisions = 0;
  EXPECT_EQ(minor(100, 40, 340, BgrMinorRun::kTicksRightward), Positions{});
}

TEST_F(TickWalks, CommonLogMinorTicksMarkTwoToNineInEveryDecade) {
  BgrAxis* axis = graph->valuesAxis;
  axis->scaleType = 1;
  axis->minorDivisions = 1;
  // One decade covers 100 to 160, so multiplier m lands at 100 + 60 * log10(m): 2 gives 118 and 5
  // gives 142. Multipliers 1 and 10 add the ends.
  EXPECT_EQ(minor(100, 60, 340, BgrMinorRun::kTicksRightward),
            (Positions{100, 118, 129, 136, 142, 147, 151, 154, 157, 160}))
      << "horizontal ticks also mark the decade's ends";
  EXPECT_EQ(minor(100, 60, 340, BgrMinorRun::kGridRightward), (Positions{118, 129, 136, 142, 147, 151, 154, 157}));
  // Multiplier 4 would land at 136, beyond 130, and stops the marks inside the decade.
  EXPECT_EQ(minor(100, 60, 130, BgrMinorRun::kTicksRightward), (Positions{100, 118, 129}));
  EXPECT_EQ(minor(200, 60, 40, BgrMinorRun::kUpward), (Positions{182, 171, 164, 158, 153, 149, 146, 143}));
  // Two decades of 30 pixels give eight marks each, plus the boundary between them.
  axis->minorDivisions = 2;
  EXPECT_EQ(minor(200, 60, 40, BgrMinorRun::kUpward).size(), 8u * 2 + 1) << "each division a decade";
}

TEST_F(TickWalks, ContinuousAxesWalkUpFromTheOriginThenDown) {
  Recorder recorder;
  EXPECT_EQ(bgrWalkContinuousTicks(fixedValues(-50, 100, 50), 160.0, -60.0, &recorder), 4);
  // The upward run ends at 100. The walk then returns to the first label without showing it again
  // and places -50 one step below the origin, at 160 + 60 = 220.
  EXPECT_EQ(recorder.ticks, (Ticks{"160:1:0", "100:2:50", "40:3:100", "220:1:-50"}));
  EXPECT_EQ(graph->valuesAxis->labelText, nullptr) << "every text was handed on";

  recorder.ticks.clear();
  // The maximum of -10 is below 0, so the walk starts at the top and subtracts the negative step,
  // adding 90 pixels per label.
  EXPECT_EQ(bgrWalkContinuousTicks(fixedValues(-90, -10, 40), 40.0, -90.0, &recorder), 3);
  EXPECT_EQ(recorder.ticks, (Ticks{"40:1:-10", "130:1:-50", "220:1:-90"})) << "below zero only downward";

  recorder.ticks.clear();
  // With no first label the visitor is not called and the count is 0.
  labels.failText = true;
  EXPECT_EQ(bgrWalkContinuousTicks(fixedValues(0, 100, 50), 220.0, -90.0, &recorder), 0);
  EXPECT_TRUE(recorder.ticks.empty());
}

TEST_F(TickWalks, DiscreteAxesWalkTheirCategories) {
  addCategories({"Q1", "Q2", "Q3"});
  bgrAutoscaleNumber(number(1), number(3), graph->categoryAxis);
  Recorder recorder;
  EXPECT_EQ(bgrWalkDiscreteTicks(graph->categoryAxis, 140.0, 80.0, &recorder), 3);
  EXPECT_EQ(recorder.ticks, (Ticks{"140:1:Q1", "220:2:Q2", "300:3:Q3"}));
  EXPECT_EQ(graph->categoryAxis->labelText, nullptr);
}

}  // namespace
