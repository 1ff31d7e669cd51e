// GDI speed: filling and drawing text on a 1000 × 1000 surface, with the
// fixed-metric test face and with a real face; text in a font far larger
// than its small bitmap; and figures whose coordinates lie far outside a
// 20 × 20 bitmap. The cost of the last two must follow the bitmap.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace {

constexpr int kSide = 1000;

struct Page {
  // The surface is declared before the DC and so is initialised first, which the DC needs.
  Page() : surface(makeSurface(kSide, kSide, 24, RGB(255, 255, 255))),
           dc(createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, kSide, kSide}))) {}
  // Runs before the members are released, so the DC is gone before the page gives up its hold on
  // the surface.
  ~Page() { DeleteDC(dc); }
  std::shared_ptr<Surface> surface;
  HDC dc;
};

// Fills the whole page with `brush` (deleted afterwards) once an iteration.
void fillPage(benchmark::State& state, HBRUSH brush) {
  Page page;
  RECT all{0, 0, kSide, kSide};
  for (auto _ : state) FillRect(page.dc, &all, brush);
  DeleteObject(brush);
  // Items are pixels, a million an iteration. The iteration count is 64 bits wide and comes first,
  // so the product is computed in 64 bits.
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_FillRectSolid(benchmark::State& state) { fillPage(state, CreateSolidBrush(RGB(10, 20, 30))); }
BENCHMARK(BM_FillRectSolid);

void BM_FillRectHatched(benchmark::State& state) { fillPage(state, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255))); }
BENCHMARK(BM_FillRectHatched);

void BM_RectanglesXor(benchmark::State& state) {
  Page page;
  // XOR makes each result depend on the pixel already there, so the destination must be read as
  // well as written. A second identical pass undoes the first.
  SetROP2(page.dc, R2_XORPEN);
  // A stock brush is not ours to delete, so no clean-up follows.
  SelectObject(page.dc, GetStockObject(GRAY_BRUSH));
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) Rectangle(page.dc, i * 5, i * 5, kSide - i * 5, kSide - i * 5);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RectanglesXor);

// Fills the page with lines of text, 60 lines of 120 characters.
void drawTextPage(benchmark::State& state, const char* face, int height) {
  Page page;
  // A negative height asks for the character height, without the internal leading that a positive
  // one would include.
  HFONT font = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
  SelectObject(page.dc, font);
  SetBkMode(page.dc, TRANSPARENT);
  char line[121];
  // Steps by 7 through the 58 codes from 'A' to 'z'. As 7 and 58 share no factor, the first 58
  // characters are all different: 'A', 'H', 'O' and so on, with the punctuation between 'Z' and
  // 'a' among them.
  for (int i = 0; i < 120; ++i) line[i] = static_cast<char>('A' + (i * 7) % 58);
  line[120] = '\0';
  for (auto _ : state)
    for (int row = 0; row < 60; ++row) TextOut(page.dc, 0, row * (height + 2), line, 120);
  // A font must not be deleted while a DC has it selected, so the stock font takes its place
  // first.
  SelectObject(page.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  state.SetItemsProcessed(state.iterations() * 60 * 120);
}

void BM_TextOutTestFace(benchmark::State& state) { drawTextPage(state, TEST_FONT_FACE, 14); }
BENCHMARK(BM_TextOutTestFace);

void BM_TextOutArial(benchmark::State& state) { drawTextPage(state, "Arial", 14); }
BENCHMARK(BM_TextOutArial);

// Four letters of a font 32,000 pixels high drawn into a 48 x 40 bitmap,
// upright and turned with an underline: only what meets the bitmap is
// rasterised, so the cost follows the bitmap and not the font.
// The "inked" counter tells how many of the bitmap's pixels the text covers.
void drawHugeText(benchmark::State& state, const char* face, int escapement, bool underline, POINT at) {
  auto surface = makeSurface(48, 40, 24, RGB(255, 255, 255));
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 48, 40}));
  // The escapement and orientation are in tenths of a degree, so 450 turns the text by 45 degrees.
  HFONT font = CreateFont(-32000, 0, escapement, escapement, FW_NORMAL, 0, underline, 0, ANSI_CHARSET, 0, 0, 0, 0,
                          face);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (auto _ : state) TextOut(dc, at.x, at.y, "Wxyz", 4);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  // The DC can go before the pixels are counted, since the shared pointer still holds the surface.
  DeleteDC(dc);
  int inked = 0;
  // Masks off the top byte and counts whatever differs from the white the surface started with. A
  // count of zero would show that the text missed the bitmap and that the timing means little.
  for (uint32_t pixel : surface->pixels) inked += (pixel & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  state.counters["inked"] = inked;
  state.SetItemsProcessed(state.iterations() * 4);
}

// The negative origin slides the text up and left until the bitmap lies within it: pixel (0, 0)
// shows the point 2000 across and 6935 down from the text's origin.
void BM_TextOutHugeArial(benchmark::State& state) { drawHugeText(state, "Arial", 0, false, {-2000, -6935}); }
BENCHMARK(BM_TextOutHugeArial)->Unit(benchmark::kMillisecond);

