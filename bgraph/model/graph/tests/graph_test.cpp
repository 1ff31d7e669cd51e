// The graph object: a new graph's parts and defaults, the type table and
// switching types across families, resetting data, the axis data types a
// graph accepts, the title's change flag, the area hit test and highlight
// on a laid-out graph, and destruction with and without a label report.
#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_areas.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

// Exercises the graph object from creation to destruction, mostly on the fixture's 400 by 300
// column graph. Type changes drive many of the tests, because family, flags, legend, axes and
// sample data all follow the type. Tests that need areas set the layout by hand through layOut
// instead of drawing. Those about ownership count the heap's pieces and the GDI objects before and
// after. Tests that loop over cases share one graph, so a case starts from the state the previous
// one left.
TEST_F(GraphTest, ANewGraphIsAColumnGraphWithItsPartsAndDefaults) {
  EXPECT_EQ(graph->type, 6);
  EXPECT_EQ(graph->family, BGR_FAMILY_COLUMN);
  EXPECT_EQ(graph->frame, 1);
  EXPECT_EQ(graph->overlap, 0.0);
  EXPECT_EQ(graph->spacing, 1.0);
  EXPECT_EQ(graph->seriesSortMode, 1);
  ASSERT_NE(graph->categories, nullptr);
  EXPECT_EQ(graph->categories->sortMode, 1);
  ASSERT_NE(graph->legend, nullptr);
  EXPECT_EQ(graph->legend->position, BGR_LEGEND_BOTTOM);
  EXPECT_EQ(graph->legend->partKind(), 8);
  ASSERT_NE(graph->attributes, nullptr);
  EXPECT_EQ(bgrBrushColor(graph->attributes->fore), 0x000000u);
  EXPECT_EQ(bgrBrushColor(graph->attributes->back), 0xFFFFFFu);
  // Half of the white background in each channel: 255 / 2 = 127 = 0x7F.
  EXPECT_EQ(bgrBrushColor(graph->attributes->shade), 0x7F7F7Fu);
  EXPECT_EQ(graph->marginX, 32);  // 400 x 0.08
  // 300 x 0.08.
  EXPECT_EQ(graph->marginY, 24);
  EXPECT_EQ(graph->changed, 1);
  EXPECT_EQ(graph->sampleMode, 0);
  EXPECT_EQ(graph->labelReport, 0);
  EXPECT_EQ(graph->ownsLabelReport, 1);
  EXPECT_EQ(graph->axisTypeChange, 1);
  EXPECT_EQ(graph->elevationDegrees, 20);
  EXPECT_EQ(graph->perspectiveValue, 2);
  ASSERT_NE(graph->title, nullptr);
  const char* title = nullptr;
  graph->title->getText(&title);
  EXPECT_STREQ(title, "") << "string 1008 is absent";
  ASSERT_NE(graph->title->format, nullptr);
  EXPECT_EQ(graph->title->format->logFont.lfWeight, 700);
  // In whole numbers, from left to right: 300 / 20 = 15, 15 * 3 = 45, 45 / 2 = 22. The title is
  // half again as high as the default font.
  EXPECT_EQ(graph->title->format->logFont.lfHeight, 300 / 20 * 3 / 2);
  EXPECT_EQ(graph->title->format->alignment, 1);
  EXPECT_EQ(bgrGraphAxis(0, graph), graph->seriesAxis);
  EXPECT_EQ(bgrGraphAxis(1, graph), graph->categoryAxis);
  EXPECT_EQ(bgrGraphAxis(2, graph), graph->valuesAxis);
  // Roles run 0..2, so 3 is the first without an axis.
  EXPECT_EQ(bgrGraphAxis(3, graph), nullptr);
  EXPECT_EQ(graph->seriesAxis->partKind(), 9);
  EXPECT_EQ(graph->categoryAxis->partKind(), 10);
  EXPECT_EQ(graph->valuesAxis->partKind(), 11);
  EXPECT_EQ(graph->hasAxes(), 1);
}

