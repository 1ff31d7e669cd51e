// The cached bitmap and the paint entries: a second paint is one block
// transfer without a rendering, a size change renders again, a bitmap that
// cannot be made falls back to direct rendering, positions keep their full
// width, a paint during a paint is refused, and the clipboard copy is
// handed over or freed.
#include "bgraph/render/pipeline/graph_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/render/layout/tests/layout_fixture.h"
#include "bgraph/render/pipeline/render_graph.h"
#include "bgraph/render/titles/titles.h"
#include "platform/fault_points.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/windows/window.h"

namespace {

constexpr COLORREF kBack = RGB(0, 0, 200);
constexpr uint16_t kMetaDibBitBlt = 0x0940;

// The function numbers of a metafile's records, without the end record.
std::vector<uint16_t> recordsOf(HMETAFILE metafile) {
  // The block holds the metafile's data and is freed below, so the caller must not use the
  // metafile handle again.
  HGLOBAL block = GetMetaFileBits(metafile);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  const std::size_t size = GlobalSize(block);
  std::vector<uint16_t> functions;
  // Records follow an 18-byte header. Each begins with a 4-byte size and a 2-byte function number,
  // so at least 6 bytes must remain for another one to be read.
  for (std::size_t at = 18; at + 6 <= size;) {
    const uint32_t words = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    const uint16_t function = static_cast<uint16_t>(bytes[at + 4] | bytes[at + 5] << 8);
    // Function 0 is the end record. A size below 3 words could not hold the record's own head, and
    // a size of 0 would keep the loop on the same spot forever.
    if (function == 0 || words < 3) break;
    functions.push_back(function);
    // Sizes count 16-bit words: a record of 7 words moves the position on by 14 bytes.
    at += 2 * words;
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return functions;
}

class GraphBitmap : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The 200 x 150 graph is smaller than the 240 x 180 canvas, so a pixel beyond its edge shows
    // whether anything was drawn outside it.
    makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM, 200, 150);
    bgrPartSetBackColor(kBack, graph);
    // Without a frame the outermost pixels carry the background colour, which the edge checks rely
    // on.
    graph->frame = 0;
  }
  void TearDown() override {
    // An armed fault would otherwise still be in force when the next test makes a bitmap.
    faultReset();
    LayoutTest::TearDown();
  }
  Canvas canvas{240, 180};
};

TEST_F(GraphBitmap, SecondPaintIsOneBlockTransferWithoutRendering) {
  ASSERT_EQ(bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph), 0);
  EXPECT_EQ(renderings(), 1);
  EXPECT_NE(graph->cachedBitmap, HBITMAP{});
  EXPECT_EQ(graph->changed, 0);
  EXPECT_EQ(canvas.at(100, 75), kBack);

  // A metafile keeps one record for each drawing call it receives, so its list shows how the
  // second paint was done, not merely that the pixels came out right.
  HDC meta = CreateMetaFile(nullptr);
  ASSERT_EQ(bgrPaintGraph(meta, canvas.dc(), 0, 0, 200, 150, graph), 0);
  HMETAFILE recorded = CloseMetaFile(meta);
  EXPECT_EQ(recordsOf(recorded), std::vector<uint16_t>{kMetaDibBitBlt});
  EXPECT_EQ(renderings(), 1) << "no rendering for an unchanged graph";
}

TEST_F(GraphBitmap, ChangeOrNewSizeRendersAgain) {
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  const HBITMAP first = graph->cachedBitmap;
  // Same size, so only the changed flag can cause the second rendering.
  graph->changed = 1;
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  EXPECT_EQ(renderings(), 2);
  EXPECT_EQ(graph->cachedBitmap, first) << "a change keeps the bitmap of the same size";

  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 220, 150, graph);
  EXPECT_EQ(renderings(), 3);
  BITMAP info{};
  GetObject(graph->cachedBitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 220);
  EXPECT_EQ(graph->width, 220);
  // x 215 lies beyond the old width of 200, so this pixel can only come from the wider rendering.
  EXPECT_EQ(canvas.at(215, 10), kBack);
}

