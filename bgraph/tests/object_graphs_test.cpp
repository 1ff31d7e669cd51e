// The graphs of report graph objects over compiled reports in live control
// windows: what the rows become, when a kept graph serves again and when it
// is built anew, the row ranges, the notification of a new graph, and the
// unwinding of a build that runs out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bgraph/api/data_entries.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/api/graph_entries.h"
#include "bgraph/object_graphs.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "bgraph/report_graphs.h"
#include "bgraph/text/graph_data_types.h"
#include "control/notify/notify_codes.h"
#include "control/window/tests/control_window_fixture.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/fault_points.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/paint/paint.h"
#include "platform/kernel/catch_throw.h"
#include "data/graph_layer.h"
#include "render/painters/draw_marks.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Sales by region and year, grouped by region: north 2022 10, 2023 20,
// 2023 5; south 2022 7, 2023 8.
std::string salesReport(const std::string& graph) {
  // The caller's graph attributes land just before the graph's closing parenthesis, so tests vary
  // the graph alone. Of the five data rows, indexes 0 to 2 are north and 3 and 4 south; the tests
  // that set the current row or the shown rows count on that order.
  return "gridform(processing=0 units=1)\n"
         "header(height=0)\nsummary(height=200)\nfooter(height=0)\ndetail(height=20)\n"
         "table(column=(type=char(10) name=region dbname=\"t.region\") column=(type=long name=year "
         "dbname=\"t.year\") column=(type=number name=amount dbname=\"t.amount\") column=(type=date name=day "
         "dbname=\"t.day\") column=(type=datetime name=stamp dbname=\"t.stamp\"))\n"
         "group(level=1 header.height=0 trailer.height=0 by=(\"region\"))\n"
         "column(name=region id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n"
         "graph(name=chart band=summary x=\"0\" y=\"0\" width=\"300\" height=\"200\" " +
         graph +
         ")\n"
         "data(\"north\", 2022, 10, 2022-01-01, 2022-01-01 10:00:00, \"north\", 2023, 20, 2023-01-01, "
         "2023-01-01 00:00:00, \"north\", 2023, 5, 2023-06-01, 2023-06-01 12:30:00, \"south\", 2022, 7, "
         "2022-03-01, 2022-03-01 08:00:00, \"south\", 2023, 8, 2023-03-01, 2023-03-01 09:00:00)\n";
}

// A nonzero return stops the walk, which then hands back the object it stopped at; freeGraphs
// returns 0 instead to go through them all.
int firstGraph(ReportObject*, ObjectRecord*, void*) { return 1; }

// Call open first: it fills the fields that build and graphObject use. The screen DC is held for
// the whole test, since every build measures against it.
class ObjectGraphsTest : public ControlWindowTest {
 protected:
  // A control over the sales report with `graph`'s attributes; its graph
  // object in `object`.
  void open(const std::string& graph) {
    // A failing ASSERT leaves open only, not the test, so the fields must have null defaults that
    // the destructor can cope with.
    report = compiled(salesReport(graph));
    ASSERT_NE(report, nullptr);
    window = control(report, WS_CHILD | WS_VISIBLE, 400, 300);
    ASSERT_NE(window, 0);
    object = forEachObject(report, nullptr, firstGraph, KIND_GRAPH);
    ASSERT_NE(object, nullptr);
    screen = GetDC(window);
  }
  // The DC is 0 when open stopped early or when the test released it itself.
  ~ObjectGraphsTest() override {
    if (screen != 0) ReleaseDC(window, screen);
  }

  // 300 by 200 is the size that salesReport gives the graph object.
  BgrGraph* build() { return bgrBuildObjectGraph(report, object, 0, 300, 200, screen); }

  // Series n's points as "category=value" texts.
  static std::string points(BgrGraph* graph, int32_t n) {
    std::string text;
    // Series and points count from 1, but the values within a point from 0: 0 is the category, 1
    // the value. std::to_string writes six decimals, so 10 reads "10.000000".
    for (int32_t p = 1; p <= bgrApiPointCount(graph, n); ++p) {
      if (!text.empty()) text += " ";
      text += std::string(bgrApiPointText(graph, n, p, 0)) + "=" + std::to_string(bgrApiPointNumber(graph, n, p, 1));
    }
    return text;
  }

  GraphObject* graphObject() { return objectAs<GraphObject>(object); }

  ReportObject* report = nullptr;
  HWND window = 0;
  ObjectRecord* object = nullptr;
  HDC screen = 0;
};