TEST_F(GraphTest, EveryTypeSetsItsFamilyFlagsAndViewDefaults) {
  // Written out as plain numbers instead of read through bgrGraphTypeInfo, so that a wrong row in
  // the type table shows up here. A family has the number of its first type: types 6 to 10 are all
  // family 6.
  struct Row {
    int16_t family, is3D, stacked, objects;
  } rows[17] = {
      {0, 0, 0, 0},  {1, 0, 0, 0},  {1, 1, 0, 0},  {1, 0, 0, 1},  {1, 0, 1, 0},  {1, 0, 1, 1},
      {6, 0, 0, 0},  {6, 1, 0, 0},  {6, 0, 0, 1},  {6, 0, 1, 0},  {6, 0, 1, 1},  {11, 0, 0, 0},
      {12, 0, 0, 0}, {13, 0, 0, 0}, {12, 1, 0, 0}, {0, 1, 0, 0},  {11, 1, 0, 0},
  };
  // Runs downwards from 16 so that no step asks for the current type, which would answer 1, and so
  // that the graph ends on type 0, which the refused types below rely on.
  for (int16_t type = 16; type >= 0; --type) {
    EXPECT_EQ(bgrSetGraphType(type, 0, graph), 0) << type;
    const Row& row = rows[type];
    EXPECT_EQ(graph->family, row.family) << type;
    EXPECT_EQ(graph->is3D, row.is3D) << type;
    EXPECT_EQ(graph->stacked, row.stacked) << type;
    EXPECT_EQ(graph->has3DObjects, row.objects) << type;
    const bool pie3D = type == 14;
    EXPECT_EQ(graph->elevationDegrees, pie3D ? -60 : 20) << type;
    EXPECT_EQ(graph->rotationDegrees, -20) << type;
    EXPECT_EQ(graph->perspectiveValue, pie3D ? 1 : 2) << type;
    EXPECT_EQ(graph->depth, pie3D ? 0.5 : 1.0) << type;
    // Only the pie family, 12, goes without axes.
    EXPECT_EQ(graph->hasAxes(), row.family == 12 ? 0 : 1) << type;
    EXPECT_EQ(bgrTypeFromIndex(type), type);
  }
  EXPECT_EQ(bgrTypeFromIndex(17), 88);
  EXPECT_EQ(bgrTypeFromIndex(-1), 88);
  // 17 is the first number past the table, 88 is what bgrTypeFromIndex answers for no type, and -1
  // tests the lower bound.
  for (int16_t refused : {17, 88, -1}) {
    EXPECT_EQ(bgrSetGraphType(refused, 0, graph), -1) << refused;
    EXPECT_EQ(graph->type, 0) << "the type stays, so type and family agree";
    EXPECT_EQ(graph->family, 0);
  }
  EXPECT_EQ(bgrTypeName(3), nullptr) << "no type has a name";
  EXPECT_EQ(bgrSetGraphTypeByName("column", 0, graph), -1);
}

