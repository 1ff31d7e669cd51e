// Windows' pixel rules on small bitmaps: far edges left out, end points not
// drawn, null pens, inside-frame pens, hatches, ROP2 and clipping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// Canvases default to 24 bits per pixel, so these colours read back exactly and can be compared
// with ==. White doubles as "nothing drawn": Canvas starts out white and inked() counts whatever
// is not white, so white output is invisible to it.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(DrawingRules, RectangleCoversItsBoxWithoutTheFarEdges) {
  Canvas canvas(16, 16);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 2, 3, 12, 13);
  // The default black pen and the black brush merge into one shape, so frame and interior count
  // together: (12 - 2) × (13 - 3) = 100.
  EXPECT_EQ(canvas.inked(), 100) << canvas.picture();
  RECT expected{2, 3, 12, 13};
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, expected.left);
  EXPECT_EQ(box.top, expected.top);
  EXPECT_EQ(box.right, expected.right);
  EXPECT_EQ(box.bottom, expected.bottom);
}

TEST(DrawingRules, OutlineInPenAndInteriorInBrush) {
  Canvas canvas(12, 12);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 0, 0, 10, 10);
  // Four sides of 10 share four corners, so 4 × 10 - 4 = 36, which leaves 100 - 36 = 64 for the
  // brush.
  EXPECT_EQ(canvas.count(kRed), 36);    // the 10×10 frame
  EXPECT_EQ(canvas.count(kBlack), 64);  // the 8×8 inside
  EXPECT_EQ(canvas.at(9, 9), kRed);
  EXPECT_EQ(canvas.at(10, 10), kWhite);
  // The pen must leave the DC before it is deleted, because DeleteObject refuses an object that is
  // still selected.
  SelectObject(canvas.dc(), oldPen);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(DrawingRules, NullPenFigureIsOnePixelSmaller) {
  Canvas canvas(12, 12);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 0, 0, 10, 10);
  // Without a pen the last row and column inside the box stay unpainted too, so the 10×10 box
  // yields 9 × 9 = 81.
  EXPECT_EQ(canvas.inked(), 81) << canvas.picture();
}

TEST(DrawingRules, FillRectAndInvertRectLeaveOutFarEdges) {
  Canvas canvas(12, 12);
  RECT rect{1, 1, 11, 11};
  FillRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.inked(), 100);
  // Inverting the same rectangle turns its black pixels white again, which also gives FrameRect a
  // blank canvas to count on.
  InvertRect(canvas.dc(), &rect);
  EXPECT_EQ(canvas.inked(), 0);
  FrameRect(canvas.dc(), &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The border is one pixel wide and lies inside the rectangle: 10 × 10 less the 8 × 8 interior is
  // 36.
  EXPECT_EQ(canvas.inked(), 36);
}

TEST(DrawingRules, LinesLeaveOutTheirEndPoint) {
  Canvas canvas(10, 10);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 6, 1);
  // Pixels x = 1 to 5 are drawn. The current position still moves on to x = 6, so a following
  // LineTo would start with the pixel left out here.
  EXPECT_EQ(canvas.inked(), 5);
  EXPECT_EQ(canvas.at(6, 1), kWhite);
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 6);
  // The first point is repeated because Polyline does not close the figure itself. Each side drops
  // its end point and the next side draws it as its start, so four sides of 5 give 20 pixels with
  // no gap at the corners.
  POINT square[] = {{2, 3}, {7, 3}, {7, 8}, {2, 8}, {2, 3}};
  PatBlt(canvas.dc(), 0, 0, 10, 10, WHITENESS);
  Polyline(canvas.dc(), square, 5);
  EXPECT_EQ(canvas.inked(), 20) << canvas.picture();
}

