// The rendering order seen through the display list: what each kind of
// graph adds and in which order, what a graph with nothing to plot still
// shows, and the state a rendering leaves.
#include "bgraph/render/pipeline/render_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/layout/tests/layout_fixture.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// Renders small graphs onto a 400 x 300 canvas and checks the result from two sides: the display
// list left on the draw context and the pixels on the canvas. Each test builds a graph with
// makeGraph, changes what it needs and then calls render(), which returns the part kinds in list
// order. Most order checks compare positions from firstOf and lastOf, so a kind's presence has to
// be asserted before its index means anything.
constexpr COLORREF kBack = RGB(0, 0, 200);
constexpr int16_t kGraphKind = 0;

class RenderGraph : public LayoutTest {
 protected:
  // Renders into the canvas and answers the part kinds of the elements in
  // the order they were added.
  std::vector<int16_t> render() {
    bgrPartSetBackColor(kBack, graph);
    graph->frame = 0;
    graph->drawContext->reference = canvas.dc();
    graph->drawContext->target = canvas.dc();
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and this
    // method returns a vector. A failed rendering is reported and the list is still read.
    EXPECT_EQ(bgrRenderGraph(graph), 0);
    std::vector<int16_t> kinds;
    // The cast relies on each link in the list being a BgrShape with its part set.
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next)
      kinds.push_back(static_cast<BgrShape*>(link)->part->partKind());
    return kinds;
  }
  static bool has(const std::vector<int16_t>& kinds, int16_t kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }

  Canvas canvas{400, 300};
};

TEST_F(RenderGraph, LeavesMarginsFlagsAndNoLabelReport) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM, 357, 213);
  // Zeroed first, so that the values checked below can only come from the rendering.
  graph->marginX = graph->marginY = 0;
  render();
  // Both fit 8 percent of the size, rounded: 357 * 0.08 + 0.5 = 29.06 gives 29, and 213 * 0.08 +
  // 0.5 = 17.54 gives 17.
  EXPECT_EQ(graph->marginX, 29);  // 28.56 + 0.5
  EXPECT_EQ(graph->marginY, 17);  // 17.04 + 0.5
  EXPECT_EQ(graph->immediateRedraw, 1);
  EXPECT_EQ(graph->rendering, 0);
  EXPECT_EQ(graph->labelReport, HWND{});
  EXPECT_EQ(graph->drawContext->stage, BGR_STAGE_DONE);
}

TEST_F(RenderGraph, ColumnGraphAddsTitleAndLegendThenAxes) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  const std::vector<int16_t> kinds = render();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], kGraphKind) << "the title belongs to the graph";
  EXPECT_EQ(kinds[1], BGR_PART_KIND_LEGEND);
  EXPECT_TRUE(has(kinds, BGR_PART_KIND_CATEGORY_AXIS));
  EXPECT_TRUE(has(kinds, BGR_PART_KIND_VALUES_AXIS));
  EXPECT_EQ(canvas.at(200, 5), kBack) << "the background is painted";
}

// Index of the first (last) element of a part kind; -1 for none.
int firstOf(const std::vector<int16_t>& kinds, int16_t kind) {
  auto found = std::find(kinds.begin(), kinds.end(), kind);
  return found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
}
// Searches backwards and turns the reverse iterator into a forward index: in {5, 7, 5} the last 5
// is found at rbegin, so 3 - 0 - 1 = 2.
int lastOf(const std::vector<int16_t>& kinds, int16_t kind) {
  auto found = std::find(kinds.rbegin(), kinds.rend(), kind);
  return found == kinds.rend() ? -1 : static_cast<int>(kinds.rend() - found) - 1;
}

TEST_F(RenderGraph, ThreeDColumnsStandBetweenTheBoxAndTheScales) {
  makeGraph(7, 3, 4, BGR_LEGEND_BOTTOM);
  const std::vector<int16_t> kinds = render();
  const int bars = firstOf(kinds, BGR_PART_KIND_POINT);
  ASSERT_GE(bars, 0);
  const int lastBar = lastOf(kinds, BGR_PART_KIND_POINT);
  EXPECT_LT(lastOf(kinds, BGR_PART_KIND_LEGEND), bars);
  // The first pass lays the back wall, floor and side wall before the data,
  // the second the scales after it.
  for (int16_t kind : {BGR_PART_KIND_SERIES_AXIS, BGR_PART_KIND_CATEGORY_AXIS, BGR_PART_KIND_VALUES_AXIS}) {
    EXPECT_LT(firstOf(kinds, kind), bars) << "axis kind " << kind;
    // Together with the check above this needs two elements of each axis kind, one before the
    // first bar and one after the last. An absent kind answers -1 and fails here.
    EXPECT_GT(lastOf(kinds, kind), lastBar) << "axis kind " << kind;
  }
}