TEST_F(GraphTest, SwitchingTypesAcrossFamiliesMovesTheLegendAndAxisTexts) {
  EXPECT_EQ(bgrSetGraphType(14, 0, graph), 0);
  EXPECT_EQ(graph->legend->position, BGR_LEGEND_LEFT);
  EXPECT_STREQ(graph->legend->textPart->labelExpression.text, "category");
  EXPECT_EQ(bgrSetGraphType(6, 0, graph), 0);
  EXPECT_EQ(graph->legend->position, BGR_LEGEND_BOTTOM);
  EXPECT_STREQ(graph->legend->textPart->labelExpression.text, "series");
  EXPECT_EQ(graph->valuesAxis->labelPart->alignment, 2) << "a column graph's values axis is vertical";
  // lfEscapement counts tenths of a degree, so 900 is text turned by 90 degrees.
  EXPECT_EQ(graph->valuesAxis->title->format->logFont.lfEscapement, 900);

  EXPECT_EQ(bgrSetGraphType(1, 0, graph), 0);
  EXPECT_EQ(graph->valuesAxis->labelPart->alignment, 1) << "a bar graph's values axis is horizontal";
  // In a bar graph the two axes change places, so now the category axis is the vertical one with
  // the turned title.
  EXPECT_EQ(graph->categoryAxis->title->format->logFont.lfEscapement, 900);

  EXPECT_EQ(bgrSetGraphType(13, 0, graph), 0);
  EXPECT_EQ(graph->categoryAxis->dataType, BGR_TYPE_NUMBER) << "a scatter graph's category axis holds numbers";
  EXPECT_EQ(graph->categoryAxis->maximum, 100.0);

  graph->legend->position = BGR_LEGEND_NONE;
  // Pie types and others take turns, so both of the positions a type change can choose are tried
  // against the hidden legend. The last type, 0, is the current one for the check below.
  for (int16_t type : {12, 6, 14, 0}) {
    bgrSetGraphType(type, 0, graph);
    EXPECT_EQ(graph->legend->position, BGR_LEGEND_NONE) << type;
  }

  // The type changes above left the mark set; it is cleared to show which of the next calls sets
  // it.
  graph->changed = 0;
  HWND report = CreateWindow("static", "labels", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // A new graph has ownsLabelReport set, so this window now belongs to it and goes with the next
  // real type change.
  graph->labelReport = report;
  // The early return comes before both the change mark and the destruction of the report, so
  // neither happens.
  EXPECT_EQ(bgrSetGraphType(0, 0, graph), 1) << "the current type";
  EXPECT_EQ(graph->changed, 0);
  EXPECT_TRUE(IsWindow(report));
  EXPECT_EQ(bgrSetGraphType(11, 0, graph), 0);
  EXPECT_EQ(graph->changed, 1);
  EXPECT_FALSE(IsWindow(report)) << "a type change destroys the graph's own label report";
  EXPECT_EQ(graph->labelReport, 0);
}

TEST_F(GraphTest, ResetModesDeleteSeriesCategoriesOrPoints) {
  struct Case {
    int16_t mode;
    // Mode 0 deletes series and categories, 1 the series, 2 the categories with the points, and 3
    // the points alone. The points column matters only for modes 2 and 3, as the others leave no
    // series to look at.
    int32_t series, categories, points;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 5, 0}, {2, 3, 0, 0}, {3, 3, 5, 0}};
  for (const Case& c : cases) {
    // Filled again for each case because the previous reset emptied it. The counts are asserted
    // first so that the zeros afterwards can only come from the reset.
    ASSERT_EQ(bgrSampleData(graph), 0);
    ASSERT_EQ(bgrGraphSeriesCount(graph), 3);
    ASSERT_EQ(bgrCategoryListSize(graph->categories), 5);
    ASSERT_EQ(bgrSeriesPointCount(bgrGraphSeries(2, graph)), 5);
    graph->changed = 0;
    EXPECT_EQ(bgrResetGraphData(c.mode, graph), 0) << c.mode;
    EXPECT_EQ(graph->changed, 1);
    EXPECT_EQ(bgrGraphSeriesCount(graph), c.series) << c.mode;
    EXPECT_EQ(bgrCategoryListSize(graph->categories), c.categories) << c.mode;
    for (int32_t s = 1; s <= bgrGraphSeriesCount(graph); ++s)
      EXPECT_EQ(bgrSeriesPointCount(bgrGraphSeries(s, graph)), c.points) << c.mode;
  }
  // Modes are 0..3; these are the nearest numbers on either side.
  EXPECT_EQ(bgrResetGraphData(4, graph), -1);
  EXPECT_EQ(bgrResetGraphData(-1, graph), -1);
}

