// The layout's areas worked out by hand for the legend positions, the
// families and 3D, the shrink loops' lower bounds, the refusals (-1) and
// nothing to plot (1001), the 3D flips, and the font heights that follow
// the graph's size.
#include "bgraph/render/layout/layout_graph.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/render/layout/tests/layout_fixture.h"
#include "bgraph/text/graph_text_defaults.h"

namespace {

using Area = std::array<int32_t, 4>;

// Gives one area in the order the expected tables use: x, y, width, height. Having it as one array
// lets a single EXPECT_EQ compare and print all four.
Area areaOf(const BgrLayout* layout, int n) { return {layout->x[n], layout->y[n], layout->width[n], layout->height[n]}; }

// Base of the layout tests. A test builds a graph with makeGraph, may change texts, labels or
// parts, then calls layOut and reads the areas back from graph->layout.
class Layout : public LayoutTest {
 protected:
  // Fits the fonts before every layout, so automatic fonts that an earlier run shrank start from
  // the graph's size again. Fonts with autoSize 0 keep the height a test gave them. The result is
  // that of bgrLayoutGraph: 0, -1 or 1001.
  int16_t layOut() {
    bgrFitFontsToSize(graph);
    return bgrLayoutGraph(graph);
  }
  Area area(int n) const { return areaOf(graph->layout, n); }
  // Takes a part out of automatic sizing and pins it at 15 pixels. Null is accepted, so callers
  // can pass whatever a lookup returns.
  static void fixFont(BgrTextPart* part) {
    if (!part) return;
    part->autoSize = 0;
    part->logFont.lfHeight = 15;
  }
};

// 400 x 300 gives margins 32 and 24, font height 15 (title 22), ticks 4
// long: the title is 22 high from y 4, the chart starts 42 down, a legend
// entry is 56 + 11 + 40 = 107 wide and 16 high, axis labels "88" take
// 14 x 15 and 6 pixels for the ticks.
struct AreaCase {
  // Shown by SCOPED_TRACE when a row fails, and so it also states the rule that the row is there
  // for.
  const char* name;
  int16_t type;
  int32_t series, categories;
  int16_t legend;
  Area areas[10];
  int32_t plotSize, centreX, centreY;
};

// Area 0 is the title, 1 the legend, 2 the chart region, 3 and 6 the title and labels of the
// horizontal axis, 4 and 7 those of the vertical axis, 5 and 8 those of the depth axis, 9 the
// plot. In the first row the plot starts at 10 + 6 + 20 = 36, its height is 194 - 21 = 173, and
// its centre is 36 + 348 / 2 = 210 across and 42 + 173 / 2 = 128 down. An area that does not apply
// stays all zero.
const AreaCase kAreaCases[] = {
    {"column, legend below",
     6, 3, 4, BGR_LEGEND_BOTTOM,
     {{32, 4, 336, 22}, {20, 244, 360, 32}, {10, 42, 380, 194}, {36, 236, 348, 0}, {10, 42, 0, 173}, {},
      {36, 215, 348, 21}, {16, 42, 20, 173}, {}, {36, 42, 348, 173}},
     173, 210, 128},
    {"column, legend right: as tall as its entries and centred",
     6, 3, 4, 2,
     {{32, 4, 336, 22}, {273, 106, 107, 88}, {10, 42, 253, 242}, {36, 284, 221, 0}, {10, 42, 0, 221}, {},
      {36, 263, 221, 21}, {16, 42, 20, 221}, {}, {36, 42, 221, 221}},
     221, 146, 152},
    {"line, legend left: the line family leaves MX / 3 more at the right",
     11, 2, 3, BGR_LEGEND_LEFT,
     {{32, 4, 336, 22}, {10, 114, 107, 72}, {127, 42, 263, 242}, {153, 284, 221, 0}, {127, 42, 0, 221}, {},
      {153, 263, 221, 21}, {133, 42, 20, 221}, {}, {153, 42, 221, 221}},
     221, 263, 152},
    {"column, legend above: one row 4 x MY / 3 high",
     6, 3, 4, 3,
     {{32, 4, 336, 22}, {20, 42, 360, 32}, {10, 98, 380, 194}, {36, 292, 348, 0}, {10, 98, 0, 173}, {},
      {36, 271, 348, 21}, {16, 98, 20, 173}, {}, {36, 98, 348, 173}},
     173, 210, 184},
    {"one series: no legend area whatever the position",
     6, 1, 4, BGR_LEGEND_BOTTOM,
     {{32, 4, 336, 22}, {}, {10, 42, 380, 242}, {36, 284, 348, 0}, {10, 42, 0, 221}, {}, {36, 263, 348, 21},
      {16, 42, 20, 221}, {}, {36, 42, 348, 221}},
     221, 210, 152},
    {"bar: values across, categories up, MX / 3 less at the right",
     1, 2, 4, BGR_LEGEND_BOTTOM,
     {{32, 4, 336, 22}, {20, 244, 360, 32}, {10, 42, 380, 194}, {36, 236, 338, 0}, {10, 42, 0, 173}, {},
      {36, 215, 338, 21}, {16, 42, 20, 173}, {}, {36, 42, 338, 173}},
     173, 205, 128},
    {"3D column: the depth labels at the right of the plot",
     7, 3, 4, BGR_LEGEND_BOTTOM,
     {{32, 4, 336, 22}, {20, 244, 360, 32}, {10, 42, 380, 194}, {36, 236, 324, 0}, {10, 42, 0, 173},
      {366, 42, 0, 173}, {36, 215, 324, 21}, {16, 42, 20, 173}, {360, 42, 20, 173}, {36, 42, 324, 173}},
     173, 198, 128},
    {"column of 3D objects: the chart region gives up the box offset 7",
     8, 3, 4, BGR_LEGEND_BOTTOM,
     {{32, 4, 336, 22}, {20, 244, 360, 32}, {10, 49, 373, 187}, {36, 236, 341, 0}, {10, 49, 0, 166}, {},
      {36, 215, 341, 21}, {16, 49, 20, 166}, {}, {36, 49, 341, 166}},
     166, 206, 132},
    {"pie, legend left: the pie takes the chart region less twice the labels",
     12, 1, 4, BGR_LEGEND_LEFT,
     {{32, 4, 336, 22}, {10, 98, 107, 104}, {127, 42, 263, 242}, {153, 284, 231, 0}, {127, 42, 0, 221}, {},
      {153, 263, 231, 21}, {133, 42, 20, 221}, {}, {153, 42, 231, 221}},
     207, 258, 163},
};

// Runs every row of the table on a graph of its own. plotSize is the smaller side of the plot,
// except for the pie, where it is what the labels leave: 263 - 2 x 28 = 207.
TEST_F(Layout, AreasByPositionFamilyAndCounts) {
  for (const AreaCase& c : kAreaCases) {
    SCOPED_TRACE(c.name);
    // gtest has already called SetUp once and will call TearDown once at the end, so tearing down
    // first keeps the pairs balanced while each row gets a fresh graph.
    TearDown();
    SetUp();
    makeGraph(c.type, c.series, c.categories, c.legend);
    ASSERT_EQ(layOut(), 0);
    // Goes on after a mismatch, so one failing row reports all the areas that moved; this helps
    // when a change shifts everything below the title.
    for (int n = 0; n < BGR_LAYOUT_AREAS; ++n) EXPECT_EQ(area(n), c.areas[n]) << "area " << n;
    EXPECT_EQ(graph->plotSize, c.plotSize);
    EXPECT_EQ(graph->plotCentreXValue, c.centreX);
    EXPECT_EQ(graph->plotCentreYValue, c.centreY);
  }
}

// Each axis title takes 15 pixels from the plot: its width goes from 348 to 333 and its height
// from 173 to 158. The plot's left edge moves from 36 to 51, while its top stays at 42 because
// both titles lie on the other sides.
TEST_F(Layout, AxisTitlesTakeTheirRoom) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  labels.titles[3] = "Month";  // horizontal: 5 x 7 wide, 15 high
  labels.titles[4] = "Units";  // vertical, turned: 15 wide
  ASSERT_EQ(layOut(), 0);
  // The layout itself turns the vertical axis title: lfEscapement counts tenths of a degree, so
  // 900 is a quarter turn, and the area's width is then the text's height.
  EXPECT_EQ(graph->valuesAxis->title->format->logFont.lfEscapement, 900);
  // HT 15 moves the labels up; VT 15 moves them right.
  EXPECT_EQ(area(3), (Area{51, 221, 333, 15}));
  // The vertical title stands at the region's left edge; its labels follow at 10 + 15 + 6 = 31.
  EXPECT_EQ(area(4), (Area{10, 42, 15, 158}));
  EXPECT_EQ(area(6), (Area{51, 200, 333, 21}));
  EXPECT_EQ(area(7), (Area{31, 42, 20, 158}));
  EXPECT_EQ(area(9), (Area{51, 42, 333, 158}));
}