TEST(DrawingRules, XorAndNotDrawnTwiceLeaveNothing) {
  // These modes undo themselves: d ^ p ^ p, ~~d and ~(~(d ^ p) ^ p) all give d back. For example,
  // XOR takes grey (128, 128, 128) with this pen to (128, 0, 127), and the second pass returns it
  // to grey.
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    Canvas canvas(20, 20);
    RECT half{0, 0, 10, 20};
    // Grey on the left half and white on the right make the line cross two destination colours,
    // 200 pixels of each.
    FillRect(canvas.dc(), &half, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HPEN pen = CreatePen(PS_SOLID, rop == R2_NOTXORPEN ? 1 : 3, RGB(0, 128, 255));
    SelectObject(canvas.dc(), pen);
    SetROP2(canvas.dc(), rop);
    for (int pass = 0; pass < 2; ++pass) {
      MoveToEx(canvas.dc(), 0, 0, nullptr);
      LineTo(canvas.dc(), 19, 17);
      if (pass == 0) {
        // Guards against a line that draws nothing, which would also leave the picture unchanged
        // at the end. After one pass some of the 400 pixels must be neither grey nor white.
        EXPECT_NE(canvas.count(RGB(128, 128, 128)) + canvas.count(kWhite), 400) << rop;
      }
    }
    EXPECT_EQ(canvas.count(RGB(128, 128, 128)), 200) << rop;
    EXPECT_EQ(canvas.count(kWhite), 200) << rop;
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(DrawingRules, Rop2TruthTable) {
  struct Case {
    int rop;
    COLORREF expected;  // pen 0x00FF00 on destination 0x0000FF... as pixels 0x00FF00 and 0xFF00FF
  };
  // Pen and destination are complements, so in each bit exactly one of them is set. AND therefore
  // gives black, OR and XOR give white, and inverting one colour gives the other: R2_MASKPENNOT is
  // pen & ~dest = pen, and R2_MERGENOTPEN is ~pen | dest = dest.
  const COLORREF pen = RGB(0, 255, 0);
  const COLORREF dest = RGB(255, 0, 255);
  const Case cases[] = {{R2_BLACK, kBlack},         {R2_WHITE, kWhite},         {R2_COPYPEN, pen},
                        {R2_NOTCOPYPEN, dest},      {R2_NOP, dest},             {R2_NOT, pen},
                        {R2_XORPEN, kWhite},        {R2_MASKPEN, kBlack},       {R2_MERGEPEN, kWhite},
                        {R2_NOTXORPEN, kBlack},     {R2_MASKPENNOT, pen},       {R2_MERGENOTPEN, dest}};
  for (const Case& test : cases) {
    // A fresh canvas per case keeps one mode's result from becoming the next one's destination.
    Canvas canvas(3, 3);
    HBRUSH background = CreateSolidBrush(dest);
    RECT all{0, 0, 3, 3};
    FillRect(canvas.dc(), &all, background);
    HPEN line = CreatePen(PS_SOLID, 1, pen);
    SelectObject(canvas.dc(), line);
    SetROP2(canvas.dc(), test.rop);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    // The end point x = 3 is off the canvas, so the line covers the whole middle row, including
    // the pixel tested.
    LineTo(canvas.dc(), 3, 1);
    EXPECT_EQ(canvas.at(1, 1), test.expected) << "R2 " << test.rop;
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(line);
    DeleteObject(background);
  }
}

TEST(DrawingRules, InsideFramePenStaysInTheBox) {
  Canvas canvas(20, 20);
  HPEN thick = CreatePen(PS_INSIDEFRAME, 4, kBlack);
  HPEN centred = CreatePen(PS_SOLID, 4, kBlack);
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  SelectObject(canvas.dc(), thick);
  Rectangle(canvas.dc(), 5, 5, 15, 15);
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 15);
  // The 4-pixel frame grows inwards from the box edge and leaves a 2×2 hole, 10 - 2 × 4 on a side.
  EXPECT_EQ(canvas.inked(), 100 - 4) << canvas.picture();
  PatBlt(canvas.dc(), 0, 0, 20, 20, WHITENESS);
  SelectObject(canvas.dc(), centred);
  Rectangle(canvas.dc(), 5, 5, 15, 15);
  box = canvas.inkBounds();
  // A solid pen straddles the outline. Around x = 5 it covers 3 to 6. The right side runs along x
  // = 14, the far edge being left out, and covers 12 to 15, so the exclusive bound is 16.
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.right, 16);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(thick);
  DeleteObject(centred);
}

