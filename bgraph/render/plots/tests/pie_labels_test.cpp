// Pie labels read from a live label report: point labels of a one-series
// pie with their leader lines, aligned away from the centre, ring labels of
// a pie of several series, and 3D leaders at the wedges' depth.
#include <gtest/gtest.h>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/plots/pie_plots.h"
#include "bgraph/values/value_text.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// Sets a pie of radius 100 around (200, 150) on a canvas. A test adds its series first, then calls
// startRendering and then plots, because the labels are read from the live report.
class PieLabels : public LabelReportTest {
 protected:
  void SetUp() override {
    graph->drawContext->reference = canvas.dc();
    graph->drawContext->target = canvas.dc();
    bgrSetGraphType(12, 0, graph);
    graph->plotSize = 200;
    graph->plotCentreXValue = 200;
    graph->plotCentreYValue = 150;
  }

  // Takes at most three values, one for each entry of categories.
  void series(const char* name, std::initializer_list<double> values) {
    BgrSeries* made = bgrGraphSeries(bgrAddSeries(name, 0, graph), graph);
    const char* categories[] = {"X", "Y", "Z"};
    int i = 0;
    for (double y : values) bgrSeriesAddPointText(made, 0, categories[i++], y);
  }

  // Brings the label report up as a rendering does.
  void startRendering() {
    // The report has to exist before its graph row is set. A failed ASSERT leaves this helper but
    // not the calling test, which then runs on.
    ASSERT_EQ(bgrCreateLabelReport(graph), 0);
    ASSERT_EQ(bgrSetLabelGraphRow(graph), 0);
  }

  // Collects the elements of kind T, derived kinds included, in list order. The pointers are
  // borrowed from the draw context's list.
  template <typename T>
  std::vector<T*> made() const {
    std::vector<T*> found;
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next) {
      if (T* element = dynamic_cast<T*>(link)) found.push_back(element);
    }
    return found;
  }

  static std::string textOf(BgrTextElement* e) { return bgrValueDisplayText(e->value, nullptr); }

  // Constructed before SetUp runs, so its device context is ready to be handed to the draw
  // context.
  Canvas canvas{400, 300};
};

TEST_F(PieLabels, PointLabelsStandOutsideWithLeaders) {
  // The total is 4: the first wedge covers the top right quarter, the second the other three
  // quarters.
  series("Only", {1, 3});
  startRendering();
  ASSERT_EQ(bgrPlotPie(graph), 0);
  const std::vector<BgrTextElement*> texts = made<BgrTextElement>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(textOf(texts[0]), "25.00%");
  EXPECT_EQ(textOf(texts[1]), "75.00%");
  // The first wedge's middle lies up and right, at 1.1 R from the centre.
  EXPECT_EQ(texts[0]->x, 200 + 78);
  // 110 x sin 45 degrees is 77.8. The offset comes out as 78 across but 77 up, so the two
  // coordinates are not expected to be symmetrical.
  EXPECT_EQ(texts[0]->y, 150 - 77);
  EXPECT_EQ(texts[0]->horizontalAlign, 0) << "left-aligned";
  EXPECT_EQ(texts[0]->verticalAlign, 1) << "above its anchor";
  // Clockwise from the top the second wedge runs from 1/4 to a full turn. Its middle is at 5/8,
  // down and left, so both alignments are the reverse of the first label's and the text grows away
  // from the disc.
  EXPECT_EQ(texts[1]->horizontalAlign, 2) << "the second's middle lies down and left";
  EXPECT_EQ(texts[1]->verticalAlign, 0);
  EXPECT_GT(texts[0]->boxWidth, 0) << "measured";
  EXPECT_EQ(texts[0]->selectionCode, 2);
  EXPECT_EQ(texts[0]->objectCode, 12);
  EXPECT_EQ(texts[0]->pointNumber, 1);
  EXPECT_EQ(texts[0]->part, graph);
  EXPECT_EQ(texts[0]->depthKey, -1);
  const std::vector<BgrLineElement*> leaders = made<BgrLineElement>();
  ASSERT_EQ(leaders.size(), 2u);
  // Half the radius at 45 degrees: 50 x 0.707 = 35.4. The other end meets the label's anchor.
  EXPECT_EQ(leaders[0]->x1, 200 + 35) << "from the middle of the wedge";
  EXPECT_EQ(leaders[0]->x2, texts[0]->x);
  EXPECT_EQ(leaders[0]->y2, texts[0]->y);
  EXPECT_EQ(leaders[0]->selectionCode, 2);
  EXPECT_EQ(leaders[0]->pointNumber, 1);
}

TEST_F(PieLabels, RingsAreLabelledOnTheRightHalf) {
  series("Inner", {1, 1});
  // The values cancel to a total of 0, which leaves this ring without wedges while it keeps its
  // place between the other two.
  series("None", {-1, 1});
  series("Outer", {1, 1});
  startRendering();
  bgrPlotPie(graph);
  EXPECT_EQ(made<BgrWedgeElement>().size(), 4u) << "a total of 0 makes no wedge";
  const std::vector<BgrTextElement*> texts = made<BgrTextElement>();
  ASSERT_EQ(texts.size(), 3u);
  // Ring labels are made from the outermost series inwards, the reverse of the order in which the
  // series were added.
  EXPECT_EQ(textOf(texts[0]), "Outer");
  EXPECT_EQ(textOf(texts[1]), "None") << "but its ring is labelled";
  EXPECT_EQ(textOf(texts[2]), "Inner");
  EXPECT_LT(texts[2]->y, texts[1]->y) << "the innermost ring's label is the highest";
  EXPECT_GT(texts[0]->x, 200);
  EXPECT_EQ(texts[0]->objectCode, 12);
  // Ring labels carry selection code 1 and point number 0, where the point labels of a single
  // series carry code 2 and their point's number.
  EXPECT_EQ(texts[0]->selectionCode, 1);
  EXPECT_EQ(texts[0]->pointNumber, 0);
  const std::vector<BgrLineElement*> leaders = made<BgrLineElement>();
  ASSERT_EQ(leaders.size(), 3u);
  // A ring's leader has point number -1, unlike its text, which has 0.
  EXPECT_EQ(leaders[0]->pointNumber, -1);
  EXPECT_EQ(leaders[0]->selectionCode, 1);
}

TEST_F(PieLabels, ThreeDLeadersReachIntoTheWedgesRow) {
  series("Only", {1, 3});
  startRendering();
  ASSERT_EQ(bgrPlotPie3D(graph), 0);
  const std::vector<BgrWedge3DElement*> wedges = made<BgrWedge3DElement>();
  const std::vector<BgrLeader3DElement*> leaders = made<BgrLeader3DElement>();
  const std::vector<BgrTextElement*> texts = made<BgrTextElement>();
  ASSERT_EQ(wedges.size(), 2u);
  ASSERT_EQ(leaders.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  // Larger z lies further back, so the leader starts one unit in front of its wedge's z; the same
  // value serves as its depth key.
  EXPECT_EQ(leaders[0]->anchor.z, wedges[0]->z - 1);
  EXPECT_EQ(leaders[0]->depthKey, wedges[0]->z - 1);
  EXPECT_EQ(leaders[0]->screen.x, texts[0]->x) << "the text stands at the rim";
  // The text stays a flat element with the same key as in the 2D pie; only its leader takes part
  // in the depth.
  EXPECT_EQ(texts[0]->depthKey, -1);
}

}  // namespace