// The title's font drops one pixel at a time until the text fits the 336 pixels between the side
// margins. At 18 the 40 characters would still need 40 x 9 = 360, so 17 is the first height that
// fits. The title's area takes the final height.
TEST_F(Layout, AutoSizedTitleShrinksUntilItFitsButNeverBelowFour) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  texts[1] = std::string(40, 'T');  // 40 x 11 = 440 > 336 at 22; 40 x 8 = 320 at 17
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(bgrDisplayItemPart(1, graph)->logFont.lfHeight, 17);
  EXPECT_EQ(area(0), (Area{32, 4, 336, 17}));

  // Even at height 4 this needs 400 x 2 = 800 pixels, so the loop ends at its lower bound and not
  // because the text fits. The layout still succeeds with a title that is too wide.
  texts[1] = std::string(400, 'T');
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(bgrDisplayItemPart(1, graph)->logFont.lfHeight, 4);
  EXPECT_EQ(area(0)[3], 4);

  // With autoSize 0 neither the fit to the graph's size nor the shrink loop may touch the font,
  // although the same 400 characters are still far too wide.
  bgrDisplayItemPart(1, graph)->autoSize = 0;
  bgrDisplayItemPart(1, graph)->logFont.lfHeight = 30;
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(bgrDisplayItemPart(1, graph)->logFont.lfHeight, 30) << "a fixed font is never shrunk";
}