TEST(DrawingRules, EllipseIsInscribedAndSymmetric) {
  Canvas canvas(24, 24);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(canvas.dc(), 2, 2, 22, 22);
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 22);
  EXPECT_EQ(box.bottom, 22);
  EXPECT_EQ(canvas.at(2, 2), kWhite);
  // Columns 2 to 21 mirror around 11.5, so x pairs with 23 - x: 2 with 21, 11 with 12.
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 22; ++x) EXPECT_EQ(canvas.at(x, y), canvas.at(23 - x, y)) << x << "," << y;
}

TEST(DrawingRules, PieAndChordKeepTheirSide) {
  Canvas pie(21, 21);
  SelectObject(pie.dc(), GetStockObject(BLACK_BRUSH));
  // A quarter from the right (3 o'clock) counter-clockwise to the top.
  Pie(pie.dc(), 0, 0, 21, 21, 21, 10, 10, 0);
  // The areas tested for emptiness keep clear of row and column 10, where the straight edges of
  // the figure run. The lower limits are loose, since the exact count depends on how the curve is
  // rounded.
  EXPECT_GT(pie.count(kBlack, {11, 1, 20, 10}), 40);
  EXPECT_EQ(pie.count(kBlack, {0, 12, 21, 21}), 0) << pie.picture();
  EXPECT_EQ(pie.count(kBlack, {0, 0, 9, 21}), 0);
  Canvas chord(21, 21);
  SelectObject(chord.dc(), GetStockObject(BLACK_BRUSH));
  // The two points after the box give the directions where the arc starts and ends. It runs
  // counter-clockwise from the right (21, 10) to the left (0, 10), passing over the top.
  Chord(chord.dc(), 0, 0, 21, 21, 21, 10, 0, 10);  // the upper half
  EXPECT_EQ(chord.count(kBlack, {0, 12, 21, 21}), 0) << chord.picture();
  EXPECT_GT(chord.count(kBlack, {0, 0, 21, 10}), 100);
}

TEST(DrawingRules, PolygonFillsByCentres) {
  Canvas canvas(12, 12);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  POINT square[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
  Polygon(canvas.dc(), square, 4);
  // Centres from 1.5 to 10.5 lie inside, 10 each way. Unlike Rectangle, a polygon with a null pen
  // does not lose a further row and column.
  EXPECT_EQ(canvas.inked(), 100);
  // A pentagram is hollow under ALTERNATE and full under WINDING.
  Canvas star(40, 40);
  SelectObject(star.dc(), GetStockObject(NULL_PEN));
  SelectObject(star.dc(), GetStockObject(BLACK_BRUSH));
  // The points visit every second tip of the star, so the edges cross and go round the middle
  // twice. Two is even, hence outside for ALTERNATE, but not zero, hence inside for WINDING.
  POINT points[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  Polygon(star.dc(), points, 5);
  EXPECT_EQ(star.at(20, 21), kWhite);
  SetPolyFillMode(star.dc(), WINDING);
  // Drawn over the first star without clearing: the black arms stay black and the white centre has
  // to fill in.
  Polygon(star.dc(), points, 5);
  EXPECT_EQ(star.at(20, 21), kBlack);
}

TEST(DrawingRules, HatchBrushPatternAndBackgroundMode) {
  Canvas canvas(16, 16);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), hatch);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  // The null pen costs one row and one column, so 17 is needed to cover all 16 pixels each way.
  Rectangle(canvas.dc(), 0, 0, 17, 17);
  // The hatch tile is 8 rows high with its line in row 4, so rows 4 and 12 are red and the gaps
  // take the background colour.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(canvas.at(3, y), y % 8 == 4 ? kRed : RGB(0, 0, 255)) << y;
  PatBlt(canvas.dc(), 0, 0, 16, 16, WHITENESS);
  SetBkMode(canvas.dc(), TRANSPARENT);
  Rectangle(canvas.dc(), 0, 0, 17, 17);
  // In TRANSPARENT mode the gaps are left alone: two rows of 16 red pixels, with the white showing
  // elsewhere.
  EXPECT_EQ(canvas.count(kRed), 32);
  EXPECT_EQ(canvas.count(kWhite), 256 - 32);
  HBRUSH diagonal = CreateHatchBrush(HS_FDIAGONAL, kBlack);
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, diagonal);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(canvas.at(i, i), kBlack) << i;
  EXPECT_EQ(canvas.at(7, 0), canvas.at(6, 1));
  // The hatch brush is still selected and has to be replaced before it can be deleted. The
  // diagonal one was only passed to FillRect.
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
  DeleteObject(diagonal);
}

