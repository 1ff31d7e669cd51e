// The elements the axes add for each configuration: lines, walls, ticks,
// grids and labels in both passes.
#include "bgraph/render/axes/axis_labels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bgraph/model/scale/autoscale.h"
#include "bgraph/render/axes/axis_lines.h"
#include "bgraph/render/axes/tests/axes_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the axis drawing functions on a small hand-made graph and checks the elements they leave in
// the draw context's list. A test fills the model through columns(), adjusts the axes, calls the
// drawing functions directly and compares the text lines from elements(), which keep the order of
// creation, so order is part of many expectations. Elements pile up across calls, which is why a
// test that draws a second configuration resets the draw context first. The selection code at a
// line's end tells the axes apart: c9 series, c10 category, c11 values.
class AxisDrawing : public AxesTest {
 protected:
  // A column graph with the categories and series (sorted by name) and
  // values 0..100 in steps of 20.
  void columns(std::initializer_list<const char*> categories = {"A", "B", "C"},
               std::initializer_list<const char*> series = {"North"}) {
    // Categories and series are numbered from 1, so both axes are scaled from 1 to their entry
    // count: the default arguments give 1..3 for the categories and 1..1 for the series. The
    // values axis is fixed by hand instead, and its division count has to agree with the range and
    // step: 100 / 20 = 5.
    addSeries(series);
    addCategories(categories);
    bgrAutoscaleNumber(number(1), number(static_cast<double>(categories.size())), graph->categoryAxis);
    bgrAutoscaleNumber(number(1), number(static_cast<double>(series.size())), graph->seriesAxis);
    fixedValues(0, 100, 20)->divisions = 5;
  }

  // Draws the horizontal axis before the vertical one, an order the full listings depend on. The
  // numbers repeat the fixture's layout, left 100, right 100 + 240 = 340, bottom 40 + 180 = 220
  // and top 40, with a depth of 0..240, so they must change together with layOut's arguments.
  void secondPass() {
    bgrDrawAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis);
    bgrDrawAxisV(100, 340, 220, 40, 0, 240, graph->valuesAxis);
  }
};

// The listing can be worked out from the layout. The value 20 lies at 220 - 180 * 20 / 100 = 184;
// its label is anchored 6 pixels (3 * 4 / 2) left of the axis at x 94 and raised by half the text
// height of 10 to y 179. The box under "A" is 5 wide, the widest label, and starts at 152 - 5 / 2
// = 150.
TEST_F(AxisDrawing, DefaultColumnAxesWithADottedMajorGrid) {
  columns();
  // The line settings reappear as the pen style in the listing, so 2 here is the s2 of the grid
  // lines. A setting of 0 is a solid line, not an absent one; BGR_LINE_NONE is what turns a line
  // off.
  graph->valuesAxis->majorGridLine = 2;
  secondPass();
  EXPECT_EQ(elements(), (Lines{
                            "line 100,220 340,220 s0 k99999 c10",
                            "text \"A\" 152,226 a1/0 box 150,226,5,30",
                            "line 152,220 152,225 s0 k-1 c10",
                            "text \"B\" 220,226 a1/0 box 218,226,5,30",
                            "line 220,220 220,225 s0 k-1 c10",
                            "text \"C\" 289,226 a1/0 box 287,226,5,30",
                            "line 289,220 289,225 s0 k-1 c10",
                            "line 100,220 100,40 s0 k99999 c11",
                            "text \"0\" 94,215 a2/0 box 54,215,40,10",
                            "line 96,220 101,220 s0 k-1 c11",
                            "text \"20\" 94,179 a2/0 box 54,179,40,10",
                            "line 96,184 101,184 s0 k-1 c11",
                            "line 100,184 340,184 s2 k99999 c11",
                            "text \"40\" 94,143 a2/0 box 54,143,40,10",
                            "line 96,148 101,148 s0 k-1 c11",
                            "line 100,148 340,148 s2 k99999 c11",
                            "text \"60\" 94,107 a2/0 box 54,107,40,10",
                            "line 96,112 101,112 s0 k-1 c11",
                            "line 100,112 340,112 s2 k99999 c11",
                            "text \"80\" 94,71 a2/0 box 54,71,40,10",
                            "line 96,76 101,76 s0 k-1 c11",
                            "line 100,76 340,76 s2 k99999 c11",
                            "text \"100\" 94,35 a2/0 box 54,35,40,10",
                            "line 96,40 101,40 s0 k-1 c11",
                            "line 100,40 340,40 s2 k99999 c11",
                        }))
      << "no grid line on the bottom edge, no secondary line, outside ticks only at the labels";
}