TEST_F(GraphBitmap, BitmapThatCannotBeMadeFallsBackToDirectRendering) {
  // The fault stays armed through both attempts below, the paint and bgrRenderToBitmap, until
  // faultReset.
  faultArm(FaultPoint::CompatibleBitmap, 1, -1);
  ASSERT_EQ(bgrPaintGraph(canvas.dc(), canvas.dc(), 20, 10, 200, 150, graph), 0);
  EXPECT_EQ(graph->cachedBitmap, HBITMAP{});
  EXPECT_EQ(graph->changed, 1) << "the next paint tries again";
  EXPECT_EQ(canvas.at(25, 15), kBack);
  // The graph starts at (20, 10), so (15, 5) lies just outside it and (25, 15) just inside.
  EXPECT_EQ(canvas.at(15, 5), RGB(255, 255, 255)) << "drawn at the position asked for";
  EXPECT_EQ(bgrRenderToBitmap(canvas.dc(), graph), -1);
  // The one rendering is the paint's direct one; the failed bgrRenderToBitmap adds none.
  EXPECT_EQ(renderings(), 1);
  faultReset();
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  EXPECT_NE(graph->cachedBitmap, HBITMAP{});
  EXPECT_EQ(graph->changed, 0);
}

TEST_F(GraphBitmap, PositionsKeepTheirFullWidth) {
  // Cut to 16 bits, -150 would become 65386 and nothing would show.
  bgrPaintGraph(canvas.dc(), canvas.dc(), -150, -100, 200, 150, graph);
  // From -150 a width of 200 ends before x 50, and from -100 a height of 150 ends before y 50. So
  // (49, 49) is the last pixel covered and (50, 50) the first left white.
  EXPECT_EQ(canvas.at(49, 49), kBack);
  EXPECT_EQ(canvas.at(50, 50), RGB(255, 255, 255));

  // A fresh canvas, as the first one already carries ink and could not show that nothing was
  // drawn.
  Canvas direct(240, 180);
  // 65536 - 40 is 65496, which cut to a signed 16-bit value would be -40 and leave the lower part
  // of the graph in view.
  bgrRenderGraphAt(direct.dc(), direct.dc(), -150, 65536 - 40, 200, 150, graph);
  EXPECT_EQ(direct.inked(), 0) << "65496 down is far below the canvas, not 40 above its top";
  bgrRenderGraphAt(direct.dc(), direct.dc(), -150, -100, 200, 150, graph);
  EXPECT_EQ(direct.at(49, 49), kBack);
  EXPECT_EQ(direct.at(50, 50), RGB(255, 255, 255));
}

TEST_F(GraphBitmap, PaintDuringAPaintIsRefused) {
  int16_t inner = 0;
  HBITMAP innerBitmap = 0;
  // The hook runs from within the outer rendering, at a time when the cached bitmap already
  // exists. The inner paint asks for 100 x 100 on purpose: had it been let in, it would have
  // changed the size and dropped the bitmap being drawn into.
  duringText = [&] {
    innerBitmap = graph->cachedBitmap;
    inner = bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 100, 100, graph);
  };
  ASSERT_EQ(bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph), 0);
  EXPECT_EQ(inner, BGR_RENDER_BUSY);
  EXPECT_EQ(graph->width, 200) << "the refused paint changed nothing";
  EXPECT_EQ(graph->cachedBitmap, innerBitmap);
  // Counted before the bgrRenderGraph call below, which is a further rendering.
  EXPECT_EQ(renderings(), 1);
  EXPECT_EQ(graph->rendering, 0);
  EXPECT_EQ(bgrRenderGraph(graph), 0) << "free again afterwards";
}