TEST_F(RenderGraph, FlatLinesComeAfterTheirScalesThreeDLinesBefore) {
  makeGraph(11, 2, 4, BGR_LEGEND_BOTTOM);
  std::vector<int16_t> kinds = render();
  ASSERT_GE(firstOf(kinds, BGR_PART_KIND_SERIES), 0);
  EXPECT_LT(lastOf(kinds, BGR_PART_KIND_VALUES_AXIS), firstOf(kinds, BGR_PART_KIND_SERIES));
  EXPECT_LT(lastOf(kinds, BGR_PART_KIND_CATEGORY_AXIS), firstOf(kinds, BGR_PART_KIND_SERIES));

  // Gives the second graph a fresh fixture within one test; gtest's own TearDown then matches this
  // SetUp. The canvas is a member and is not rebuilt.
  TearDown();
  SetUp();
  makeGraph(16, 2, 4, BGR_LEGEND_BOTTOM);
  kinds = render();
  // Either kind may be missing: its -1 loses against the other's index.
  const int lastLine = std::max(lastOf(kinds, BGR_PART_KIND_SERIES), lastOf(kinds, BGR_PART_KIND_POINT));
  ASSERT_GE(lastLine, 0);
  EXPECT_GT(lastOf(kinds, BGR_PART_KIND_VALUES_AXIS), lastLine);
}

TEST_F(RenderGraph, OverlaySeriesComeLastAsLines) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  bgrSeriesSetOverlay(1, 1, bgrGraphSeries(1, graph));
  const std::vector<int16_t> kinds = render();
  const int line = firstOf(kinds, BGR_PART_KIND_SERIES);
  ASSERT_GE(line, 0) << "the overlay's line";
  EXPECT_GT(line, lastOf(kinds, BGR_PART_KIND_VALUES_AXIS)) << "after the scales";
  EXPECT_EQ(bgrDrawOverlays(graph), 0);
  // The family is changed after the rendering only to reach the other result of bgrDrawOverlays.
  graph->family = BGR_FAMILY_PIE;
  EXPECT_EQ(bgrDrawOverlays(graph), 1);
}

TEST_F(RenderGraph, PieGetsNoAxes) {
  makeGraph(12, 1, 4, BGR_LEGEND_LEFT);
  const std::vector<int16_t> kinds = render();
  EXPECT_TRUE(has(kinds, BGR_PART_KIND_LEGEND));
  EXPECT_TRUE(has(kinds, BGR_PART_KIND_POINT)) << "the wedges";
  for (int16_t kind : {BGR_PART_KIND_SERIES_AXIS, BGR_PART_KIND_CATEGORY_AXIS, BGR_PART_KIND_VALUES_AXIS})
    EXPECT_FALSE(has(kinds, kind)) << "axis kind " << kind;
}

TEST_F(RenderGraph, NothingToPlotStillShowsBackgroundTitleAndLegend) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM, 400, 45);
  // Fonts a user fixed at 15 pixels leave no plot area 45 pixels high.
  const auto fix = [](BgrTextPart* part) {
    part->autoSize = 0;
    part->logFont.lfHeight = 15;
  };
  // Display items are numbered from 1, so the upper bound is included.
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) fix(bgrDisplayItemPart(item, graph));
  for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) fix(axis->labelPart);
  const std::vector<int16_t> kinds = render();
  // Laying out again proves that the graph really was in the nothing-to-plot case; otherwise the
  // checks below would say little.
  EXPECT_EQ(bgrLayoutGraph(graph), BGR_LAYOUT_NOTHING_TO_PLOT);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds[0], kGraphKind);
  for (size_t n = 1; n < kinds.size(); ++n) EXPECT_EQ(kinds[n], BGR_PART_KIND_LEGEND);
  EXPECT_EQ(canvas.at(200, 2), kBack);
}

TEST_F(RenderGraph, RefusedLayoutStillRenders) {
  // The raw 7 stands where the other tests pass a BGR_LEGEND_ constant. render() still expects 0
  // from bgrRenderGraph.
  makeGraph(6, 3, 4, 7);
  render();
  EXPECT_EQ(canvas.at(200, 150), kBack);
  EXPECT_EQ(graph->immediateRedraw, 1);
}

}  // namespace