// The primary line governs the whole axis: without it the labels, ticks and grid lines are left
// out too. The values axis gets a solid major grid line so that the empty list also proves the
// grid is suppressed.
TEST_F(AxisDrawing, AnAxisWithoutItsLineDrawsNothing) {
  columns();
  graph->categoryAxis->primaryLine = BGR_LINE_NONE;
  graph->valuesAxis->primaryLine = BGR_LINE_NONE;
  graph->valuesAxis->majorGridLine = 0;
  secondPass();
  EXPECT_TRUE(elements().empty());
  EXPECT_EQ(graph->categoryAxis->labelText, nullptr);
}

// Three series split the depth of 240 into four equal parts, which puts the depth grid at 60, 120
// and 180. At each depth one line crosses the floor and one climbs the side wall.
TEST_F(AxisDrawing, ThreeDBoxesGetWallsAShadedFloorAndADepthGrid) {
  useType(7);
  columns({"A", "B", "C"}, {"North", "South", "East"});
  graph->seriesAxis->majorGridLine = 0;
  graph->seriesAxis->secondaryLine = 0;
  // Starts from an empty list, so the second call shows only what the changed settings produce.
  // The return codes are checked with EXPECT because gtest's ASSERT macros return void and would
  // not compile in a lambda that returns a value.
  const auto firstPass = [this] {
    bgrResetDrawContext(graph->drawContext);
    bgrDrawAxisFloor(100, 340, 220, 40, 0, 240, graph->categoryAxis);
    bgrDrawAxisSideWall(100, 340, 220, 40, 0, 240, graph->valuesAxis);
    EXPECT_EQ(bgrDrawDepthAxisWall(100, 340, 220, 40, 0, 240, graph->seriesAxis), 0);
    EXPECT_EQ(bgrDrawDepthGrid(100, 340, 220, 40, 0, 240, graph->seriesAxis), 0);
    return elements();
  };
  EXPECT_EQ(firstPass(), (Lines{
                             "quad3d 100,220,240 340,220,240 340,220,0 100,220,0 fill2 c51",
                             "outline3d 100,220,240 340,220,240 340,220,0 100,220,0 s0 c51",
                             "outline3d 100,40,0 100,40,240 100,220,240 100,220,0 s0 c51",
                             "outline3d 100,40,240 340,40,240 340,220,240 100,220,240 s0 c51",
                             "line3d 100,220,0 100,220,240 s0 c9",
                             "line3d 100,40,0 100,40,240 s0 c9",
                             "line3d 100,220,60 340,220,60 s0 c9",
                             "line3d 100,220,60 100,40,60 s0 c9",
                             "line3d 100,220,120 340,220,120 s0 c9",
                             "line3d 100,220,120 100,40,120 s0 c9",
                             "line3d 100,220,180 340,220,180 s0 c9",
                             "line3d 100,220,180 100,40,180 s0 c9",
                         }))
      << "the category axis shades the floor by default";

  // Removing the category axis' frame takes away the floor's shading and outline together with the
  // floor half of the depth grid, while the wall half stays. The shading now comes from the values
  // axis and fills the side wall, and without the secondary line the depth line at the top (y 40)
  // disappears.
  graph->categoryAxis->frame = BGR_LINE_NONE;
  graph->valuesAxis->shadeBackEdge = 1;
  graph->seriesAxis->secondaryLine = BGR_LINE_NONE;
  EXPECT_EQ(firstPass(), (Lines{
                             "quad3d 100,40,0 100,40,240 100,220,240 100,220,0 fill2 c51",
                             "outline3d 100,40,0 100,40,240 100,220,240 100,220,0 s0 c51",
                             "outline3d 100,40,240 340,40,240 340,220,240 100,220,240 s0 c51",
                             "line3d 100,220,0 100,220,240 s0 c9",
                             "line3d 100,220,60 100,40,60 s0 c9",
                             "line3d 100,220,120 100,40,120 s0 c9",
                             "line3d 100,220,180 100,40,180 s0 c9",
                         }))
      << "no floor, so no grid along it";

  // Both functions answer -1 for an axis other than the series axis. The values axis is given a
  // grid line first, so a missing line cannot be the cause. The series axis without a grid line
  // yields 1 instead, which keeps "nothing to draw" distinct from "wrong axis".
  EXPECT_EQ(bgrDrawDepthAxisWall(100, 340, 220, 40, 0, 240, graph->valuesAxis), -1);
  graph->valuesAxis->majorGridLine = 0;
  EXPECT_EQ(bgrDrawDepthGrid(100, 340, 220, 40, 0, 240, graph->valuesAxis), -1);
  graph->seriesAxis->majorGridLine = BGR_LINE_NONE;
  EXPECT_EQ(bgrDrawDepthGrid(100, 340, 220, 40, 0, 240, graph->seriesAxis), 1);
}