// An empty title still reserves height, so the chart below keeps its distance from the top: 24 x 4
// / 5 = 19 after truncation.
TEST_F(Layout, EmptyTitleTakesFourFifthsOfTheTopMargin) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  texts[1] = "";
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(area(0), (Area{32, 4, 336, 19}));
}

// 300 characters are too wide at any allowed height (300 x 2 = 600 at height 4), so the axis
// title's loop must stop at the same lower bound as the graph title's.
TEST_F(Layout, AxisTitleShrinksDownToFour) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  labels.titles[3] = std::string(300, 'M');
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(graph->categoryAxis->title->format->logFont.lfHeight, 4);
}

// In a LOGFONT a negative height means character height and a positive one cell height, so both
// signs are valid input. The step goes 6, 5, 4 or -6, -5, -4, and returns false without changing
// anything once the magnitude is 4. The loops that shrink text end on that false.
TEST_F(Layout, ShrinkStepsTowardZeroInBothSigns) {
  makeGraph(6, 1, 1, BGR_LEGEND_NONE);
  BgrTextPart* part = graph->pieLabelPart;
  for (int16_t start : {6, -6}) {
    part->logFont.lfHeight = start;
    EXPECT_TRUE(bgrShrinkFontStep(part));
    EXPECT_TRUE(bgrShrinkFontStep(part));
    EXPECT_FALSE(bgrShrinkFontStep(part));
    EXPECT_EQ(part->logFont.lfHeight, start > 0 ? 4 : -4);
  }
}

// Pie labels shrink until the widest takes at most a quarter of the chart region, 263 / 4 = 65. At
// height 6 the text is 30 x 3 = 90 wide, at 5 it is 60. The pie then gives up that width on both
// sides.
TEST_F(Layout, PieLabelsShrinkAndWideOnesLeaveNothingToPlot) {
  makeGraph(12, 1, 4, BGR_LEGEND_LEFT);
  texts[9] = std::string(30, 'P');  // fits a quarter of 263 at height 5: 30 x 2 = 60
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(graph->pieLabelPart->logFont.lfHeight, 5);
  EXPECT_EQ(graph->plotSize, 263 - 2 * 60);

  // Twice 140 is 280, more than the region's 263, so the size left for the pie would be negative.
  // The layout reports this as nothing to plot, after the font has reached its lower bound.
  texts[9] = std::string(70, 'P');  // at height 4 still 140 wide: no room left
  EXPECT_EQ(layOut(), BGR_LAYOUT_NOTHING_TO_PLOT);
  EXPECT_EQ(graph->pieLabelPart->logFont.lfHeight, 4);
}