// The sum makes the loader group the rows, so it sorts them by region and year and gives one point
// for each pair instead of one for each row.
const char kSalesGraph[] = "graphtype=\"7\" series=\"region\" category=\"year\" values=\"sum(amount for graph)\"";

TEST_F(ObjectGraphsTest, SeriesAndAggregatedPointsComeFromTheRows) {
  open(kSalesGraph);
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(bgrGraphType(graph), 6);  // syntax 7: column
  ASSERT_EQ(bgrApiSeriesCount(graph), 2);
  EXPECT_STREQ(bgrApiSeriesName(graph, 1), "north");
  EXPECT_STREQ(bgrApiSeriesName(graph, 2), "south");
  // The two north rows of 2023 compare equal, so the loader holds back until the second one and
  // sums both: 20 + 5 = 25.
  EXPECT_EQ(points(graph, 1), "2022=10.000000 2023=25.000000");
  EXPECT_EQ(points(graph, 2), "2022=7.000000 2023=8.000000");
}

TEST_F(ObjectGraphsTest, WithoutAggregateOrSeriesEveryRowIsAPointInRowOrder) {
  // Without grouping each row sets its own point in the single unnamed series: north takes 10, 20,
  // then 5, and south 7, then 8, so the last row of each region stays.
  open("graphtype=\"3\" category=\"region\" values=\"amount\"");
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(bgrApiSeriesCount(graph), 1);
  // Rows with equal categories overwrite each other's point.
  EXPECT_EQ(points(graph, 1), "north=5.000000 south=8.000000");
}

TEST_F(ObjectGraphsTest, RangeZeroBuildsOnceUntilTheReportsGraphsAreReset) {
  open(kSalesGraph);
  report->eventMask |= GFMASK_GRAPHCREATED;
  BgrGraph* first = build();
  ASSERT_NE(first, nullptr);
  // The kept graph comes back as the same pointer, and the count below shows that no second
  // notification went out with it.
  EXPECT_EQ(build(), first);
  auto created = [] {
    return std::count_if(heard.begin(), heard.end(), [](const Notification& n) { return n.code == GFN_GRAPHCREATED; });
  };
  EXPECT_EQ(created(), 1);

  gfResetReportGraphs(report);  // as a filter, a sort or a load does
  EXPECT_EQ(graphObject()->instanceCount, 0);
  // Only the notification count proves a new graph here; the pointer is not compared with the
  // first, as new memory may reuse the freed address.
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(created(), 2);
}

TEST_F(ObjectGraphsTest, ARangeOfOneTakesTheCurrentRowsGroup) {
  open(std::string(kSalesGraph) + " range=1");
  struct Case {
    int32_t currentRow;
    const char* series;
    const char* points;
  };
  // Any row of a group selects the whole group: rows 3 and 4 both give the two south points. Row
  // 99 is clamped to the last row, 4, and so falls in south as well.
  const Case cases[] = {
      {0, "north", "2022=10.000000 2023=25.000000"},
      {3, "south", "2022=7.000000 2023=8.000000"},
      {4, "south", "2022=7.000000 2023=8.000000"},
      {99, "south", "2022=7.000000 2023=8.000000"},  // a stale row is clamped to the rows there are
  };
  for (const Case& c : cases) {
    report->evalRow = c.currentRow;
    BgrGraph* graph = build();
    ASSERT_NE(graph, nullptr) << c.currentRow;
    ASSERT_EQ(bgrApiSeriesCount(graph), 1) << c.currentRow;
    EXPECT_STREQ(bgrApiSeriesName(graph, 1), c.series) << c.currentRow;
    EXPECT_EQ(points(graph, 1), c.points) << c.currentRow;
    // Loading moves evalRow to the start of each group of rows, so the build has to put back the
    // caller's value, even the stale 99 rather than its clamped form.
    EXPECT_EQ(report->evalRow, c.currentRow);
  }
}