TEST_F(GraphTest, SampleDataFollowsTheFamilyAndTheAxisTypes) {
  EXPECT_EQ(bgrSampleData(graph), 0);
  EXPECT_EQ(graph->sampleMode, 1);
  const char* name = nullptr;
  // A new graph has series sort mode 1, so the samples stand in rising name order: Mac, Unix,
  // Windows.
  bgrGraphSeries(3, graph)->nameValue->getText(&name);
  EXPECT_STREQ(name, "Windows");
  BgrValue* category = nullptr;
  ASSERT_EQ(bgrCategoryAt(2, &category, graph->categories), 0);
  const char* text = nullptr;
  category->getText(&text);
  EXPECT_STREQ(text, "B");
  bgrGraphSeries(2, graph)->nameValue->getText(&name);
  EXPECT_STREQ(name, "Unix") << "the series go in name order";
  double y = 0;
  // Points, like series, are numbered from 1.
  bgrSeriesPointAt(2, bgrGraphSeries(2, graph))->yValue->getNumber(&y);
  EXPECT_EQ(y, 150) << "Unix's second point";

  // The sample of a single series is a mode of its own, 2, which the type change below has to
  // keep.
  EXPECT_EQ(bgrSampleDataSeries(0, graph), 0);
  EXPECT_EQ(graph->sampleMode, 2);
  EXPECT_EQ(bgrGraphSeriesCount(graph), 1);
  bgrGraphSeries(1, graph)->nameValue->getText(&name);
  EXPECT_STREQ(name, "Series 1");

  // Without `withSample` the type change goes through bgrSetSampleMode, which refills by the
  // current mode; the three-series sample would show as a count of 3.
  bgrSetGraphType(12, 0, graph);
  EXPECT_EQ(bgrGraphSeriesCount(graph), 1) << "the type change refreshed sample mode 2";
  // With `withSample` the full filler runs whatever the mode was, so the mode goes back from 2 to
  // 1.
  bgrSetGraphType(13, 1, graph);
  EXPECT_EQ(graph->sampleMode, 1);
  EXPECT_EQ(bgrGraphSeriesCount(graph), 3);
  EXPECT_EQ(bgrCategoryListSize(graph->categories), 0) << "scatter points carry their own x";
  double x = 0;
  bgrSeriesPointAt(4, bgrGraphSeries(1, graph))->xValue->getNumber(&x);
  EXPECT_EQ(x, 62) << "Mac, the second sample series, at its own x values";
}

TEST_F(GraphTest, AxisDataTypesAreAcceptedByRoleAndFamily) {
  // Data type 1 is text and 2 is numbers. The rows show the same question answered differently by
  // role and family: text suits the category axis of a column graph but not of a scatter graph,
  // and type 3 suits the values axis of a column graph but not of a pie.
  struct Case {
    int16_t type;  // graph type
    int16_t role, dataType, accepted;
  } cases[] = {
      {6, 0, 1, 1},  {6, 0, 2, 0},  {6, 1, 1, 1},  {6, 1, 4, 1},  {13, 1, 1, 0}, {13, 1, 2, 1},
      {6, 2, 1, 0},  {6, 2, 3, 1},  {12, 2, 3, 0}, {12, 2, 2, 1}, {9, 2, 5, 0},  {9, 2, 2, 1},
      {6, 3, 1, 0},
  };
  for (const Case& c : cases) {
    bgrSetGraphType(c.type, 0, graph);
    EXPECT_EQ(bgrAcceptAxisType(c.role, c.dataType, graph), c.accepted)
        << "type " << c.type << " role " << c.role << " data " << c.dataType;
  }

  bgrSetGraphType(6, 0, graph);
  // Set directly, so that the checks do not depend on what the type changes above left in the
  // axes.
  graph->categoryAxis->dataType = BGR_TYPE_STRING;
  graph->valuesAxis->dataType = BGR_TYPE_NUMBER;
  ASSERT_EQ(bgrSampleData(graph), 0);
  EXPECT_EQ(bgrCheckPointTypes(1, 2, graph), 1);
  EXPECT_EQ(bgrCategoryListSize(graph->categories), 5) << "the axes' own types change nothing";
  // Type 4 is accepted for the category axis but differs from its text type, so the axis takes it
  // over and the old data goes.
  EXPECT_EQ(bgrCheckPointTypes(4, 2, graph), 1);
  EXPECT_EQ(graph->categoryAxis->dataType, 4);
  EXPECT_EQ(bgrCategoryListSize(graph->categories), 0) << "a new category type clears points and categories";
  EXPECT_EQ(bgrSeriesPointCount(bgrGraphSeries(1, graph)), 0);
  // Refused because of the second argument: the values axis takes no text.
  EXPECT_EQ(bgrCheckPointTypes(4, 1, graph), 0);
}