// Records which (series, category) pairs the measuring asks texts for. With several series it asks
// once for each series with category 0; with one series it asks once for each category, counted
// from 1.
TEST_F(Layout, MultiSeriesPieMeasuresOneLabelPerSeries) {
  makeGraph(12, 3, 4, BGR_LEGEND_LEFT);
  std::vector<std::pair<int32_t, int32_t>> asked;
  static std::vector<std::pair<int32_t, int32_t>>* log = nullptr;
  log = &asked;
  // The callback captures nothing, so it reaches the vector through the static pointer. It passes
  // the request on to fakeText, which keeps the measured sizes as in the other tests.
  const BgrLabelTexts recording = {[](BgrGraph* g, int16_t item, int32_t s, int32_t c) -> BgrValue* {
    log->emplace_back(s, c);
    return fakeText(g, item, s, c);
  }};
  bgrSetLabelTexts(&recording);
  int32_t w = 0, h = 0;
  EXPECT_EQ(bgrMeasurePieLabels(graph, &w, &h), 0);
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}, {3, 0}}));
  TearDown();
  SetUp();
  makeGraph(12, 1, 3, BGR_LEGEND_LEFT);
  // The vector is reused for the second graph, so the requests of the first must go before the
  // second measuring.
  asked.clear();
  bgrSetLabelTexts(&recording);
  EXPECT_EQ(bgrMeasurePieLabels(graph, &w, &h), 0);
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}}));
  bgrSetLabelTexts(&kTexts);
  // Item 9 is the pie label. Without a text for it there is nothing to measure, and the function
  // answers -1 instead of a size.
  texts.erase(9);
  EXPECT_EQ(bgrMeasurePieLabels(graph, &w, &h), -1);
}

// Automatic fonts would shrink with the graph and might still leave a plot, so the fonts are
// pinned to force the 1001 result. The three sizes try a graph small in both directions, one
// wider, and one that is only too low.
TEST_F(Layout, TinyGraphHasNothingToPlot) {
  // Fonts a user fixed at 15 pixels leave no plot area in a small graph.
  for (auto [w, h] : {std::pair{60, 40}, std::pair{100, 50}, std::pair{400, 45}}) {
    TearDown();
    SetUp();
    makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM, w, h);
    bgrFitFontsToSize(graph);
    // The loop covers the parts of all display items by number; the axis labels are pinned
    // separately after it.
    for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) fixFont(bgrDisplayItemPart(item, graph));
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) fixFont(axis->labelPart);
    EXPECT_EQ(bgrLayoutGraph(graph), BGR_LAYOUT_NOTHING_TO_PLOT) << w << " x " << h;
  }
}

// The layout fills the areas in order and stops at the first refusal. The unknown legend position
// 7 is found after the title is placed, so area 0 is set and area 2 still zero.
TEST_F(Layout, RefusalsLeaveTheLaterAreasZero) {
  makeGraph(6, 3, 4, 7);
  EXPECT_EQ(layOut(), -1);
  EXPECT_EQ(area(0), (Area{32, 4, 336, 22}));
  EXPECT_EQ(area(2), (Area{}));

  graph->legend->position = BGR_LEGEND_BOTTOM;
  // Without a title text the refusal comes before any area is filled. Area 0 held values from the
  // run above, so finding it zero also shows that each layout clears the areas before it starts.
  texts.erase(1);
  EXPECT_EQ(layOut(), -1);
  for (int n = 0; n < BGR_LAYOUT_AREAS; ++n) EXPECT_EQ(area(n), (Area{})) << "area " << n;
}

// At 7 pixels a character the text alone is 60 x 7 = 420 wide, more than the whole graph. The
// legend is cut to 400 / 2 = 200 so that the plot beside it keeps some room.
TEST_F(Layout, WideLegendIsClippedToHalfTheGraph) {
  makeGraph(6, 3, 4, 2);
  texts[8] = std::string(60, 'L');
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(area(1)[2], 200);
}

// A legend below the plot is one row, 32 high by default. It grows to the text height plus a tenth
// when that is larger, but only while the result stays below half the graph's height; otherwise it
// goes back to 32. The row grows upwards, since its lower edge stays at the bottom margin.
TEST_F(Layout, TallLegendRowTakesTheTextHeightBelowHalfTheGraph) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  graph->legend->textPart->autoSize = 0;
  graph->legend->textPart->logFont.lfHeight = 40;  // 40 + 4 = 44 > 32
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(area(1), (Area{20, 300 - 24 - 44, 360, 44}));
  graph->legend->textPart->logFont.lfHeight = 150;  // 165 is not below H / 2
  ASSERT_EQ(layOut(), 0);
  EXPECT_EQ(area(1)[3], 32);
}