TEST(DrawingRules, PatternBrushFromMonochromeBitmapUsesTextAndBackground) {
  // Rows of a CreateBitmap bitmap are padded to 16 bits. The low byte comes first in memory and
  // holds the 8 pixels, leftmost in the top bit: 0xAA sets x = 0, 2, 4, 6 and 0x55 the others.
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH checker = CreatePatternBrush(bits);
  // The brush must go on working once its source bitmap is gone, so the bitmap is deleted before
  // the brush is first used.
  DeleteObject(bits);
  Canvas canvas(8, 8);
  // The brush itself holds no colours. They come from the DC at the time of the fill, so both must
  // be set before FillRect.
  SetTextColor(canvas.dc(), kRed);
  SetBkColor(canvas.dc(), kBlack);
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, checker);
  EXPECT_EQ(canvas.at(0, 0), kBlack);  // a 1 bit
  EXPECT_EQ(canvas.at(1, 0), kRed);    // a 0 bit
  EXPECT_EQ(canvas.count(kRed), 32);
  DeleteObject(checker);
}

TEST(DrawingRules, StyledPenDashesAndGaps) {
  Canvas canvas(40, 3);
  HPEN dotted = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(canvas.dc(), dotted);
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 12, 1);
  // Dots and gaps are 3 pixels each: of x = 0 to 11, pixels 0-2 and 6-8 are drawn.
  EXPECT_EQ(canvas.inked(), 6);
  EXPECT_EQ(canvas.at(0, 1), kBlack);
  EXPECT_EQ(canvas.at(3, 1), kWhite);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), kRed);
  // Uses row 2 so that the earlier line in row 1 stays out of the way. In OPAQUE mode the 6 gap
  // pixels take the background colour.
  MoveToEx(canvas.dc(), 0, 2, nullptr);
  LineTo(canvas.dc(), 12, 2);
  EXPECT_EQ(canvas.count(kRed), 6);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dotted);
}

TEST(DrawingRules, FocusRectDrawnTwiceVanishes) {
  Canvas canvas(12, 12);
  RECT rect{1, 1, 11, 9};
  DrawFocusRect(canvas.dc(), &rect);
  // The border of the 10×8 rectangle has 2 × 10 + 2 × 8 - 4 = 32 pixels, and every other one is
  // inverted. That is also why a second call erases it.
  EXPECT_EQ(canvas.inked(), 16);
  EXPECT_EQ(canvas.count(kWhite, {2, 2, 10, 8}), 48);
  DrawFocusRect(canvas.dc(), &rect);
  EXPECT_EQ(canvas.inked(), 0);
}

TEST(Clipping, RegionsAndClipRectanglesLimitDrawing) {
  Canvas canvas(20, 20);
  HRGN region = CreateRectRgn(2, 2, 8, 8);
  HRGN other = CreateRectRgn(12, 12, 14, 15);
  CombineRgn(region, region, other, RGN_OR);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), region), COMPLEXREGION);
  DeleteObject(other);
  DeleteObject(region);  // the DC keeps its own copy
  RECT all{0, 0, 20, 20};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The two separate rectangles hold 6 × 6 and 2 × 3 pixels. Canvas::at lifts the clip while it
  // reads, so stray ink outside the region would be counted too.
  EXPECT_EQ(canvas.inked(), 36 + 6);
  ExcludeClipRect(canvas.dc(), 2, 2, 4, 8);
  InvertRect(canvas.dc(), &all);
  // Excluding columns 2 and 3 protects 2 × 6 = 12 black pixels. The other 30 inside the clip are
  // inverted to white.
  EXPECT_EQ(canvas.inked(), 12) << canvas.picture();
  // A null region removes the clip altogether, so the next rectangle is not intersected with the
  // old one.
  SelectClipRgn(canvas.dc(), 0);
  IntersectClipRect(canvas.dc(), 0, 0, 5, 20);
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 5);
  EXPECT_TRUE(PtVisible(canvas.dc(), 4, 19));
  EXPECT_FALSE(PtVisible(canvas.dc(), 5, 0));
}