// The back lines are the front ones moved by (12, -12): the axis line from 100,220 to 340,220
// reappears from 112,208 to 352,208. The grid line for 20 moves from y 184 to 172 in the same way,
// and a connector joins it to the axis at the front.
TEST_F(AxisDrawing, ThreeDObjectBarsDoubleTheLinesBehindThem) {
  useType(8);
  columns();
  graph->valuesAxis->majorGridLine = 2;
  graph->valuesAxis->secondaryLine = 0;
  secondPass();
  // Bars 34 pixels wide stand 12 pixels deep up and to the right.
  const Lines all = elements("line ");
  // The prefix "line " ends in a space to keep out "line3d" elements. Only the first four lines
  // are compared in order; the checks after them look for whole lines anywhere in the list.
  EXPECT_EQ(Lines(all.begin(), all.begin() + 4), (Lines{
                                                     "line 112,208 352,208 s0 k99999 c10",
                                                     "line 100,220 112,208 s0 k99999 c10",
                                                     "line 340,220 352,208 s0 k99999 c10",
                                                     "line 100,220 340,220 s0 k99999 c10",
                                                 }))
      << "the back line, its two connectors, then the axis line";
  const auto has = [&all](const char* line) { return std::find(all.begin(), all.end(), line) != all.end(); };
  EXPECT_TRUE(has("line 112,208 112,28 s0 k99999 c11"));
  EXPECT_TRUE(has("line 100,40 112,28 s0 k99999 c11")) << "one connector, at the top";
  EXPECT_TRUE(has("line 352,208 352,28 s0 k99999 c11")) << "the secondary line at the back";
  EXPECT_TRUE(has("line 112,172 352,172 s2 k99999 c11")) << "grid lines at the back";
  EXPECT_TRUE(has("line 100,184 112,172 s2 k99999 c11"))
      << "joined to the axis";
}