// The automatic height is a twentieth of the graph's smaller side: 300 / 20 = 15. The title gets
// one and a half times that, and the tick lengths follow as well. The category labels are fixed at
// 9 to show that a part with autoSize 0 is passed over while its neighbours change.
TEST_F(Layout, FontsFollowTheGraphSize) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  graph->categoryAxis->labelPart->autoSize = 0;
  graph->categoryAxis->labelPart->logFont.lfHeight = 9;
  bgrFitFontsToSize(graph);
  EXPECT_EQ(bgrDisplayItemPart(1, graph)->logFont.lfHeight, 22) << "1.5 x 15 truncated";
  EXPECT_EQ(graph->legend->textPart->logFont.lfHeight, 15);
  EXPECT_EQ(graph->pieLabelPart->logFont.lfHeight, 15);
  EXPECT_EQ(graph->valuesAxis->labelPart->logFont.lfHeight, 15);
  EXPECT_EQ(graph->categoryAxis->labelPart->logFont.lfHeight, 9);
  EXPECT_EQ(graph->valuesAxis->majorTickLength, 4);
  EXPECT_EQ(graph->valuesAxis->minorTickLength, 2);
  // The default font is shared by the program and follows the graph only while its own automatic
  // sizing is on, so the check depends on that setting.
  if (bgrDefaultAutoSize()) {
    EXPECT_EQ(bgrDefaultLogFont()->lfHeight, 15);
  }

  // The smaller side decides, however wide the graph is: 39 / 20 = 1. The tick length derived from
  // it truncates to 0.
  graph->width = 1000;
  graph->height = 39;
  bgrFitFontsToSize(graph);
  EXPECT_EQ(graph->legend->textPart->logFont.lfHeight, 1);
  EXPECT_EQ(graph->seriesAxis->majorTickLength, 0);
}

// Adds the fit to the 3D view, which moves finished areas to other sides of the plot. The expected
// positions are therefore written relative to a copy taken before the fit.
class Layout3D : public Layout {
 protected:
  // Lays out a 3D column graph and fits it to the view of the angles.
  void layOut3D(int16_t elevation, int16_t rotation) {
    makeGraph(7, 3, 4, BGR_LEGEND_BOTTOM);
    graph->elevationDegrees = elevation;
    graph->rotationDegrees = rotation;
    ASSERT_EQ(layOut(), 0);
    // The fit changes the layout in place, so the copy has to be taken here, after the layout and
    // before the fit.
    before = *graph->layout;
    bgrBuildViewMatrix(graph->drawContext->view);
    bgrFitLayout3D(graph);
  }
  // Holds just the rectangles of the ten areas, and is assigned straight from a BgrLayout.
  struct Copy {
    int32_t x[10], y[10], width[10], height[10];
    Copy& operator=(const BgrLayout& l) {
      for (int n = 0; n < 10; ++n) x[n] = l.x[n], y[n] = l.y[n], width[n] = l.width[n], height[n] = l.height[n];
      return *this;
    }
  } before{};
};

// The base case: with elevation 20 and rotation -20 the axes already stand where the view needs
// them, so the fit has to leave every position as the flat layout made it.
TEST_F(Layout3D, SeenFromAboveAndTurnedLeftNothingMoves) {
  layOut3D(20, -20);
  EXPECT_FALSE(bgrHorizontalAxisFlipped(graph));
  EXPECT_FALSE(bgrVerticalAxisFlipped(graph));
  for (int n = 0; n < BGR_LAYOUT_AREAS; ++n) {
    EXPECT_EQ(graph->layout->x[n], before.x[n]);
    EXPECT_EQ(graph->layout->y[n], before.y[n]);
  }
}

