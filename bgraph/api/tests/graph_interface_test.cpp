// The graph's life and output through the interface: owner tags of their
// own, the last created graph, a destroyed graph's label report, the
// memory dump, cached and direct paints, and the codes the highlight and
// reset entries refuse.
#include "bgraph/api/graph_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bgraph/api/data_entries.h"
#include "bgraph/api/graph_entries.h"
#include "bgraph/api/dump/graph_dump.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/render/layout/tests/layout_fixture.h"
#include "platform/gdi/tests/canvas.h"
#include "runtime/memory/pool_heap.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

// The number of blocks still allocated in the heap. The tests compare it before and after a
// graph's life to see whether everything was given back.
uint32_t livePieces(PoolHeap* heap) {
  PoolStats stats{};
  shPoolGetStats(heap, &stats);
  return stats.livePieces;
}

using GraphLifeTest = GraphTest;

// Both graphs share the fixture's heap, and a graph's blocks are told apart by its owner tag. With
// equal tags, destroying the first graph would take the second one's blocks along.
TEST_F(GraphLifeTest, TwoGraphsInOneHeapHaveTagsOfTheirOwn) {
  const uint32_t before = livePieces(heap);
  BgrGraph* first = bgrCreateGraph(nullptr, heap, 0, 300, 200);
  ASSERT_NE(first, nullptr);
  const uint32_t withFirst = livePieces(heap);
  BgrGraph* second = bgrCreateGraph(nullptr, heap, 0, 300, 200);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->ownerTag, second->ownerTag);
  // The second graph gets data of its own so that there is something to lose, and to read back,
  // when the first is destroyed.
  ASSERT_EQ(bgrApiAddSeries(second, "Kept", 0), 1);
  ASSERT_GE(bgrApiSetPointCategory(second, 1, 0, "Q1", 4.0), 0);
  const uint32_t withBoth = livePieces(heap);

  EXPECT_EQ(bgrDestroyGraph(first), 0);
  // The second graph's share is withBoth less withFirst. With counts of 10, 15 and 27 for before,
  // withFirst and withBoth, that share is 12, and 22 pieces must remain.
  EXPECT_EQ(livePieces(heap), before + (withBoth - withFirst)) << "everything of the first graph went";
  EXPECT_STREQ(bgrApiSeriesName(second, 1), "Kept");
  EXPECT_STREQ(bgrApiCategoryText(second, 1), "Q1");
  EXPECT_EQ(bgrDestroyGraph(second), 0);
  EXPECT_EQ(livePieces(heap), before);
  EXPECT_EQ(bgrDestroyGraph(nullptr), -1);
}