TEST_F(GraphTest, TheTitleMarksTheGraphChangedOnlyWhenItsShapeChanges) {
  // One plain text for another leaves the mark alone, and so does a text with the same number of
  // ~n. A title that appears, disappears or gains a ~n sets it.
  struct Case {
    const char* from;
    const char* to;
    int16_t changed;
  } cases[] = {
      {"", "", 0},           {"Sales", "Costs", 0}, {"", "Sales", 1},
      {"Sales", "", 1},      {"a~nb", "c~nd", 0},   {"ab", "a~nb", 1},
  };
  for (const Case& c : cases) {
    bgrSetTitle(c.from, graph);
    // Setting the first title may itself have marked the graph, so the mark is cleared between the
    // two calls.
    graph->changed = 0;
    EXPECT_EQ(bgrSetTitle(c.to, graph), 0);
    EXPECT_EQ(graph->changed, c.changed) << c.from << " -> " << c.to;
    const char* text = nullptr;
    graph->title->getText(&text);
    EXPECT_STREQ(text, c.to);
  }
}

// A hand-set layout: horizontal labels along the bottom (area 6), vertical
// labels down the left (area 7).
void layOut(BgrGraph* graph) {
  BgrLayout* layout = graph->layout;
  // Area 6 spans x 50 to 350 and y 250 to 280, area 7 x 10 to 50 and y 20 to 250, and the title,
  // area 0, x 100 to 300 and y 0 to 20. The points in the tests below are chosen from these
  // bounds.
  layout->x[6] = 50, layout->y[6] = 250, layout->width[6] = 300, layout->height[6] = 30;
  layout->x[7] = 10, layout->y[7] = 20, layout->width[7] = 40, layout->height[7] = 230;
  layout->x[0] = 100, layout->y[0] = 0, layout->width[0] = 200, layout->height[0] = 20;
}

TEST_F(GraphTest, TheLabelAreasAnswerForTheirAxesByFamily) {
  layOut(graph);
  // Kind 10 is the category axis and 11 the values axis. The point (100, 260) lies in area 6 and
  // (20, 100) in area 7, and a bar graph swaps the axes that answer there. (200, 100) lies in no
  // area set here, and a pie has no axes, so its hit in area 6 finds nothing.
  struct Case {
    int16_t type;
    POINT point;
    int16_t kind;  // 0: none found
  } cases[] = {
      {6, {100, 260}, 10}, {6, {20, 100}, 11}, {1, {100, 260}, 11}, {1, {20, 100}, 10},
      {6, {200, 100}, 0},  {12, {100, 260}, 0},
  };
  for (const Case& c : cases) {
    bgrSetGraphType(c.type, 0, graph);
    // Reset for each case, since the result is 0 whether or not an axis is found and only the kind
    // tells.
    int16_t kind = 0;
    EXPECT_EQ(bgrAxisAt(0, c.point.x, c.point.y, &kind, graph), 0);
    EXPECT_EQ(kind, c.kind) << "type " << c.type << " at " << c.point.x << "," << c.point.y;
  }

  POINT points[5];
  // The 5 and 7 shift the outline: its left edge is 50 + 5 = 55 and its bottom 250 + 30 + 7 = 287.
  // Five points come back because the last one repeats the first to close the shape.
  EXPECT_EQ(bgrAreaPolygon(6, 5, 7, points, graph), 0);
  EXPECT_EQ(points[0].x, 55);
  EXPECT_EQ(points[2].y, 287);
  EXPECT_EQ(points[4].x, points[0].x);
  // Type 7 is a 3D column graph, where the answers for areas differ: the title, area 0, still has
  // an outline.
  bgrSetGraphType(7, 0, graph);
  EXPECT_EQ(bgrAreaPolygon(3, 0, 0, points, graph), -1) << "a 3D axis title that was never drawn";
  EXPECT_EQ(bgrAreaPolygon(9, 0, 0, points, graph), -1);
  EXPECT_EQ(bgrAreaPolygon(0, 0, 0, points, graph), 0);
}