TEST(Regions, FrameRgnAndFloodFill) {
  Canvas canvas(12, 12);
  HRGN box = CreateRectRgn(1, 1, 11, 11);
  FrameRgn(canvas.dc(), box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  EXPECT_EQ(canvas.inked(), 36) << canvas.picture();
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  // The colour passed is the border to stop at, not the one to paint with; the fill uses the
  // selected grey brush. From (5, 5) it reaches the 8 × 8 pixels inside the frame.
  EXPECT_TRUE(FloodFill(canvas.dc(), 5, 5, RGB(0, 0, 0)));
  EXPECT_EQ(canvas.count(RGB(128, 128, 128)), 64) << "the fill stops at the frame";
  EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 255));
  EXPECT_FALSE(FloodFill(canvas.dc(), 1, 1, RGB(0, 0, 0))) << "starting on the border colour";
  DeleteObject(box);
}

TEST(Regions, CombinationsQueriesAndPolygons) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so the result needs a valid handle beforehand, even
  // an empty one.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int type;
    RECT box;
    POINT inside, outside;
  };
  // The probe points tell the modes apart where boxes cannot: (7, 7) is in both squares, (2, 2) in
  // a alone, and (12, 2) in neither although it is inside the box of the union. RGN_DIFF leaves an
  // L, whose box is still that of a.
  const Case cases[] = {{RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
                        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
                        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
                        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 8}, {7, 7}}};
  for (const Case& test : cases) {
    EXPECT_EQ(CombineRgn(result, a, b, test.mode), test.type) << test.mode;
    RECT box{};
    GetRgnBox(result, &box);
    EXPECT_EQ(box.left, test.box.left);
    EXPECT_EQ(box.bottom, test.box.bottom);
    EXPECT_TRUE(PtInRegion(result, test.inside.x, test.inside.y)) << test.mode;
    EXPECT_FALSE(PtInRegion(result, test.outside.x, test.outside.y)) << test.mode;
  }
  EXPECT_FALSE(PtInRegion(a, 10, 5));  // the far edges are outside
  // This rectangle starts at x = 10, just past the last column of a, so they share an edge but no
  // pixel. The next one shares the single pixel (9, 9).
  RECT touching{10, 0, 20, 10};
  RECT overlapping{9, 9, 20, 20};
  EXPECT_FALSE(RectInRegion(a, &touching));
  EXPECT_TRUE(RectInRegion(a, &overlapping));
  POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN corner = CreatePolygonRgn(triangle, 3, WINDING);
  EXPECT_TRUE(PtInRegion(corner, 1, 1));
  EXPECT_FALSE(PtInRegion(corner, 8, 8));
  Canvas canvas(12, 12);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  PaintRgn(canvas.dc(), corner);
  EXPECT_EQ(canvas.inked(), 45) << canvas.picture();  // 9 + 8 + ... + 1 pixel centres
  // Returns to blank only if InvertRgn covers exactly the pixels PaintRgn did.
  InvertRgn(canvas.dc(), corner);
  EXPECT_EQ(canvas.inked(), 0);
  EXPECT_EQ(CombineRgn(result, a, 0, RGN_AND), ERROR);
  for (HRGN region : {a, b, result, corner}) EXPECT_TRUE(DeleteObject(region));
}