TEST_F(GraphLifeTest, LastCreatedFollowsEveryCreationAndForgetsADestroyedGraph) {
  EXPECT_EQ(bgrLastCreatedGraph(), graph);
  // A null heap makes the creation fail. The last created graph becomes null even though the
  // fixture's graph is still alive.
  EXPECT_EQ(bgrCreateGraph(nullptr, nullptr, 0, 300, 200), nullptr);
  EXPECT_EQ(bgrLastCreatedGraph(), nullptr) << "a failed creation is remembered as null";

  ASSERT_EQ(bgrApiAddSeries(graph, "East", 0), 1);
  // The plain copy stays in the source's heap but gets a tag of its own, so either graph can be
  // destroyed without the other.
  BgrGraph* copy = bgrCopyGraph(graph);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(bgrLastCreatedGraph(), copy);
  EXPECT_EQ(copy->heap, graph->heap);
  EXPECT_NE(copy->ownerTag, graph->ownerTag);
  EXPECT_STREQ(bgrApiSeriesName(copy, 1), "East");

  PoolHeap* other = shPoolCreate(0);
  int context = 0;
  // This copy goes into another heap and takes the given owner context. The context is only
  // compared as an address here, so a local int will do.
  BgrGraph* moved = bgrCopyGraphTo(graph, &context, other);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->heap, other);
  EXPECT_EQ(moved->ownerContext, &context);
  EXPECT_EQ(bgrLastCreatedGraph(), moved);
  // The order matters: the older copy goes first to show that the remembered graph stays, then the
  // remembered one itself, which must reset it to null.
  EXPECT_EQ(bgrDestroyGraph(copy), 0);
  EXPECT_EQ(bgrLastCreatedGraph(), moved) << "another graph's destruction leaves it";
  EXPECT_EQ(bgrDestroyGraph(moved), 0);
  EXPECT_EQ(bgrLastCreatedGraph(), nullptr) << "never a dangling graph";
  // The graph is destroyed before its heap, and the count of 0 shows that it left nothing behind
  // in it.
  EXPECT_EQ(livePieces(other), 0u);
  shPoolDestroy(other);

  BgrGraphDefinition definition;
  definition.width = 320;
  definition.height = 240;
  BgrGraph* defined = bgrCreateGraphFromDef(nullptr, heap, &definition);
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(bgrLastCreatedGraph(), defined);
  EXPECT_EQ(bgrGraphWidth(defined), 320);
  // 8 % of 320 is 25.6, which rounds up to 26, and 8 % of 240 is 19.2, which rounds down to 19.
  EXPECT_EQ(bgrGraphWidthUnits(defined), 26) << "8 % of the width, rounded";
  EXPECT_EQ(bgrGraphHeightUnits(defined), 19);
  EXPECT_EQ(bgrCreateGraphFromDef(nullptr, heap, nullptr), nullptr);
  EXPECT_EQ(bgrLastCreatedGraph(), nullptr);
  // The failed creation above has already reset the last created graph, so only this pointer still
  // leads to the graph.
  bgrDestroyGraph(defined);
}

TEST_F(GraphLifeTest, RefusedCodesChangeNothing) {
  ASSERT_EQ(bgrApiSampleData(graph), 0);
  const int32_t series = bgrApiSeriesCount(graph);
  const int32_t categories = bgrApiCategoryCount(graph);
  ASSERT_GT(series, 0);
  // Code 4 must be refused before anything is removed, so both counts have to match those taken
  // above. Code 0 then shows that a valid code does empty the graph.
  EXPECT_EQ(bgrApiResetGraphData(graph, 4), -1);
  EXPECT_EQ(bgrApiSeriesCount(graph), series);
  EXPECT_EQ(bgrApiCategoryCount(graph), categories);
  EXPECT_EQ(bgrApiResetGraphData(graph, 0), 0);
  EXPECT_EQ(bgrApiSeriesCount(graph), 0);

  EXPECT_EQ(bgrApiHighlightArea(graph, 0, 0, 0, 12), 0) << "12 draws nothing";
  EXPECT_EQ(bgrApiHighlightArea(graph, 0, 0, 0, 3), -1);
  EXPECT_EQ(bgrApiHighlightArea(nullptr, 0, 0, 0, 12), -1);

  // The three answers are 0 for a change, 1 for a type already set and -1 for an unknown one,
  // after which the type is still 11.
  EXPECT_EQ(bgrApiSetGraphType(graph, 11), 0);
  EXPECT_EQ(bgrApiSetGraphType(graph, 11), 1) << "already the type";
  EXPECT_EQ(bgrApiSetGraphType(graph, 17), -1);
  EXPECT_EQ(bgrApiGraphType(graph), 11);
}