// The label areas of a 3D graph are outlined where the view shows them: at
// the front of the plot box, or at its back for the horizontal labels when
// a negative elevation looks at the box from below.
TEST_F(GraphTest, ThreeDLabelAreasAreProjectedAtTheirDepth) {
  layOut(graph);
  BgrLayout* layout = graph->layout;
  layout->x[2] = 0, layout->y[2] = 0, layout->width[2] = 400, layout->height[2] = 300;
  bgrSetGraphType(7, 0, graph);
  BgrView3D* view = graph->drawContext->view;
  // Projects through the graph's own view, so the test checks which corner and depth
  // bgrAreaPolygon picks, not the arithmetic of the projection. project works in place, hence the
  // local point.
  auto corner = [view](int32_t x, int32_t y, int32_t z) {
    BgrPoint3D point{x, y, z};
    view->project(&point);
    return POINT{point.x, point.y};
  };
  // Type 7 has depth 1.0, so this is 300 + 0.5 cut to 300, less 2 = 298. Adding 0.5 before the
  // cast rounds to the nearest.
  const int32_t back = static_cast<int32_t>(300 * graph->depth + 0.5) - 2;
  struct Case {
    int16_t elevation;
    int32_t depth;
  } cases[] = {{20, 0}, {-30, back}};
  for (const Case& c : cases) {
    graph->elevationDegrees = c.elevation;
    // The elevation was written straight into the field, so the view is built again before
    // anything is projected with it.
    view->build();
    POINT points[5];
    ASSERT_EQ(bgrAreaPolygon(6, 0, 0, points, graph), 0);
    // The first point is the area's top left corner and the third the opposite one: 50 + 300 = 350
    // and 250 + 30 = 280.
    const POINT expected = corner(50, 250, c.depth);
    EXPECT_EQ(points[0].x, expected.x) << c.elevation;
    EXPECT_EQ(points[0].y, expected.y) << c.elevation;
    const POINT far = corner(350, 280, c.depth);
    EXPECT_EQ(points[2].x, far.x) << c.elevation;
    EXPECT_EQ(points[2].y, far.y) << c.elevation;
  }
}