// Each of the three decades takes 180 / 3 = 60 pixels. The tick for 2 lies at 220 - 60 * log10(2),
// about 202, and the one for 9 at about 163. The eight ticks per decade appear although
// minorDivisions is 1, so that count does not set their number here.
TEST_F(AxisDrawing, CommonLogAxesTickTwoToNineInEveryDecade) {
  columns();
  BgrAxis* axis = fixedValues(1, 1000, 1);
  axis->scaleType = 1;
  axis->divisions = 3;
  axis->minorTick = 1;
  axis->minorDivisions = 1;
  bgrDrawAxisV(100, 340, 220, 40, 0, 240, axis);
  Lines ticks;
  // Minor ticks run inwards from x 100 to 103, their length of 2 plus one pixel. The axis line
  // starts at x 100 as well, so the end point is what separates the ticks from it.
  for (const std::string& line : elements("line 100,"))
    if (line.find(" 103,") != std::string::npos) ticks.push_back(line);
  // Has to be an ASSERT: the next check reads eight entries from the vector and would run past its
  // end if fewer ticks had been found.
  ASSERT_EQ(ticks.size(), 3u * 8) << "inside minor ticks in the three decades";
  EXPECT_EQ(Lines(ticks.begin(), ticks.begin() + 8), (Lines{
                                                          "line 100,202 103,202 s0 k-1 c11",
                                                          "line 100,191 103,191 s0 k-1 c11",
                                                          "line 100,184 103,184 s0 k-1 c11",
                                                          "line 100,178 103,178 s0 k-1 c11",
                                                          "line 100,173 103,173 s0 k-1 c11",
                                                          "line 100,169 103,169 s0 k-1 c11",
                                                          "line 100,166 103,166 s0 k-1 c11",
                                                          "line 100,163 103,163 s0 k-1 c11",
                                                      }));
  EXPECT_EQ(elements("text").size(), 4u);
  EXPECT_EQ(elements("line 96,").size(), 4u) << "major ticks at 1, 10, 100 and 1000";
}

// Two minor divisions split each step of 20 in half, so the first minor position is the value 10,
// at 220 - 18 = 202.
TEST_F(AxisDrawing, MinorTicksAndGridLinesOfALinearAxis) {
  columns();
  BgrAxis* axis = graph->valuesAxis;
  axis->minorTick = 1;
  axis->minorDivisions = 2;
  axis->minorGridLine = 1;
  bgrDrawAxisV(100, 340, 220, 40, 0, 240, axis);
  EXPECT_EQ(elements("line 100,202"), (Lines{"line 100,202 103,202 s0 k-1 c11", "line 100,202 340,202 s1 k99999 c11"}))
      << "one inside tick and one dashed grid line halfway";
  // The prefix also matches the axis line, which starts at 100,220, and that is the one element
  // expected. A minor tick or grid line for 110, half a step above the maximum, would be at y 22
  // and raise the count.
  EXPECT_EQ(elements("line 100,22").size(), 1u) << "none beyond the top";
  EXPECT_EQ(elements(" s1 ").size(), 0u);
}

// Labelling starts with the first category and then skips two at a time, which gives numbers 1, 4
// and 7. The ticks ignore labelEvery.
TEST_F(AxisDrawing, LabelEveryThirdCategoryStillTicksEach) {
  columns({"A", "B", "C", "D", "E", "F", "G"});
  graph->categoryAxis->labelEvery = 3;
  bgrDrawAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis);
  Lines shown;
  for (const std::string& text : elements("text")) shown.push_back(text.substr(0, 8));
  EXPECT_EQ(shown, (Lines{"text \"A\"", "text \"D\"", "text \"G\""}));
  EXPECT_EQ(elements("line").size(), 1u + 7) << "the axis line and seven ticks";
  EXPECT_EQ(graph->categoryAxis->labelText, nullptr);
}