TEST_F(GraphLifeTest, DumpWritesTheGraphsBlocksOnlyWhereDumpsAreAllowed) {
  TemporaryDirectory directory;
  const std::string file = directory.file("graph.dmp");
  EXPECT_EQ(bgrApiDumpGraph(nullptr, file.c_str()), -1);
  // Returns the former setting, which is put back at the end because it outlasts this test.
  const bool before = shPoolAllowDumps(false);
  // With dumps switched off the call answers 0 and writes no file. An answer of 1 means the dump
  // was written, so 0 must not be read as success here.
  EXPECT_EQ(bgrApiDumpGraph(graph, file.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  shPoolAllowDumps(true);
  EXPECT_EQ(bgrApiDumpGraph(graph, file.c_str()), 1);
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  shPoolAllowDumps(before);
}

using GraphLabelReportTest = LabelReportTest;

// Whether the report window dies with its graph depends on who owns it at that moment. Detached
// and then owned again, it goes with the graph. Detached only, it stays.
TEST_F(GraphLabelReportTest, DestroyingAGraphDestroysTheReportItOwns) {
  HWND window = 0;
  ASSERT_EQ(bgrApiDetachLabelReport(graph, owner, &window), 0);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(bgrApiOwnLabelReport(graph), 0);
  bgrDestroyGraph(graph);
  // The graph is already destroyed, so the fixture's pointer is cleared to keep later code from
  // using it.
  graph = nullptr;
  EXPECT_FALSE(IsWindow(window)) << "owned again, it goes with the graph";
  EXPECT_EQ(bgrLastCreatedGraph(), nullptr);

  graph = bgrCreateGraph(nullptr, heap, owner, 400, 300);
  ASSERT_EQ(bgrApiDetachLabelReport(graph, owner, &window), 0);
  bgrDestroyGraph(graph);
  graph = nullptr;
  EXPECT_TRUE(IsWindow(window)) << "a detached report is its new parent's";
  // No graph owns the detached window any more, so the test has to destroy it.
  DestroyWindow(window);
}

// Lays out a graph of 200 by 150 with a known back colour and no frame, so that single pixels tell
// where it was drawn. The screen is larger than the graph to leave room for an offset.
class GraphPaintTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    makeGraph(6, 2, 3, BGR_LEGEND_BOTTOM, 200, 150);
    bgrPartSetBackColor(kBack, graph);
    graph->frame = 0;
  }

  static constexpr COLORREF kBack = RGB(0, 0, 200);
  Canvas screen{240, 180};
};

// Follows the rendering count: the first cached paint renders, the second copies the bitmap, and
// the direct paint renders again without touching the cache.
TEST_F(GraphPaintTest, CachedPaintRendersOnceDirectPaintAlwaysAndLeavesTheCache) {
  ASSERT_EQ(bgrPaintGraphCached(graph, screen.dc(), 10, 10, 200, 150), 0);
  EXPECT_EQ(renderings(), 1);
  // The centre of the graph on the screen: 10 + 100 across and 10 + 75 down.
  EXPECT_EQ(screen.at(110, 85), kBack);
  // Kept to be compared after the direct paint, which must leave this same bitmap in place.
  const HBITMAP cached = graph->cachedBitmap;
  ASSERT_NE(cached, HBITMAP{});
  ASSERT_EQ(bgrPaintGraphCached(graph, screen.dc(), 10, 10, 200, 150), 0);
  EXPECT_EQ(renderings(), 1) << "an unchanged graph is copied, not rendered";

  Canvas printer{240, 180};
  Canvas reference{8, 8};
  // The drawing goes to one device context while texts are measured on the other, so the two
  // canvases are kept separate.
  ASSERT_EQ(bgrPaintGraphDirect(graph, printer.dc(), reference.dc(), 30, 20, 200, 150), 0);
  EXPECT_EQ(renderings(), 2);
  EXPECT_EQ(printer.at(130, 95), kBack);
  // The graph starts at 30, 20, so this point lies outside it, to the left and above, and must
  // keep the canvas' white.
  EXPECT_EQ(printer.at(20, 10), RGB(255, 255, 255)) << "drawn at its position";
  EXPECT_EQ(graph->drawContext->reference, reference.dc()) << "texts measured on the reference";
  EXPECT_EQ(graph->cachedBitmap, cached);
  // The direct paint leaves the graph unmarked, so the cached bitmap still stands for its current
  // state.
  EXPECT_EQ(graph->changed, 0);

  EXPECT_EQ(bgrPaintGraphCached(nullptr, screen.dc(), 0, 0, 10, 10), -1);
  EXPECT_EQ(bgrPaintGraphDirect(nullptr, printer.dc(), reference.dc(), 0, 0, 10, 10), -1);
}

}  // namespace