TEST_F(GraphTest, HighlightingInvertsTheAreaOfAnObjectCodeOnTheWindow) {
  layOut(graph);
  // The window must be visible, because drawing into the device context of a hidden window is
  // clipped away.
  HWND window = CreateWindow("static", "graph", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  HDC dc = GetDC(window);
  RECT all{0, 0, 400, 300};
  // Painted white so that an inverted pixel reads as black and an untouched one stays white.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(window, dc);
  // The last number is an object code, not an area: 4 is the title, which lies in area 0.
  EXPECT_EQ(bgrHighlightArea(window, 0, 0, 4, graph), 0);
  EXPECT_EQ(bgrHighlightArea(window, 0, 0, 12, graph), 0) << "code 12 highlights nothing";
  EXPECT_EQ(bgrHighlightArea(window, 0, 0, 3, graph), -1);
  EXPECT_EQ(bgrHighlightArea(window, 0, 0, 10, graph), 0) << "category labels: area 6 of a column graph";
  dc = GetDC(window);
  // x 150, y 10 is inside the title's bounds, and y 265 inside area 6. The two white points are in
  // area 7, which was not highlighted, and in the middle of the graph.
  EXPECT_EQ(GetPixel(dc, 150, 10), RGB(0, 0, 0)) << "the title area is inverted";
  EXPECT_EQ(GetPixel(dc, 150, 265), RGB(0, 0, 0)) << "and the category labels";
  EXPECT_EQ(GetPixel(dc, 20, 100), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 150, 100), RGB(255, 255, 255));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// A graph with data, 3D type, bounds, a cached bitmap and its pens and
// brushes made by a fill; with or without a label report.
BgrGraph* busyGraph(PoolHeap* heap, HWND report) {
  BgrGraph* made = bgrCreateGraph(nullptr, heap, 0, 300, 200);
  if (!made) return nullptr;
  bgrSampleData(made);
  bgrSetGraphType(14, 0, made);
  bgrAxisSetRangeText("1", "5", made->valuesAxis);
  // The graph takes over the bitmap and the report window; the tests below expect both to be gone
  // once it is destroyed.
  made->cachedBitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  made->labelReport = report;
  // As after a rendering, the graph's own colours hold shared Windows
  // objects of its context.
  bgrBrushHandle(made->attributes->fore);
  bgrPenHandle(0, false, made->attributes->back);
  return made;
}

TEST_F(GraphTest, DestroyingAGraphRunsItsDestructorsAndLeavesNothingBehind) {
  // Both counts are taken before the graph exists, so any piece or GDI object it leaves behind
  // shows as a difference.
  const uint32_t pieces = heap->livePieces;
  const std::size_t gdiObjects = gdiLiveObjectCount();
  BgrGraph* made = busyGraph(heap, 0);
  ASSERT_NE(made, nullptr);
  // Read now, because the graph must not be used after its destructor has run.
  const uint32_t tag = made->ownerTag;
  // Without SH_DELETE_FREE only the destructor runs and the graph's own memory stays, which is the
  // one piece more below. Freeing the tag then releases it.
  made->shObjectDelete(0);
  EXPECT_EQ(heap->livePieces, pieces + 1) << "the destructor frees every part; only the graph's own piece is left";
  EXPECT_EQ(gdiLiveObjectCount(), gdiObjects);
  shPoolFreeTag(heap, tag);

  for (bool withReport : {false, true}) {
    HWND report = withReport ? CreateWindow("static", "labels", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr) : 0;
    made = busyGraph(heap, report);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(bgrDestroyGraph(made), 0);
    // No piece more this time: bgrDestroyGraph also frees the graph's own memory.
    EXPECT_EQ(heap->livePieces, pieces) << withReport;
    EXPECT_EQ(gdiLiveObjectCount(), gdiObjects) << "no pen, brush or bitmap is left";
    if (withReport) {
      EXPECT_FALSE(IsWindow(report)) << "the owned label report is destroyed";
    }
  }
  EXPECT_EQ(bgrDestroyGraph(nullptr), -1);
}

TEST_F(GraphTest, ACopyIsAGraphOfItsOwnWithCopiesOfEveryPart) {
  bgrSetGraphType(9, 0, graph);
  ASSERT_EQ(bgrSampleData(graph), 0);
  bgrSetTitle("Sales", graph);
  graph->legend->position = 2;
  graph->overlap = 0.25;
  // The copy gets a tag of its own, so its pieces can be freed apart from those of the source.
  const uint32_t tag = shPoolNewTag(heap);
  auto* copy = shObjectNew<BgrGraph>(heap, tag, *graph, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type, 9);
  EXPECT_EQ(copy->family, BGR_FAMILY_COLUMN);
  EXPECT_EQ(copy->stacked, 1);
  EXPECT_EQ(copy->overlap, 0.25);
  EXPECT_EQ(copy->legend->position, 2);
  EXPECT_EQ(copy->sampleMode, 1);
  // A report belongs to one graph, so the copy starts without any, and it starts marked as
  // changed.
  EXPECT_EQ(copy->labelReport, 0);
  EXPECT_EQ(copy->changed, 1);
  ASSERT_EQ(bgrGraphSeriesCount(copy), 3);
  EXPECT_NE(bgrGraphSeries(1, copy), bgrGraphSeries(1, graph));
  EXPECT_EQ(bgrCategoryListSize(copy->categories), 5);
  // The copied axis must point back at its new graph; left on the source, it would work with the
  // wrong graph's data.
  EXPECT_EQ(copy->categoryAxis->graph, copy);
  const char* title = nullptr;
  copy->title->getText(&title);
  EXPECT_STREQ(title, "Sales");

  // Emptying the source first proves the point: a shared series would have lost the value read
  // below.
  bgrResetGraphData(0, graph);
  double y = 0;
  bgrSeriesPointAt(3, bgrGraphSeries(3, copy))->yValue->getNumber(&y);
  EXPECT_EQ(y, 823) << "the copy's points are its own";
  const uint32_t pieces = heap->livePieces;
  // This flag makes the call free the object's memory after its destructor, unlike the 0 used in
  // the destruction test.
  copy->shObjectDelete(SH_DELETE_FREE);
  EXPECT_GT(pieces, heap->livePieces);
  shPoolFreeTag(heap, tag);
}

TEST_F(GraphTest, AGraphFromADefinitionTakesItsSettingsOrTheDefaults) {
  BgrGraphDefinition plain;
  plain.width = 200;
  plain.height = 100;
  plain.back = RGB(200, 100, 50);
  plain.type = 1;  // ignored: the defaults run
  const uint32_t tag = shPoolNewTag(heap);
  auto* fromDefaults = shObjectNew<BgrGraph>(heap, tag, nullptr, plain);
  EXPECT_EQ(fromDefaults->type, 6);
  // Each channel by itself: 200 / 2 = 100, 100 / 2 = 50, 50 / 2 = 25.
  EXPECT_EQ(bgrBrushColor(fromDefaults->attributes->shade), RGB(100, 50, 25)) << "the background halved";
  EXPECT_EQ(fromDefaults->changed, 1);
  fromDefaults->shObjectDelete(SH_DELETE_FREE);

  // Keeps the size and background of the plain definition; clearing useDefaults is what makes the
  // other fields count.
  BgrGraphDefinition saved = plain;
  saved.useDefaults = 0;
  saved.shade = RGB(1, 2, 3);
  saved.type = 4;
  saved.frame = 0;
  saved.legendPosition = 3;
  saved.overlapPercent = 30;
  saved.depthPercent = 250;
  saved.elevation = -10;
  saved.title = "Saved";
  // Element 2 is the values axis, as with the roles. Autoscale is off so that the bounds 10 and 20
  // are kept as given.
  saved.axes[2].autoscale = 0;
  saved.axes[2].dataType = 2;
  saved.axes[2].minimum = 10;
  saved.axes[2].maximum = 20;
  saved.seriesSortMode = 0;
  auto* fromSettings = shObjectNew<BgrGraph>(heap, tag, nullptr, saved);
  EXPECT_EQ(fromSettings->type, 4);
  // The definition sets no such flag here; it comes with type 4, whose table row is stacked.
  EXPECT_EQ(fromSettings->stacked, 1);
  EXPECT_EQ(fromSettings->frame, 0);
  EXPECT_EQ(fromSettings->legend->position, 3);
  // Percents are stored as fractions, 30 as 0.3 and 250 as 2.5, and compared with a tolerance for
  // rounding.
  EXPECT_DOUBLE_EQ(fromSettings->overlap, 0.3);
  EXPECT_DOUBLE_EQ(fromSettings->depth, 2.5);
  // Type 4 by itself brings elevation 20 and depth 1.0, so the saved values have to win over the
  // type's defaults.
  EXPECT_EQ(fromSettings->elevationDegrees, -10);
  EXPECT_EQ(bgrBrushColor(fromSettings->attributes->shade), RGB(1, 2, 3));
  EXPECT_EQ(fromSettings->valuesAxis->autoscale, 0);
  EXPECT_EQ(fromSettings->valuesAxis->maximum, 20.0);
  EXPECT_EQ(fromSettings->seriesSortMode, 0);
  const char* title = nullptr;
  fromSettings->title->getText(&title);
  EXPECT_STREQ(title, "Saved");
  fromSettings->shObjectDelete(SH_DELETE_FREE);
  // Both graphs were made under this tag, so it is freed only after the second is deleted.
  shPoolFreeTag(heap, tag);
}

}  // namespace