// Zero lies a third of the way up the range of 150, at 220 - 180 * 50 / 150 = 160.
TEST_F(AxisDrawing, AValuesAxisAcrossZeroGetsAnOriginLine) {
  columns();
  fixedValues(-50, 100, 50)->divisions = 3;
  secondPass();
  Lines shown;
  // Values labels are right-aligned (a2) and category labels centred (a1), which is how the two
  // are told apart. Searching from position 6, just after the opening quote, cuts the line behind
  // the closing quote.
  for (const std::string& text : elements("text \"")) {
    if (text.find(" a2/") != std::string::npos) shown.push_back(text.substr(0, text.find(' ', 6)));
  }
  EXPECT_EQ(shown, (Lines{"text \"0\"", "text \"50\"", "text \"100\"", "text \"-50\""}))
      << "up from the origin, then down";
  EXPECT_EQ(elements("line 100,160 340,160"), (Lines{"line 100,160 340,160 s0 k-1 c10"}))
      << "solid, across the plot, reporting the category axis";
  EXPECT_EQ(elements("line 152,"), (Lines{"line 152,220 152,225 s0 k-1 c10", "line 152,160 152,165 s0 k-1 c10"}))
      << "the category ticks run along the origin line too";
  // One major tick each for -50, 0, 50 and 100: drawing outwards from the origin must not tick
  // zero twice.
  EXPECT_EQ(elements("line 96,").size(), 4u);
}

// A line graph's categories span the full width, from edge to edge, which leaves a lone one
// without a span; it goes to (100 + 340) / 2 = 220. Its four characters of 5 pixels make the box
// 20 wide, starting at 210.
TEST_F(AxisDrawing, ASingleCategoryOfALineGraphStandsInTheMiddle) {
  useType(11);
  columns({"Only"});
  bgrDrawAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis);
  EXPECT_EQ(elements("text"), (Lines{"text \"Only\" 220,226 a1/0 box 210,226,20,30"}));
  bgrResetDrawContext(graph->drawContext);
  bgrCategoryAddText(graph->categories, "Next", 0, 1);
  bgrDrawAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis);
  EXPECT_EQ(elements("line 340,"), (Lines{"line 340,220 340,225 s0 k-1 c10"})) << "two categories: both ends";
}

// Series are taken in name order, not in the order they were added, so East comes first at depth
// 60. The labels stand right of the box at 340 + 6 = 346.
TEST_F(AxisDrawing, ThreeSeriesStandAtQuartersOfTheDepthOverlaysFirst) {
  useType(7);
  columns({"A", "B", "C"}, {"North", "South", "East"});
  bgrDrawDepthAxisLabels(100, 340, 220, 40, 0, 240, graph->seriesAxis);
  EXPECT_EQ(elements(), (Lines{
                            "text3d \"East\" 346,215,60 a0/0 box 346,215,40,10 series",
                            "line3d 340,220,60 344,220,60 s0 c9",
                            "text3d \"North\" 346,215,120 a0/0 box 346,215,40,10 series",
                            "line3d 340,220,120 344,220,120 s0 c9",
                            "text3d \"South\" 346,215,180 a0/0 box 346,215,40,10 series",
                            "line3d 340,220,180 344,220,180 s0 c9",
                        }));

  bgrResetDrawContext(graph->drawContext);
  // Series numbers start at 1 and follow the sorted order, so number 3 is South. As an overlay it
  // moves to depth 60, and East and North keep their order behind it. Switching the major ticks
  // off removes the tick lines but leaves the labels.
  bgrGraphSeries(3, graph)->overlay = 1;
  graph->seriesAxis->majorTick = 0;
  bgrDrawDepthAxisLabels(100, 340, 220, 40, 0, 240, graph->seriesAxis);
  EXPECT_EQ(elements(), (Lines{
                            "text3d \"South\" 346,215,60 a0/0 box 346,215,40,10 series",
                            "text3d \"East\" 346,215,120 a0/0 box 346,215,40,10 series",
                            "text3d \"North\" 346,215,180 a0/0 box 346,215,40,10 series",
                        }))
      << "the overlay takes the front";
  EXPECT_EQ(bgrDrawDepthAxisLabels(100, 340, 220, 40, 0, 240, graph->valuesAxis), -1);
}