TEST_F(ObjectGraphsTest, ShownRowRangesAreClampedToTheRowsThatExist) {
  open(kSalesGraph);
  struct Case {
    int32_t first;
    int32_t last;
    int32_t start;
    int32_t count;
  };
  // With five rows, 1..2 gives 2 - 1 + 1 = 2 rows, and 3..40 is cut to 3..4, again 2. A range that
  // is unset, starts past the last row or runs backwards gives start 0 and count 0.
  const Case cases[] = {{-1, -1, 0, 0}, {1, 2, 1, 2}, {3, 40, 3, 2}, {7, 9, 0, 0}, {2, 1, 0, 0}};
  for (const Case& c : cases) {
    report->table->firstRowOnPage = c.first;
    report->table->lastRowOnPage = c.last;
    // Neither output is ever expected to be -5, so a range call that left one unset would fail the
    // test.
    int32_t start = -5;
    int32_t count = -5;
    bgrObjectRowRange(report, -1, &start, &count);
    EXPECT_EQ(start, c.start) << c.first << ".." << c.last;
    EXPECT_EQ(count, c.count) << c.first << ".." << c.last;
  }
  // The last row on the page is still 1 from the final case, so a first row of -1 must by itself
  // mean that nothing is shown.
  report->table->firstRowOnPage = -1;
  graphObject()->range = -1;
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  // With a count of 0 the loader returns before it adds a series, hence no series rather than one
  // empty one.
  EXPECT_EQ(bgrApiSeriesCount(graph), 0);  // no row shown: a graph without data
}

TEST_F(ObjectGraphsTest, DatesAndDateTimesOnOneAxisKeepEveryPoint) {
  // The category switches between a date column and a date-time column;
  // every value becomes a date-time of the axis' type.
  open("graphtype=\"3\" category=\"if(amount > 9, day, stamp)\" values=\"amount\"");
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  int16_t type = 0;
  bgrGraphAxisType(BGR_AXIS_CATEGORY, &type, graph);
  EXPECT_EQ(type, BGR_TYPE_DATETIME);
  // Amounts 10 and 20 take the day, filled up to midnight, while 5, 7 and 8 take the stamp. The
  // five date-times all differ, so no point overwrites another, and a count below 5 would mean
  // that a change of axis type had cleared points.
  EXPECT_EQ(bgrApiPointCount(graph, 1), 5);
}

TEST_F(ObjectGraphsTest, AFreeWhileTheObjectDrawsIsDoneAfterThePaint) {
  open(kSalesGraph);
  ASSERT_NE(build(), nullptr);
  {
    // The inner block ends the mark's life before the painted call. While it lives, the reset may
    // only be noted, because the paint still uses the graph.
    ObjectDrawMark drawing(object);
    bgrResetReportGraphs(report);
    EXPECT_EQ(graphObject()->instanceCount, 1);
  }
  bgrObjectGraphPainted(report, object);
  EXPECT_EQ(graphObject()->instanceCount, 0);
}

TEST_F(ObjectGraphsTest, ARebuildWhileDrawingDestroysThePreviousGraph) {
  open(std::string(kSalesGraph) + " range=1");
  ObjectDrawMark drawing(object);
  auto livePieces = [&] {
    PoolStats stats{};
    shPoolGetStats(report->heap, &stats);
    return stats.livePieces;
  };
  ASSERT_NE(build(), nullptr);
  ASSERT_NE(build(), nullptr);
  // Taken after the second build, the first one to replace a graph, so that this count and the one
  // after the third build compare like states.
  const uint32_t steady = livePieces();
  BgrGraph* third = build();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(graphObject()->instanceCount, 1);
  EXPECT_EQ(graphObject()->instances[0].graph, third);
  EXPECT_EQ(livePieces(), steady);  // each build took the previous graph's memory with it
}

TEST_F(ObjectGraphsTest, AHostThatDestroysTheControlOnTheNotificationGetsNoGraph) {
  open(kSalesGraph);
  report->eventMask |= GFMASK_GRAPHCREATED;
  onNotification = [](HWND control, uint16_t code) -> LRESULT {
    if (code == GFN_GRAPHCREATED) DestroyWindow(control);
    return 0;
  };
  // The window dies during the build, so its DC is exchanged for one of the whole screen, which
  // outlives it.
  ReleaseDC(window, screen);
  screen = GetDC(0);
  // The notification unwinds to the control's catch point, as in its window
  // procedure; the build may not touch the freed report on the way.
  BgrGraph* graph = nullptr;
  try {
    graph = build();
  } catch (const ThrowSignal&) {
  }
  // The throw skips the assignment, so null here covers both an unwound build and one that
  // returned nothing.
  EXPECT_EQ(graph, nullptr);
  EXPECT_FALSE(IsWindow(window));
  ReleaseDC(0, screen);
  // Cleared so that the destructor does not release the DC a second time, against a window that is
  // gone.
  screen = 0;
}

