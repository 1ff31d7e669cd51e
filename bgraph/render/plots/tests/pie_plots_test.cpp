// The pie plots as wedge elements: angles, rings of two series in 2D and
// 3D, explosion with the fitted radius, depth rows, and the slice colours.
#include "bgraph/render/plots/pie_plots.h"

#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/plots/tests/plot_fixture.h"

namespace {

// The base fixture attaches the canvas and sets up a plot area and a values range. The pie is
// placed by its size and centre instead, here the middle of the 400 x 300 canvas.
class PiePlots : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    graph->family = BGR_FAMILY_PIE;
    graph->plotSize = 200;  // R = 100
    graph->plotCentreXValue = 200;
    graph->plotCentreYValue = 150;
  }
};

TEST_F(PiePlots, WedgesOfOneSeriesFillTheDisc) {
  BgrSeries* a = series("A", {1, 1, 2});
  ASSERT_EQ(bgrPlotPie(graph), 0);
  const std::vector<BgrWedgeElement*> wedges = made<BgrWedgeElement>();
  ASSERT_EQ(wedges.size(), 3u);
  // Quarter, quarter and half of a turn, counted from 1.570796 at the top. The figures rest on pi
  // cut to 3.141592, which the 1e-9 tolerance depends on.
  const double angles[3][2] = {{1.570796, 3.141592}, {3.141592, 4.712388}, {4.712388, 7.853980}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(wedges[i]->startAngle, angles[i][0], 1e-9) << i;
    EXPECT_NEAR(wedges[i]->endAngle, angles[i][1], 1e-9) << i;
    EXPECT_EQ(wedges[i]->centreX, 200) << i;
    EXPECT_EQ(wedges[i]->centreY, 150) << i;
    EXPECT_EQ(wedges[i]->radius, 100) << i;
    EXPECT_EQ(wedges[i]->depthKey, BGR_PIE_WEDGE_KEY) << i;
    EXPECT_EQ(wedges[i]->pointNumber, i + 1) << i;
    // A wedge belongs to its point.
    EXPECT_EQ(wedges[i]->part, bgrSeriesPointAt(i + 1, a)) << i;
    EXPECT_EQ(wedges[i]->selectionCode, 2) << i;
  }
  EXPECT_TRUE(made<BgrTextElement>().empty()) << "no label report, no labels";
  EXPECT_TRUE(made<BgrLineElement>().empty()) << "and no leaders";
}

TEST_F(PiePlots, ExplodeOneHundredMovesAWedgeOutAndHalvesTheRadius) {
  BgrSeries* a = series("A", {1, 1, 2});
  bgrPointSetExplode(100, bgrSeriesPointAt(3, a));
  bgrPlotPie(graph);
  const std::vector<BgrWedgeElement*> wedges = made<BgrWedgeElement>();
  ASSERT_EQ(wedges.size(), 3u);
  // The fitted radius is 100 x 100 / (100 + 100) = 50 and holds for the whole pie: this wedge is
  // not exploded, so it shrinks but keeps its centre.
  EXPECT_EQ(wedges[0]->radius, 50);
  EXPECT_EQ(wedges[0]->centreX, 200);
  // The last wedge's middle (6.283184, a hair short of a full turn) points
  // left: out by one radius, less the truncation of 49.99.
  EXPECT_EQ(wedges[2]->centreX, 151);
  EXPECT_EQ(wedges[2]->centreY, 150);
}

TEST_F(PiePlots, SeriesFormRingsInnermostFirst) {
  BgrSeries* inner = series("A", {1, 1});
  series("B", {1, 3});
  series("C", {-1, 1});  // a total of 0: no wedges
  bgrPlotPie(graph);
  std::vector<BgrWedgeElement*> wedges = made<BgrWedgeElement>();
  ASSERT_EQ(wedges.size(), 4u);
  // In 2D the rings are equally wide: 100 x 2 / 3 gives 67 and 100 / 3 gives 33. Series C counts
  // as the third ring although it has no wedges; without it B would have radius 100. Larger rings
  // come first in the list, so the smaller ones are made after them.
  EXPECT_EQ(wedges[0]->radius, 67) << "ring B of 3, made before ring A";
  EXPECT_EQ(wedges[3]->radius, 33);
  EXPECT_EQ(wedges[3]->series, inner);

  // made() reads the whole element list, so the wedges of the previous plot have to go before the
  // next one is counted.
  clearElements();
  bgrDeleteSeries(3, graph);
  bgrPlotPie(graph);
  wedges = made<BgrWedgeElement>();
  ASSERT_EQ(wedges.size(), 4u);
  EXPECT_EQ(wedges[2]->radius, 50) << "trunc(r / 2 + 0.5) in 2D";

  clearElements();
  ASSERT_EQ(bgrPlotPie3D(graph), 0);
  const std::vector<BgrWedge3DElement*> solids = made<BgrWedge3DElement>();
  ASSERT_EQ(solids.size(), 4u);
  // Rings of equal area; depth 200 in two slots of 40, rows 80 apart, the
  // outer ring at the back.
  EXPECT_EQ(solids[0]->radius, 100);
  // The rows start at 118 and 38, 80 apart and 40 deep, which leaves a gap of 40 between the
  // rings.
  EXPECT_EQ(solids[0]->z, 118);
  EXPECT_EQ(solids[0]->depthKey, 118);
  EXPECT_EQ(solids[0]->depth, 40);
  // Half the area of the outer disc: sqrt(5000) = 70.71, rounded to 71. The 2D pie gives the same
  // ring 50, since it divides the radius and not the area.
  EXPECT_EQ(solids[2]->radius, 71) << "trunc(sqrt(r * r / 2) + 0.5)";
  EXPECT_EQ(solids[2]->z, 38);
  EXPECT_EQ(solids[2]->depthKey, 38);
}

TEST_F(PiePlots, PointsWithoutColoursOfTheirOwnTakeTheDefaults) {
  BgrSeries* a = series("A", {1, 1});
  // Only point 2 gets attributes of its own; point 1 is left to the defaults.
  BgrAttributes* own = bgrPointOwnAttributes(bgrSeriesPointAt(2, a));
  bgrSetBrushColor(RGB(1, 2, 3), own->fore);
  bgrSetBrushColor(RGB(4, 5, 6), own->shade);
  bgrPlotPie(graph);
  const std::vector<BgrWedgeElement*> wedges = made<BgrWedgeElement>();
  ASSERT_EQ(wedges.size(), 2u);
  ASSERT_NE(wedges[0]->attributes, nullptr);
  EXPECT_EQ(bgrBrushColor(wedges[0]->attributes->fore), bgrDefaultColor(1));
  // The default shade is derived from the default fore colour, not looked up separately.
  EXPECT_EQ(bgrBrushColor(wedges[0]->attributes->shade), bgrHalvedColor(bgrDefaultColor(1)));
  // The wedge does not share the point's attributes, so the colours are compared by value below.
  EXPECT_NE(wedges[1]->attributes, own) << "a private copy";
  EXPECT_EQ(bgrBrushColor(wedges[1]->attributes->fore), RGB(1, 2, 3));
  EXPECT_EQ(bgrBrushColor(wedges[1]->attributes->shade), RGB(4, 5, 6));
}

TEST_F(PiePlots, GraphsWithoutSeriesMakeNothing) {
  // With no series the two plots answer differently, 1 in 2D and 0 in 3D, though neither makes an
  // element.
  EXPECT_EQ(bgrPlotPie(graph), 1);
  EXPECT_EQ(bgrPlotPie3D(graph), 0);
  EXPECT_TRUE(made<BgrElement>().empty());
}

}  // namespace
