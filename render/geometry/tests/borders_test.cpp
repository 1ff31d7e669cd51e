// Tests of borders: the metrics table over zoom, printing and preview, the
// outer rectangle's clamp, the ring colours of bevels, each kind drawn on a
// raster DC and read back by the pixels of its rings, and the rectangle the
// border rectangle grows for invalidation.
#include "render/geometry/borders.h"

#include <gtest/gtest.h>

#include "platform/user/paint/system_metrics.h"
#include "render/paint_context.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"

namespace {

// All four resolutions are 96, so a case that changes neither the zoom, a resolution nor the state
// flags measures borders at their base size. The flags start at zero, which is the plain screen; a
// test sets STATE_PRINTING or STATE_PRINT_PREVIEW itself.
ReportObject screen(int16_t zoom = 100) {
  ReportObject report{};
  report.zoom = zoom;
  report.screenDpiX = report.screenDpiY = report.printerDpiX = report.printerDpiY = 96;
  return report;
}

// The base sizes are 1 for a box, 4 for a shadow's right and bottom, 2 for a bevel or underline.
// Scaling drops the fraction: at zoom 150 a shadow is 6 and a box stays 1, and at 600 printer dpi
// a bevel is 2 * 600 / 96 = 12.5, so 12. A preview zoom of 50 would take the box line to 0, but it
// is kept at 1. Kind 0 and a kind outside the table give no border.
TEST(BorderMetrics, FollowZoomPrintingAndPreview) {
  ReportObject zoomed = screen(150);
  ReportObject printing = screen();
  printing.printerDpiX = printing.printerDpiY = 600;
  printing.stateFlags = STATE_PRINTING;
  ReportObject preview = screen();
  preview.previewZoom = 50;
  preview.stateFlags = STATE_PRINT_PREVIEW;
  ReportObject plain = screen();
  struct Case {
    const char* name;
    const ReportObject* report;
    int16_t kind;
    BorderMetrics expected;
  } cases[] = {
      {"screen shadow", &plain, BORDER_SHADOW_BOX, {1, 1, 4, 4}},
      {"screen box", &plain, BORDER_BOX, {1, 1, 1, 1}},
      {"screen underline", &plain, BORDER_UNDERLINE, {0, 0, 0, 2}},
      {"screen bevel", &plain, BORDER_LOWERED_DARK_OUTER, {2, 2, 2, 2}},
      {"zoom box", &zoomed, BORDER_BOX, {1, 1, 1, 1}},
      {"zoom shadow", &zoomed, BORDER_SHADOW_BOX, {1, 1, 6, 6}},
      {"zoom bevel", &zoomed, BORDER_RAISED, {3, 3, 3, 3}},
      {"zoom underline", &zoomed, BORDER_UNDERLINE, {0, 0, 0, 3}},
      {"printer box", &printing, BORDER_BOX, {6, 6, 6, 6}},
      {"printer shadow", &printing, BORDER_SHADOW_BOX, {6, 6, 25, 25}},
      {"printer bevel", &printing, BORDER_LOWERED, {12, 12, 12, 12}},
      {"printer underline", &printing, BORDER_UNDERLINE, {0, 0, 0, 12}},
      {"preview box", &preview, BORDER_BOX, {1, 1, 1, 1}},
      {"preview shadow", &preview, BORDER_SHADOW_BOX, {1, 1, 2, 2}},
      {"none", &plain, BORDER_NONE, {0, 0, 0, 0}},
      {"unknown", &plain, 9, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    BorderMetrics m{};
    gfDrawBorderMetrics(c.report, c.kind, &m, nullptr);
    EXPECT_EQ(m.left, c.expected.left) << c.name;
    EXPECT_EQ(m.top, c.expected.top) << c.name;
    EXPECT_EQ(m.right, c.expected.right) << c.name;
    EXPECT_EQ(m.bottom, c.expected.bottom) << c.name;
  }
  // At a preview zoom of 50 the 3 becomes 1.5 and then 1, while the 1 becomes 0.5 and is raised to
  // 1.
  int16_t pair[2] = {3, 1};
  BorderMetrics m{};
  gfDrawBorderMetrics(&preview, 0, &m, pair);  // scaled for any kind, at least 1
  EXPECT_EQ(pair[0], 1);
  EXPECT_EQ(pair[1], 1);
}

// The bevel is 2 * 480 / 96 = 10, so the left edge would be -32770 and the right 32770. Both are
// held at 32767 in size, which leaves a value whose negation still fits in 16 bits. Top and bottom
// are in range and simply move by 10.
TEST(BorderMetrics, OuterRectangleClampsShortOfTheSixteenBitMinimum) {
  ReportObject printing = screen();
  printing.printerDpiX = printing.printerDpiY = 480;  // a bevel of 10
  printing.stateFlags = STATE_PRINTING;
  const RECT in{-32760, 0, 32760, 10};
  RECT out{};
  gfDrawBorderOuterRect(&printing, BORDER_LOWERED, &in, &out);
  EXPECT_EQ(out.left, -32767);
  EXPECT_EQ(out.top, -10);
  EXPECT_EQ(out.right, 32767);
  EXPECT_EQ(out.bottom, 20);
}

// The last two arguments are the ring, counted from 0 at the outside, and the number of rings. A
// single ring takes the mean of both colours, 200 giving 100; with two rings each takes one end
// colour unchanged.
TEST(BorderRings, RunFromOuterToInnerColour) {
  EXPECT_EQ(gfBorderRingColour(RGB(0, 0, 0), RGB(200, 100, 50), 0, 1), RGB(100, 50, 25));
  EXPECT_EQ(gfBorderRingColour(RGB(0, 0, 0), RGB(200, 100, 50), 0, 2), RGB(0, 0, 0));
  EXPECT_EQ(gfBorderRingColour(RGB(0, 0, 0), RGB(200, 100, 50), 1, 2), RGB(200, 100, 50));
  // 10 over 3 steps: 3 + 1, 3 + 1, 3 + 0: 0, 4, 8 ... the last ring exact.
  EXPECT_EQ(GetRValue(gfBorderRingColour(RGB(0, 0, 0), RGB(11, 0, 0), 1, 4)), 4);
  // Four rings make 3 steps over a difference of 11, which is 3 each with 2 left over, so the
  // earlier steps are one larger and the last ring still lands on 11.
  EXPECT_EQ(GetRValue(gfBorderRingColour(RGB(0, 0, 0), RGB(11, 0, 0), 3, 4)), 11);
  // Falling works the same way: the first step is 4 again, so 11 goes to 7.
  EXPECT_EQ(GetRValue(gfBorderRingColour(RGB(11, 0, 0), RGB(0, 0, 0), 1, 4)), 7);
}

// Each test gets its own white 80 by 80 raster. The rectangle is half open and covers pixels 20 to
// 39, so a border's innermost line is at 19 on the left and top and at 40 on the right and below.
class BorderDrawing : public ::testing::Test {
 protected:
  // The mask keeps the three colour bytes, the form in which the pixels are compared.
  COLORREF colour(int index) { return GetSysColor(index) & 0x00FFFFFF; }
  void draw(int16_t kind, const RECT* exclusion = nullptr, ObjectRecord* object = nullptr) {
    PaintContext pc = gfPaintNewContext(raster.dc());
    gfDrawBorder(&report, &pc, object, &rect, kind, exclusion);
  }
  ReportObject report = screen();
  RasterDC raster{80, 80};
  const RECT rect{20, 20, 40, 40};
};

TEST_F(BorderDrawing, BoxFrameSkipsTheExclusion) {
  // The caption spans rows 15 to 21 and so crosses the top line at y 19. Its right edge is
  // exclusive: columns 25 to 29 stay blank and the line resumes at 30.
  const RECT caption{25, 15, 30, 22};
  draw(BORDER_BOX, &caption);
  EXPECT_EQ(raster.pixel(19, 30), 0u);
  EXPECT_EQ(raster.pixel(40, 19), 0u);
  EXPECT_EQ(raster.pixel(24, 19), 0u);
  EXPECT_EQ(raster.pixel(25, 19), 0xFFFFFFu);  // the caption's place
  EXPECT_EQ(raster.pixel(29, 19), 0xFFFFFFu);
  EXPECT_EQ(raster.pixel(30, 19), 0u);
  EXPECT_EQ(raster.pixel(30, 40), 0u);
  EXPECT_EQ(raster.pixel(18, 30), 0xFFFFFFu);
  EXPECT_EQ(raster.pixel(20, 20), 0xFFFFFFu);  // never inside the rectangle
}

// Of the 4 pixels on the right and below, the first is the box line at 40 and the other three, 41
// to 43, are the shadow.
TEST_F(BorderDrawing, ShadowBoxCastsItsShadowRightAndBelow) {
  draw(BORDER_SHADOW_BOX);
  EXPECT_EQ(raster.pixel(19, 19), 0u);
  EXPECT_EQ(raster.pixel(40, 40), 0u);
  EXPECT_EQ(raster.pixel(43, 41), colour(COLOR_BTNSHADOW));  // right strip
  EXPECT_EQ(raster.pixel(30, 43), colour(COLOR_BTNSHADOW));  // bottom strip
  EXPECT_EQ(raster.pixel(44, 30), 0xFFFFFFu);
  EXPECT_EQ(raster.pixel(41, 20), 0xFFFFFFu);  // the shadow starts 3 rows down
}

// The bar fills rows 40 and 41 over the rectangle's own width and leaves the other sides bare.
TEST_F(BorderDrawing, UnderlineIsABarBelow) {
  draw(BORDER_UNDERLINE);
  EXPECT_EQ(raster.pixel(20, 40), 0u);
  EXPECT_EQ(raster.pixel(39, 41), 0u);
  EXPECT_EQ(raster.pixel(30, 42), 0xFFFFFFu);
  EXPECT_EQ(raster.pixel(30, 19), 0xFFFFFFu);
}

TEST_F(BorderDrawing, ResizeFrameHasBlackEdges) {
  draw(BORDER_RESIZE);
  // The frame's width depends on the system's settings, so the expected pixels are worked out from
  // the smaller of its two metrics.
  const int w = GetSystemMetrics(SM_CXFRAME) < GetSystemMetrics(SM_CYFRAME) ? GetSystemMetrics(SM_CXFRAME)
                                                                             : GetSystemMetrics(SM_CYFRAME);
  // With a width of 2, pixel 18 would be the outermost black line; from 3 on it lies between the
  // two edges and shows the fill.
  ASSERT_GT(w, 2);
  EXPECT_EQ(raster.pixel(20 - w, 30), 0u);  // outermost line
  EXPECT_EQ(raster.pixel(19, 30), 0u);      // innermost line
  EXPECT_EQ(raster.pixel(18, 30), colour(COLOR_INACTIVEBORDER));
}

// At 96 dpi a bevel has two rings, the outer at 18 and 41, the inner at 19 and 40, and each takes
// an end colour unmixed. The two corners where the sides meet belong to the bottom-right colour.
TEST_F(BorderDrawing, BevelRingsOfEachKind) {
  struct Case {
    int16_t kind;
    int topLeftOuter, topLeftInner, bottomRightOuter, bottomRightInner;  // system colour or -1 for black
  } cases[] = {
      {BORDER_LOWERED, COLOR_BTNSHADOW, -1, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {BORDER_RAISED, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, -1, COLOR_BTNSHADOW},
      {BORDER_RAISED_LIGHT_OUTER, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, -1, COLOR_BTNSHADOW},
      {BORDER_LOWERED_DARK_OUTER, -1, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
  };
  for (const Case& c : cases) {
    // A new raster for each kind keeps the rings of the kind before from being read back.
    RasterDC fresh(80, 80);
    PaintContext pc = gfPaintNewContext(fresh.dc());
    gfDrawBorder(&report, &pc, nullptr, &rect, c.kind, nullptr);
    // Black is marked by -1 because 0 is itself a valid system colour index.
    auto sys = [&](int index) { return index < 0 ? 0u : colour(index); };
    EXPECT_EQ(fresh.pixel(18, 30), sys(c.topLeftOuter)) << c.kind;
    EXPECT_EQ(fresh.pixel(30, 18), sys(c.topLeftOuter)) << c.kind;
    EXPECT_EQ(fresh.pixel(19, 30), sys(c.topLeftInner)) << c.kind;
    EXPECT_EQ(fresh.pixel(41, 30), sys(c.bottomRightOuter)) << c.kind;
    EXPECT_EQ(fresh.pixel(30, 41), sys(c.bottomRightOuter)) << c.kind;
    EXPECT_EQ(fresh.pixel(40, 30), sys(c.bottomRightInner)) << c.kind;
    EXPECT_EQ(fresh.pixel(41, 18), sys(c.bottomRightOuter)) << c.kind;  // top-right corner
    EXPECT_EQ(fresh.pixel(18, 41), sys(c.bottomRightOuter)) << c.kind;  // bottom-left corner
    EXPECT_EQ(fresh.pixel(17, 30), 0xFFFFFFu) << c.kind;
  }
}

class BorderRectTest : public ReportTest {};

// The attribute's number is the border kind, and the growth equals that kind's metrics at 96 dpi:
// "1" adds 1 on the left and top and 4 on the right and below, "4" adds only the 2 rows
// underneath. "0" and "12" leave the rectangle as it was.
TEST_F(BorderRectTest, EveryOutsideKindGrowsTheRectangle) {
  struct Case {
    const char* border;
    RECT expected;
  } cases[] = {
      {"1", {9, 9, 24, 24}}, {"2", {9, 9, 21, 21}}, {"4", {10, 10, 20, 22}}, {"5", {8, 8, 22, 22}},
      {"7", {8, 8, 22, 22}}, {"8", {8, 8, 22, 22}}, {"0", {10, 10, 20, 20}}, {"12", {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    ReportObject* report = compiled(std::string("detail(height=80)\r\ntext(name=t band=detail x=\"1\" y=\"1\" "
                                                "height=\"20\" width=\"100\" text=\"A\" border=\"") +
                                    c.border + "\")\r\n");
    // The call grows the rectangle in place, so each case starts from a fresh one.
    RECT r{10, 10, 20, 20};
    gfLayoutBorderRect(report, object(report, "t"), &r);
    EXPECT_EQ(r.left, c.expected.left) << c.border;
    EXPECT_EQ(r.top, c.expected.top) << c.border;
    EXPECT_EQ(r.right, c.expected.right) << c.border;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.border;
  }
}

}  // namespace