TEST_F(ObjectGraphsTest, RunningOutOfMemoryAnywhereInABuildRestoresTheRowsAndTheCurrentRow) {
  open(std::string(kSalesGraph) + " range=1");
  report->evalRow = 3;
  RowRecord** rows = report->table->primary.rows;
  const int32_t count = report->table->primary.count;
  int failures = 0;
  // Each pass makes a later allocation fail, so the failure moves step by step through the build.
  // Passes beyond the build's last allocation run through without one.
  for (int call = 1; call <= 200; ++call) {
    // A catch point of the test's own receives the throw; the previous one is put back before the
    // checks.
    CATCHBUF point{};
    CATCHBUF* before = shPoolSetCatch(report->heap, &point);
    faultArm(FaultPoint::GlobalAlloc, call, 1);
    const int code = catchPoint(point, [&] { build(); });
    faultReset();
    shPoolSetCatch(report->heap, before);
    if (code != 0) ++failures;
    // Sorting and one-row evaluations work on the table's row array or lend it another, so an
    // unwound build must leave the same array and count behind.
    ASSERT_EQ(report->table->primary.rows, rows) << call;
    ASSERT_EQ(report->table->primary.count, count) << call;
    ASSERT_EQ(report->evalRow, 3) << call;
  }
  // Guards against a loop in which the fault never struck and the checks above proved nothing.
  EXPECT_GT(failures, 0);
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(points(graph, 1), "2022=7.000000 2023=8.000000");
}

TEST_F(ObjectGraphsTest, PrintingRefitsTheKeptGraphsFontsAndTheNextScreenPaintFitsThemBack) {
  open(std::string(kSalesGraph) + " title=\"Sales\" title.dispattr.font.height=\"-10\"");
  BgrGraph* graph = build();
  ASSERT_NE(graph, nullptr);
  const int32_t screenHeight = bgrPartFontHeight(1, graph);
  report->zoom = 200;  // stands for the printer's finer resolution
  report->stateFlags |= STATE_PRINTING;
  // The same pointer means that the kept graph was refitted, not rebuilt. The state flag tells the
  // next build which resolution the fonts fit.
  EXPECT_EQ(build(), graph);
  EXPECT_EQ(bgrPartFontHeight(1, graph), 2 * screenHeight);
  EXPECT_NE(graphObject()->graphState & GRAPHSTATE_PRINTER_RESOLUTION, 0);
  report->zoom = 0;
  report->stateFlags &= ~STATE_PRINTING;
  EXPECT_EQ(build(), graph);
  EXPECT_EQ(bgrPartFontHeight(1, graph), screenHeight);
  EXPECT_EQ(graphObject()->graphState & GRAPHSTATE_PRINTER_RESOLUTION, 0);
}

TEST_F(ObjectGraphsTest, TheColumnGraphOfGroupedRowsDrawsAsItsCheckedInPicture) {
  std::string faces;
  // Every text block gets the test font at a fixed height, so that the picture does not depend on
  // the fonts installed.
  for (const char* block : {"title.dispattr.", "legend.dispattr.", "category.dispattr.", "values.dispattr."}) {
    faces += std::string(" ") + block + "font.face=\"Gridform Test\" " + block + "font.height=\"-8\"";
  }
  open(std::string(kSalesGraph) + " title=\"Sales\" legend=\"2\" backcolor=\"16777215\" values.majorgridline=\"1\"" +
       faces);
  std::shared_ptr<Surface> drawn = makeSurface(300, 200, 24, 0xFFFFFF);
  HDC target = createSurfaceDC(drawn, {0, 0}, Region(RECT{0, 0, 300, 200}));
  // Built against the DC it is painted on, so that the fonts fit the surface's resolution.
  BgrGraph* graph = bgrBuildObjectGraph(report, object, 0, 300, 200, target);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(bgrPaintGraph(target, target, 0, 0, 300, 200, graph), 0);
  DeleteDC(target);
  expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/bgraph/report_columns.png");
}

TEST_F(ObjectGraphsTest, SyntaxMaps) {
  // The last two pairs are values outside the syntax, which fall back to type 1. Types 15 and 16
  // keep their number, and 17 maps to 14.
  const int32_t types[][2] = {{1, 0}, {7, 6}, {14, 13}, {15, 15}, {16, 16}, {17, 14}, {0, 1}, {18, 1}};
  for (const auto& t : types) EXPECT_EQ(bgrTypeFromSyntax(t[0]), t[1]) << t[0];
  const int32_t lines[][2] = {{0, 5}, {1, 0}, {2, 1}, {5, 4}, {6, 0}, {-1, 0}};
  for (const auto& l : lines) EXPECT_EQ(bgrLineStyleFromSyntax(l[0]), l[1]) << l[0];
  const int32_t ticks[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 2}};
  for (const auto& t : ticks) EXPECT_EQ(bgrTickStyleFromSyntax(t[0]), t[1]) << t[0];
}

}  // namespace