void BM_TextOutHugeArialTurnedUnderlined(benchmark::State& state) {
  drawHugeText(state, "Arial", 450, true, {-20000, -10000});
}
BENCHMARK(BM_TextOutHugeArialTurnedUnderlined)->Unit(benchmark::kMillisecond);

void BM_TextOutHugeTestFace(benchmark::State& state) { drawHugeText(state, TEST_FONT_FACE, 0, true, {-2000, -29300}); }
BENCHMARK(BM_TextOutHugeTestFace)->Unit(benchmark::kMillisecond);

void BM_DrawTextWordBreak(benchmark::State& state) {
  Page page;
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(page.dc, font);
  const char* text =
      "The quick brown fox jumps over the lazy dog while the report engine lays out its bands, "
      "groups and columns across the page, breaking words where the cell ends.";
  for (auto _ : state) {
    // Made afresh in each pass, so every call starts from the same cell, 300 wide and 390 high.
    RECT cell{10, 10, 310, 400};
    benchmark::DoNotOptimize(DrawText(page.dc, text, -1, &cell, DT_WORDBREAK | DT_CENTER));
  }
  SelectObject(page.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
BENCHMARK(BM_DrawTextWordBreak);

void BM_GetTextExtent(benchmark::State& state) {
  Page page;
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(page.dc, font);
  const char* text = "Measured text of forty characters, about";
  // Measured once outside the loop, so that strlen is not part of the timing.
  int length = static_cast<int>(std::strlen(text));
  for (auto _ : state) benchmark::DoNotOptimize(GetTextExtent(page.dc, text, length));
  SelectObject(page.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
BENCHMARK(BM_GetTextExtent);

// Figures reaching ±M (the benchmark's argument) drawn on a 20 × 20 bitmap.
struct SmallBitmap {
  SmallBitmap() : surface(makeSurface(20, 20, 24, RGB(255, 255, 255))),
                  dc(createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 20, 20}))) {}
  ~SmallBitmap() { DeleteDC(dc); }
  std::shared_ptr<Surface> surface;
  HDC dc;
};

void BM_FarPolygon(benchmark::State& state) {
  SmallBitmap bitmap;
  int m = static_cast<int>(state.range(0));
  // The triangle covers the whole bitmap: near y = 0 it reaches about M / 2 to each side. With M =
  // 2,000,000,000 each corner fits an int, but the top edge is 4,000,000,000 long, which does not.
  POINT points[] = {{-m, -m}, {m, -m}, {0, m}};
  for (auto _ : state) Polygon(bitmap.dc, points, 3);
}
BENCHMARK(BM_FarPolygon)->Arg(10000000)->Arg(2000000000);

void BM_FarEllipse(benchmark::State& state) {
  SmallBitmap bitmap;
  int m = static_cast<int>(state.range(0));
  // The top of the ellipse touches y = 10 at x = 0. At this size its curve is practically flat
  // across 20 pixels, so the outline crosses the bitmap and the fill lies below it.
  for (auto _ : state) Ellipse(bitmap.dc, -m, 10, m, m);
}
BENCHMARK(BM_FarEllipse)->Arg(10000000)->Arg(2000000000);

void BM_FarEllipticRegionFilled(benchmark::State& state) {
  SmallBitmap bitmap;
  int m = static_cast<int>(state.range(0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  for (auto _ : state) {
    // The region is built and deleted within the timing, because filling does not take ownership
    // of it. The bitmap lies by the centre, wholly inside the ellipse.
    HRGN region = CreateEllipticRgn(-m, -m, m, m);
    FillRgn(bitmap.dc, region, brush);
    DeleteObject(region);
  }
  DeleteObject(brush);
}
BENCHMARK(BM_FarEllipticRegionFilled)->Arg(10000000)->Arg(2000000000);

void BM_FarWidePen(benchmark::State& state) {
  SmallBitmap bitmap;
  int m = static_cast<int>(state.range(0));
  // Half the pen's width is 5,000,000, so a line along y = 10 covers all 20 rows of the bitmap.
  HPEN pen = CreatePen(PS_SOLID, 10000000, RGB(0, 0, 0));
  HGDIOBJ previous = SelectObject(bitmap.dc, pen);
  for (auto _ : state) {
    // LineTo leaves the current position at its end point, so without this move the second pass
    // would draw from (M, 10) to itself.
    MoveToEx(bitmap.dc, -m, 10, nullptr);
    LineTo(bitmap.dc, m, 10);
  }
  SelectObject(bitmap.dc, previous);
  DeleteObject(pen);
}
BENCHMARK(BM_FarWidePen)->Arg(10000000)->Arg(2000000000);

void BM_FarPie(benchmark::State& state) {
  SmallBitmap bitmap;
  int m = static_cast<int>(state.range(0));
  // The radials go from the centre (0, 0) down to (0, M) and right to (M, 0). The arc runs
  // counter-clockwise between them, so the pie is the lower right quarter, which contains the
  // bitmap.
  for (auto _ : state) Pie(bitmap.dc, -m, -m, m, m, 0, m, m, 0);
}
BENCHMARK(BM_FarPie)->Arg(10000000)->Arg(2000000000);

}  // namespace