TEST(MappingModes, WindowAndViewportScaleAndMove) {
  Canvas canvas(40, 40);
  // The mode has to come first, because extents are ignored outside the scalable modes.
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExt(canvas.dc(), 100, 100);
  SetViewportExt(canvas.dc(), 10, 20);
  SetViewportOrg(canvas.dc(), 5, 5);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 0, 0, 100, 100);
  // Canvas::at reads under a temporary MM_TEXT mapping, so the box is in device pixels: x is 5 +
  // 100 × 10 / 100 = 15 and y is 5 + 100 × 20 / 100 = 25.
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 15);
  EXPECT_EQ(box.bottom, 25);
  POINT points[] = {{50, 50}, {-10, 0}};
  LPtoDP(canvas.dc(), points, 2);
  EXPECT_EQ(points[0].x, 10);
  EXPECT_EQ(points[0].y, 15);
  EXPECT_EQ(points[1].x, 4);
  // Converts just the first point back: (10 - 5) × 100 / 10 = 50.
  DPtoLP(canvas.dc(), points, 1);
  EXPECT_EQ(points[0].x, 50);
}

TEST(MappingModes, MetricModesAndIsotropy) {
  HDC screen = CreateCompatibleDC(0);
  struct Case {
    int mode;
    int units;  // logical units in one inch
  };
  for (Case test : {Case{MM_LOMETRIC, 254}, Case{MM_HIMETRIC, 2540}, Case{MM_LOENGLISH, 100},
                    Case{MM_HIENGLISH, 1000}, Case{MM_TWIPS, 1440}}) {
    SetMapMode(screen, test.mode);
    POINT inch{test.units, test.units};
    LPtoDP(screen, &inch, 1);
    // One inch must come to 96 pixels in each metric mode, which ties the test to a device of 96
    // dots per inch.
    EXPECT_EQ(inch.x, 96) << test.mode;
    EXPECT_EQ(inch.y, -96) << test.mode;  // y grows upwards
  }
  SetMapMode(screen, MM_ISOTROPIC);
  SetWindowExt(screen, 100, 100);
  // Set after the window extent, since the viewport is shrunk to match its shape. A square window
  // turns 200×50 into 50×50, the largest square that fits.
  SetViewportExt(screen, 200, 50);
  SIZE viewport{};
  GetViewportExtEx(screen, &viewport);
  EXPECT_EQ(viewport.cx, 50);
  EXPECT_EQ(viewport.cy, 50);
  SetMapMode(screen, MM_TEXT);
  SetWindowExt(screen, 5, 5);  // ignored outside the scalable modes
  // The packed result holds the x extent in the low word and y in the high word.
  EXPECT_EQ(GetWindowExt(screen), MAKELONG(1, 1));
  DeleteDC(screen);
}

TEST(DeviceContexts, SaveAndRestoreBringBackAttributesAndObjects) {
  Canvas canvas(4, 4);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SetTextColor(canvas.dc(), kRed);
  int level = SaveDC(canvas.dc());
  SelectObject(canvas.dc(), red);
  SetTextColor(canvas.dc(), RGB(0, 0, 255));
  SetMapMode(canvas.dc(), MM_LOMETRIC);
  // The bottom is negative because y grows upwards in MM_LOMETRIC.
  IntersectClipRect(canvas.dc(), 0, 0, 1, -1);
  SaveDC(canvas.dc());
  SetBkMode(canvas.dc(), TRANSPARENT);
  // Going back to the first level also discards the nested save made after it.
  EXPECT_TRUE(RestoreDC(canvas.dc(), level));
  EXPECT_EQ(GetTextColor(canvas.dc()), kRed);
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  // SelectObject returns the object it replaces, so this shows that the restore had put the
  // default pen back in place of the red one.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(canvas.dc(), 1));  // nothing left to restore
  EXPECT_TRUE(DeleteObject(red));
}

TEST(DeviceContexts, ScreenCapabilities) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  struct Case {
    int index;
    int value;
  };
  // The expected figures are fixed, so the test passes only on a display that reports 1024×768, 96
  // dots per inch and 24-bit colour.
  for (Case test : {Case{TECHNOLOGY, DT_RASDISPLAY}, Case{LOGPIXELSX, 96}, Case{LOGPIXELSY, 96},
                    Case{HORZRES, 1024}, Case{VERTRES, 768}, Case{BITSPIXEL, 24}, Case{PLANES, 1},
                    Case{NUMCOLORS, -1}})
    EXPECT_EQ(GetDeviceCaps(screen, test.index), test.value) << test.index;
  EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHBLT);
  EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
  EXPECT_TRUE(GetDeviceCaps(screen, CAPS1) & C1_TRANSPARENT);
  DeleteDC(screen);
}