TEST_F(GraphBitmap, ClipboardTakesTheCopyOrItIsFreed) {
  ASSERT_EQ(bgrCopyGraphToClipboard(graph), 0);
  ASSERT_TRUE(OpenClipboard(0));
  const auto copy = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(copy, HBITMAP{});
  // The clipboard owns what it is given and frees it when emptied, so handing over the cached
  // bitmap itself would leave the graph with a dead handle.
  EXPECT_NE(copy, graph->cachedBitmap);
  EmptyClipboard();
  CloseClipboard();

  WNDCLASS otherClass{0, DefWindowProc, 0, 0, 0, 0, 0, 0, nullptr, "GraphBitmapOther"};
  RegisterClass(&otherClass);
  HWND other = CreateWindow("GraphBitmapOther", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Taken after the first copy has made the cached bitmap, so a higher count at the end can only
  // mean a leftover copy.
  const std::size_t live = gdiLiveObjectCount();
  // While this window has the clipboard open, opening it for the graph's window fails, which leads
  // to the -2.
  ASSERT_TRUE(OpenClipboard(other));  // another program holds it
  EXPECT_EQ(bgrCopyGraphToClipboard(graph), -2);
  CloseClipboard();
  DestroyWindow(other);
  EXPECT_EQ(gdiLiveObjectCount(), live) << "the copy not handed over is deleted";

  graph->changed = 1;
  // With no bitmap left and the graph marked changed, the copy has to render first and meets the
  // armed fault.
  bgrDropGraphBitmap(graph);
  faultArm(FaultPoint::CompatibleBitmap, 1, -1);
  EXPECT_EQ(bgrCopyGraphToClipboard(graph), -1);
}

TEST_F(GraphBitmap, BitmapServesAsDrawingSurfaceBetweenPaints) {
  // Nothing has been painted yet, so there is no cached bitmap to select.
  EXPECT_EQ(bgrBeginBitmapDC(graph), -1);
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  ASSERT_EQ(bgrBeginBitmapDC(graph), 0);
  HDC surface = graph->drawContext->target;
  EXPECT_EQ(graph->drawContext->reference, surface);
  EXPECT_EQ(GetPixel(surface, 10, 10), kBack);
  // Drawing into the surface does not set the changed flag, so the next paint copies the bitmap,
  // black square included, instead of rendering over it.
  PatBlt(surface, 0, 0, 5, 5, BLACKNESS);
  EXPECT_EQ(bgrEndBitmapDC(graph), 0);
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  EXPECT_EQ(canvas.at(2, 2), RGB(0, 0, 0)) << "the next paint copies what was drawn into the bitmap";
}

// The cached bitmap's pixels, row by row.
std::vector<COLORREF> pixelsOf(HBITMAP bitmap, int width, int height) {
  HDC memory = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  // A bitmap can be selected into only one context at a time, so it is released here before the
  // test selects it again through bgrBeginBitmapDC.
  SelectObject(memory, old);
  DeleteDC(memory);
  return pixels;
}

TEST_F(GraphBitmap, TitleRedrawnIntoTheBitmapChangesOnlyItsArea) {
  bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 200, 150, graph);
  const std::vector<COLORREF> before = pixelsOf(graph->cachedBitmap, 200, 150);
  texts[1] = "Other";
  // Points the drawing context at the cached bitmap, so bgrDrawTitle alone draws there without a
  // rendering of the whole graph.
  ASSERT_EQ(bgrBeginBitmapDC(graph), 0);
  ASSERT_EQ(bgrDrawTitle(graph), 0);
  bgrEndBitmapDC(graph);
  const std::vector<COLORREF> after = pixelsOf(graph->cachedBitmap, 200, 150);
  const BgrLayout* l = graph->layout;
  int changed = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      // Pixels are stored row by row: in a bitmap 200 wide, (3, 2) is at index 403.
      if (before[y * 200 + x] == after[y * 200 + x]) continue;
      ++changed;
      // The area is filled one pixel taller than it is.
      EXPECT_TRUE(x >= l->x[0] && x < l->x[0] + l->width[0] && y >= l->y[0] && y <= l->y[0] + l->height[0])
          << x << ", " << y;
    }
  // Without this the loop would also pass if the title had not been redrawn at all.
  EXPECT_GT(changed, 0) << "the new title shows";
}

TEST_F(GraphBitmap, StretchedRenderingAndCopyBetweenGraphs) {
  ASSERT_EQ(bgrRenderStretched(canvas.dc(), canvas.dc(), 0, 0, 100, 75, graph), 0);
  EXPECT_EQ(canvas.at(50, 37), kBack);
  // Inside the graph's own 200 x 150 but outside the 100 x 75 asked for, so an unstretched copy
  // would show here.
  EXPECT_EQ(canvas.at(150, 100), RGB(255, 255, 255));

  BgrGraph* other = bgrCreateGraph(nullptr, heap, 0, 50, 40);
  // Takes its source from the cached bitmap that the stretched rendering above left in the graph.
  ASSERT_EQ(bgrStretchBitmapFrom(canvas.dc(), graph, other), 0);
  ASSERT_NE(other->cachedBitmap, HBITMAP{});
  EXPECT_EQ(other->changed, 1);
  HDC memory = CreateCompatibleDC(canvas.dc());
  HGDIOBJ old = SelectObject(memory, other->cachedBitmap);
  EXPECT_EQ(GetPixel(memory, 25, 20), kBack);
  SelectObject(memory, old);
  DeleteDC(memory);
  // Created by the test itself rather than through makeGraph, so it is destroyed here.
  bgrDestroyGraph(other);
}

}  // namespace