// From below, the horizontal axis moves to the top, in the order title, labels, plot. The title
// starts at the old top of the plot, 42; it has no height here, so the labels start at 42 too and
// the plot at 42 + 21 = 63. Heights stay as they were, the areas beside the plot follow it, and
// the centre moves to 63 + 86 = 149.
TEST_F(Layout3D, SeenFromBelowTheHorizontalAxisGoesAbove) {
  layOut3D(-20, -20);
  EXPECT_TRUE(bgrHorizontalAxisFlipped(graph));
  EXPECT_FALSE(bgrVerticalAxisFlipped(graph));
  const BgrLayout* l = graph->layout;
  EXPECT_EQ(l->y[3], before.y[9]);
  EXPECT_EQ(l->y[6], l->y[3] + l->height[3]);
  EXPECT_EQ(l->y[9], l->y[6] + l->height[6]);
  for (int n : {4, 5, 7, 8}) EXPECT_EQ(l->y[n], l->y[9]) << "area " << n;
  for (int n = 0; n < BGR_LAYOUT_AREAS; ++n) EXPECT_EQ(l->height[n], before.height[n]);
  EXPECT_EQ(graph->plotCentreYValue, l->y[9] + l->height[9] / 2);
}

// The depth axis and the value axis change sides. From the region's left edge 10 the depth labels
// start at 16, the plot at 16 + 20 = 36, the value labels at 36 + 324 = 360 and their title at
// 380. The plot's centre has to be worked out again from its new x.
TEST_F(Layout3D, TurnedRightTheDepthAxisGoesLeft) {
  layOut3D(20, 20);
  EXPECT_TRUE(bgrVerticalAxisFlipped(graph));
  const BgrLayout* l = graph->layout;
  // L = 6; width[5] is 0 and width[8] 20, so the depth labels start L in.
  EXPECT_EQ(l->x[8], before.x[4] + 6);
  EXPECT_EQ(l->x[5], l->x[8] + 20 - 6 - 0);
  EXPECT_EQ(l->x[6], l->x[8] + 20);
  EXPECT_EQ(l->x[9], l->x[6]);
  EXPECT_EQ(l->x[3], l->x[6]);
  EXPECT_EQ(l->x[7], l->x[6] + l->width[6]);
  EXPECT_EQ(l->x[4], l->x[7] + l->width[7]);
  EXPECT_EQ(graph->plotCentreXValue, l->x[9] + l->width[9] / 2);
}

// Each setter refits the fonts at once: 200 / 20 = 10, then the width 100 becomes the smaller side
// and gives 5. A bitmap drawn at the old size would no longer match, so it is dropped and the
// graph marked as changed.
TEST_F(Layout, SizeSettersRefitTheFontsAndDropTheBitmap) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  graph->cachedBitmap = CreateCompatibleBitmap(dc, 10, 10);
  // Cleared first, so that the 1 found below can only come from the setter.
  graph->changed = 0;
  EXPECT_EQ(bgrSetGraphHeight(200, graph), 0);
  EXPECT_EQ(graph->height, 200);
  EXPECT_EQ(graph->legend->textPart->logFont.lfHeight, 10);
  EXPECT_EQ(graph->cachedBitmap, HBITMAP{});
  EXPECT_EQ(graph->changed, 1);
  EXPECT_EQ(bgrSetGraphWidth(100, graph), 0);
  EXPECT_EQ(graph->width, 100);
  EXPECT_EQ(graph->legend->textPart->logFont.lfHeight, 5);
}

// Converting a double that does not fit an int32_t, or a NaN, is undefined in C++, so depthExtent
// limits the value first: too large gives INT32_MAX and NaN gives 0. The flip test must also give
// a definite answer with a NaN depth.
TEST_F(Layout3D, DepthOfTheBoxIsClampedNeverUndefined) {
  layOut3D(20, -20);
  graph->depth = 1e300;
  EXPECT_EQ(graph->depthExtent(), INT32_MAX);
  graph->depth = std::nan("");
  EXPECT_EQ(graph->depthExtent(), 0);
  EXPECT_FALSE(bgrVerticalAxisFlipped(graph));
}

// A pie has no axes to move. An elevation of -20 would send the horizontal axis of a 3D column
// graph to the top, but here the fit must return with the plot where it was.
TEST_F(Layout3D, FlatAndPieGraphsAreLeftAlone) {
  makeGraph(12, 1, 4, BGR_LEGEND_LEFT);
  graph->elevationDegrees = -20;
  ASSERT_EQ(layOut(), 0);
  const int32_t y9 = graph->layout->y[9];
  bgrFitLayout3D(graph);
  EXPECT_EQ(graph->layout->y[9], y9);
}

}  // namespace