TEST(Objects, SelectionRulesAndDeletion) {
  Canvas canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.dc(), brush);
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush)) << "a selected object stays";
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "a deleted handle is dead";
  // Deleting a stock object reports success but has no effect; the handle stays usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_NE(GetStockObject(BLACK_PEN), 0);
  // A bitmap lives in one memory DC at a time and never in a screen DC.
  HDC other = CreateCompatibleDC(canvas.dc());
  // The bitmap is still selected in the canvas's own DC, so a second memory DC must refuse it.
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), 0);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP loose = CreateBitmap(2, 2, 1, 1, nullptr);
  EXPECT_EQ(SelectObject(screen, loose), 0);
  EXPECT_NE(SelectObject(other, loose), 0);
  EXPECT_FALSE(DeleteObject(loose));
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(loose)) << "deleting the DC released the bitmap";
  DeleteDC(screen);
}

TEST(Objects, HandlesRunOutAndComeBack) {
  std::vector<HPEN> pens;
  for (HPEN pen = CreatePen(PS_SOLID, 1, 0); pen != 0; pen = CreatePen(PS_SOLID, 1, 0)) pens.push_back(pen);
  EXPECT_GT(pens.size(), 60000u);
  // A brush fails after pens used up the handles, so the two kinds draw on one shared pool.
  EXPECT_EQ(CreateSolidBrush(0), 0) << "no handle is left";
  HPEN oldest = pens.front();
  // Frees in creation order, so the oldest handle is first in line for reuse. It also gives the
  // pool back to the tests that follow.
  for (HPEN pen : pens) DeleteObject(pen);
  HPEN again = CreatePen(PS_SOLID, 1, 0);
  EXPECT_EQ(again, oldest) << "the handle deleted first comes back first";
  DeleteObject(again);
}

TEST(Objects, DeletedHandlesComeBackLast) {
  HPEN first = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(first);
  HPEN second = CreatePen(PS_SOLID, 1, 0);
  // While unused handles remain, a freed one is not handed out at once. A stale handle therefore
  // fails, as GetObject shows below, instead of quietly naming the new pen.
  EXPECT_NE(first, second);
  LOGPEN pen{};
  EXPECT_EQ(GetObject(first, sizeof pen, &pen), 0);
  EXPECT_EQ(GetObject(second, sizeof pen, &pen), static_cast<int>(sizeof pen));
  DeleteObject(second);
}

TEST(Objects, GetObjectDescribesBitmapsAndBrushes) {
  HBITMAP mono = CreateBitmap(13, 5, 1, 1, nullptr);
  BITMAP record{};
  ASSERT_EQ(GetObject(mono, sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_EQ(record.bmWidth, 13);
  EXPECT_EQ(record.bmHeight, 5);
  EXPECT_EQ(record.bmBitsPixel, 1);
  // 13 one-bit pixels need 2 bytes, and rows are rounded up to whole 16-bit words.
  EXPECT_EQ(record.bmWidthBytes, 2);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 3, 3);
  GetObject(colour, sizeof record, &record);
  EXPECT_EQ(record.bmBitsPixel, 24);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP monoToo = CreateCompatibleBitmap(memory, 3, 3);  // like the 1×1 bitmap memory DCs start with
  GetObject(monoToo, sizeof record, &record);
  EXPECT_EQ(record.bmBitsPixel, 1);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
  LOGBRUSH brush{};
  GetObject(hatch, sizeof brush, &brush);
  EXPECT_EQ(brush.lbStyle, BS_HATCHED);
  EXPECT_EQ(brush.lbHatch, HS_CROSS);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(mono), colour, monoToo, hatch}) DeleteObject(object);
  DeleteDC(memory);
  DeleteDC(screen);
}

}  // namespace