// Two categories are 96 pixels apart, but at a right angle the box length is capped at the largest
// label, here 10. Half of that is subtracted from the tick: 172 - 5 = 167.
TEST_F(AxisDrawing, NinetyDegreeLabelsEndAtTheLabelAreaCentredOnTheTick) {
  columns({"North", "South"});
  rotateLabels(900);
  bgrDrawAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis);
  // The labels are 10 pixels wide once turned; each is right-aligned (its
  // end at the label area) and moved left by half that width.
  EXPECT_EQ(elements("text"), (Lines{"text \"North\" 167,226 a2/0 box 167,226,10,30 clip",
                                     "text \"South\" 263,226 a2/0 box 263,226,10,30 clip"}));
  EXPECT_EQ(elements("line 172,"), (Lines{"line 172,220 172,225 s0 k-1 c10"})) << "the tick stays in the middle";
}

// In this graph type the axes swap directions while their codes stay with them, so the horizontal
// line reports c11. The value 20 lies at 100 + 240 / 5 = 148, and its box is as wide as the widest
// label, "100", at 15 pixels: 148 - 15 / 2 = 141.
TEST_F(AxisDrawing, BarGraphsRunTheirValuesAcrossAndTheirCategoriesUp) {
  useType(1);
  columns();
  BgrAxis* values = graph->valuesAxis;
  values->minorTick = 1;
  values->minorDivisions = 2;
  bgrDrawAxisH(100, 340, 220, 40, 0, 240, values);
  bgrDrawAxisV(100, 340, 220, 40, 0, 240, graph->categoryAxis);
  const Lines all = elements();
  EXPECT_EQ(Lines(all.begin(), all.begin() + 5), (Lines{
                                                     "line 100,220 340,220 s0 k99999 c11",
                                                     "text \"0\" 100,226 a1/0 box 93,226,15,30",
                                                     "line 100,220 100,225 s0 k-1 c11",
                                                     "line 124,218 124,221 s0 k-1 c11",
                                                     "text \"20\" 148,226 a1/0 box 141,226,15,30",
                                                 }))
      << "values along the bottom with a minor tick halfway";
  Lines categories;
  for (const std::string& line : all)
    if (line.find(" a2/0") != std::string::npos) categories.push_back(line.substr(0, line.find(" box")));
  EXPECT_EQ(categories, (Lines{"text \"A\" 94,176 a2/0", "text \"B\" 94,125 a2/0", "text \"C\" 94,74 a2/0"}))
      << "categories from the bottom up, centred on their groups";
  // The category axis is refused with -1 here even though a bar graph is set up: the continuous
  // form does not take it.
  EXPECT_EQ(bgrDrawContinuousAxisH(100, 340, 220, 40, 0, 240, graph->categoryAxis), -1);
}

// The negative elevation puts the category axis on top, anchored at 40 - 6 = 34 with its box
// reaching up 30 pixels to y 4. The positive rotation puts the values axis on the right, at 340 +
// 6 = 346.
TEST_F(AxisDrawing, FlippedAxesStandAboveAndRightOfTheBox) {
  useType(7);
  columns();
  graph->elevationDegrees = -20;
  graph->rotationDegrees = 20;
  // useType() built the matrix before the angles were changed, so it is built again for the new
  // view before anything is drawn.
  bgrBuildViewMatrix(graph->drawContext->view);
  secondPass();
  const Lines all = elements();
  EXPECT_EQ(Lines(all.begin(), all.begin() + 3), (Lines{
                                                     "line3d 100,40,0 340,40,0 s0 c10",
                                                     "text3d \"A\" 152,34,0 a1/1 box 150,4,5,30",
                                                     "line3d 152,36,0 152,41,0 s0 c10",
                                                 }))
      << "the category axis along the top, its labels standing above it, its ticks pointing up";
  // The category axis accounts for the first seven elements, its line plus a label and a tick for
  // each of three categories, so the values axis begins at index 7.
  EXPECT_EQ(Lines(all.begin() + 7, all.begin() + 10), (Lines{
                                                          "line3d 340,220,0 340,40,0 s0 c11",
                                                          "text3d \"0\" 346,215,0 a0/0 box 346,215,40,10",
                                                          "line3d 340,220,0 345,220,0 s0 c11",
                                                      }))
      << "the values axis along the right, its labels left-aligned beyond its ticks";
}

}  // namespace
