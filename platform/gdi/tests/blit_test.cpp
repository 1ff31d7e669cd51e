// Block transfers: raster operations, monochrome and colour conversion,
// stretching, DIBs, ScrollDC, surface DCs and PNG output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// Exercises the drawing calls on tiny canvases whose results can be worked out by hand, then reads
// single pixels or counts colours. Most tests follow one path: prepare a source, set the
// destination DC's colours or modes, transfer, compare. They count on a new Canvas being white,
// since many expectations name pixels that were never drawn. The last tests leave Canvas aside and
// look straight into a Surface, to check what a surface DC touches and what survives a PNG round
// trip.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Fills the rectangle without its right and bottom edges, as FillRect does, so {0, 0, 2, 2} covers
// four pixels. FillRect takes the brush as an argument and leaves nothing selected, so the brush
// can be deleted at once.
void fill(HDC dc, COLORREF color, RECT rect) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

TEST(Blits, RasterOperationsCombineSourcePatternAndDestination) {
  // The red bytes 0xF0, 0xCC and 0x55 are 11110000, 11001100 and 01010101. Their eight bit columns
  // hold the eight different combinations of source, destination and pattern, so a wrong entry in
  // an operation's truth table shows up in red. For SRCAND the result is RGB(0xC0, 0x0A, 0x03).
  const COLORREF source = RGB(0xF0, 0x0F, 0x33);
  const COLORREF dest = RGB(0xCC, 0xAA, 0x0F);
  const COLORREF pattern = RGB(0x55, 0xFF, 0x00);
  // Complementing sets the top byte as well, and a stored pixel has none, so expected values are
  // cut to 24 bits.
  auto pixel = [](COLORREF c) { return c & 0xFFFFFF; };
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  const Case cases[] = {
      {SRCCOPY, source},
      {SRCAND, pixel(source & dest)},
      {SRCPAINT, pixel(source | dest)},
      {SRCINVERT, pixel(source ^ dest)},
      {NOTSRCCOPY, pixel(~source)},
      {SRCERASE, pixel(source & ~dest)},
      {NOTSRCERASE, pixel(~(source | dest))},
      {MERGECOPY, pixel(source & pattern)},
      {MERGEPAINT, pixel(~source | dest)},
      {PATCOPY, pattern},
      {PATINVERT, pixel(pattern ^ dest)},
      {DSTINVERT, pixel(~dest)},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
      {0x00A000C9, pixel(pattern & dest)},  // DPa
  };
  Canvas from(2, 2);
  fill(from.dc(), source, {0, 0, 2, 2});
  for (const Case& test : cases) {
    // A new target for each operation, so no result becomes the next one's destination.
    Canvas to(2, 2);
    fill(to.dc(), dest, {0, 0, 2, 2});
    HBRUSH brush = CreateSolidBrush(pattern);
    HGDIOBJ previous = SelectObject(to.dc(), brush);
    BitBlt(to.dc(), 0, 0, 2, 2, from.dc(), 0, 0, test.rop);
    EXPECT_EQ(to.at(1, 1), test.expected) << std::hex << test.rop;
    // The brush has to leave the DC before it is deleted, because GDI does not delete a selected
    // object.
    SelectObject(to.dc(), previous);
    DeleteObject(brush);
  }
}

TEST(Blits, MonochromeToColourTakesTextAndBackgroundColours) {
  Canvas mono(4, 1, 1);
  SetPixel(mono.dc(), 0, 0, kBlack);
  SetPixel(mono.dc(), 1, 0, kBlack);
  Canvas colour(4, 1);
  SetTextColor(colour.dc(), RGB(255, 0, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 255));
  // The bits are 0, 0, 1, 1. A 0 bit takes the destination's text colour and a 1 bit its
  // background colour, giving red, red, blue, blue.
  BitBlt(colour.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(colour.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(colour.at(3, 0), RGB(0, 0, 255));
  // Back to monochrome: the source's background colour becomes white.
  SetBkColor(colour.dc(), RGB(255, 0, 0));
  Canvas back(4, 1, 1);
  // Here the source DC's background colour decides: the red pixels match it and turn white, and
  // the blue ones turn black.
  BitBlt(back.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(back.at(0, 0), kWhite);
  EXPECT_EQ(back.at(3, 0), kBlack);
}

// The two-pass way of drawing a monochrome picture in one colour: black on
// white ANDed, then the colour on black ORed, stretching `mask` (maskWidth
// pixels wide) into the first targetWidth pixels of `target`.
void drawMaskInColour(const Canvas& target, const Canvas& mask, int targetWidth, int maskWidth, COLORREF colour) {
  // First pass: 0 bits become black and clear the target under AND, while 1 bits become white and
  // leave it as it was.
  SetTextColor(target.dc(), kBlack);
  SetBkColor(target.dc(), kWhite);
  StretchBlt(target.dc(), 0, 0, targetWidth, 1, mask.dc(), 0, 0, maskWidth, 1, SRCAND);
  // Second pass with the roles turned round: 0 bits bring the colour into the cleared pixels, and
  // 1 bits are black, which changes nothing under OR.
  SetTextColor(target.dc(), colour);
  SetBkColor(target.dc(), kBlack);
  StretchBlt(target.dc(), 0, 0, targetWidth, 1, mask.dc(), 0, 0, maskWidth, 1, SRCPAINT);
}

TEST(Blits, TransparentMaskPairDrawsOnlyTheZeroBits) {
  // The two-pass way of drawing a monochrome picture in one colour: the 0 bits
  // take the colour, the 1 bits leave the target alone.
  Canvas mask(3, 1, 1);
  SetPixel(mask.dc(), 1, 0, kBlack);
  Canvas target(3, 1);
  fill(target.dc(), RGB(0, 255, 0), {0, 0, 3, 1});
  // Pixel 1 goes from green to black to red. Without the clearing pass the OR would leave it
  // yellow, RGB(255, 255, 0).
  drawMaskInColour(target, mask, 3, 3, RGB(255, 0, 0));
  EXPECT_EQ(target.at(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(target.at(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.at(2, 0), RGB(0, 255, 0));
}

// Shrunk, a monochrome picture's bits are combined before they take the
// colours: a 0 bit among the dropped ones keeps the pixel the text colour in
// both passes, so the shrunk symbol is drawn in its colour, not in black.
TEST(Blits, ShrinkingAMonochromePictureCombinesItsBitsBeforeTheColours) {
  Canvas mask(4, 1, 1);
  SetPixel(mask.dc(), 1, 0, kBlack);  // pixel 0 of the shrunk picture: bits 1 and 0
  Canvas target(2, 1);
  fill(target.dc(), RGB(0, 255, 0), {0, 0, 2, 1});
  // The bits 1, 0, 1, 1 shrink in pairs: 1 AND 0 gives 0, so pixel 0 is drawn, and 1 AND 1 gives
  // 1, so pixel 1 stays green. Were the colours applied first, the second pass would AND black
  // with red and add nothing to the cleared pixel.
  drawMaskInColour(target, mask, 2, 4, RGB(255, 0, 0));
  EXPECT_EQ(target.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.at(1, 0), RGB(0, 255, 0));
}

TEST(Blits, StretchScalesMirrorsAndCombinesWhenShrinking) {
  Canvas from(2, 2);
  SetPixel(from.dc(), 0, 0, kBlack);
  Canvas to(4, 4);
  StretchBlt(to.dc(), 0, 0, 4, 4, from.dc(), 0, 0, 2, 2, SRCCOPY);
  // Each source pixel covers a 2×2 block, so the single black one becomes four.
  EXPECT_EQ(to.count(kBlack), 4);
  EXPECT_EQ(to.at(1, 1), kBlack);
  EXPECT_EQ(to.at(2, 2), kWhite);
  Canvas mirrored(4, 4);
  // A negative width runs leftwards from x = 3, so source column 0 lands at the right edge.
  StretchBlt(mirrored.dc(), 3, 0, -4, 4, from.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(mirrored.at(3, 0), kBlack);
  EXPECT_EQ(mirrored.at(0, 0), kWhite);
  // Shrinking a 1-pixel line to half keeps it under BLACKONWHITE and may drop
  // it under COLORONCOLOR.
  Canvas line(4, 4);
  fill(line.dc(), kBlack, {1, 0, 2, 4});
  Canvas small(2, 2);
  // No mode is set here, so the default BLACKONWHITE applies: columns 0 and 1 are ANDed, and the
  // line at x = 1 survives as the left column, two pixels high.
  StretchBlt(small.dc(), 0, 0, 2, 2, line.dc(), 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(small.count(kBlack), 2);
  Canvas deleted(2, 2);
  // This mode drops columns instead of combining them. The count of 0 below fixes which one goes:
  // column 1, the line itself, is not sampled.
  SetStretchBltMode(deleted.dc(), COLORONCOLOR);
  StretchBlt(deleted.dc(), 0, 0, 2, 2, line.dc(), 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(deleted.count(kBlack), 0);
}

TEST(Blits, NewTransparentModeSkipsTheBackgroundColour) {
  Canvas from(2, 1);
  SetPixel(from.dc(), 0, 0, RGB(255, 0, 255));
  SetPixel(from.dc(), 1, 0, RGB(0, 0, 255));
  Canvas to(2, 1);
  // Source pixels equal to the destination's background colour are skipped, so the magenta one
  // leaves the white target showing.
  SetBkMode(to.dc(), NEWTRANSPARENT);
  SetBkColor(to.dc(), RGB(255, 0, 255));
  BitBlt(to.dc(), 0, 0, 2, 1, from.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(to.at(0, 0), kWhite);
  EXPECT_EQ(to.at(1, 0), RGB(0, 0, 255));
}

TEST(Blits, OverlappingMoveWithinOneBitmap) {
  Canvas canvas(6, 1);
  for (int x = 0; x < 4; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
  // Source columns 0 to 3 and target columns 2 to 5 share 2 and 3. A plain left-to-right copy
  // would overwrite those two before reading them, and x = 4 would get 0 instead of 20.
  BitBlt(canvas.dc(), 2, 0, 4, 1, canvas.dc(), 0, 0, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.at(x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

TEST(DeviceIndependentBitmaps, RoundTripsAndBottomUpRows) {
  // A 2×2 24-bit DIB, bottom-up: the first row in memory is the bottom one.
  std::vector<uint8_t> bits = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom: red, green
                               255, 0, 0, 0, 0, 0, 0, 0};   // top: blue, black
  // Pixels are stored blue, green, red, and rows are padded to a multiple of four bytes: two
  // pixels take 6 bytes, so each row is 8 long. The positive height in the header marks the rows
  // as bottom-up.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 255));
  // The filler differs from zero so that the comparison with bits also proves that the two padding
  // bytes of each row are written as 0.
  std::vector<uint8_t> back(16, 0xEE);
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  query.bmiHeader.biBitCount = 24;
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, back.data(), &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(back, bits);
  // Four bits per pixel gives the 16-colour table, which SetDIBits takes back.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[16];
  } four{};
  four.header.biSize = sizeof(BITMAPINFOHEADER);
  four.header.biBitCount = 4;
  four.header.biPlanes = 1;
  // Two 4-bit pixels fit in one byte, padded to four per row, so two rows need the 8 bytes that
  // biSizeImage reports below.
  std::vector<uint8_t> nibbles(8, 0);
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, nibbles.data(), reinterpret_cast<BITMAPINFO*>(&four), DIB_RGB_COLORS), 2);
  EXPECT_EQ(four.header.biSizeImage, 8u);
  // The high nibble is the left pixel and the first row is the bottom one, so this is the index of
  // the red pixel at (0, 1). The test looks the index up and so does not depend on the order of
  // the colour table.
  int redIndex = nibbles[0] >> 4;
  EXPECT_EQ(four.colors[redIndex].rgbRed, 255);
  four.colors[redIndex] = {0, 0, 0, 0};  // red becomes black
  // SetDIBits requires that the bitmap is not selected into a DC, so it is taken out for the call
  // and selected again to read the pixels.
  SelectObject(memory, previous);
  EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, nibbles.data(), reinterpret_cast<BITMAPINFO*>(&four), DIB_RGB_COLORS), 2);
  SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 0, 1), kBlack);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 255));
  // StretchDIBits draws the DIB the right way up, doubled.
  Canvas canvas(4, 4);
  // Draws from the original 24-bit array, which the palette change did not touch, so red is back
  // at the bottom left and the one green pixel becomes four.
  StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.at(0, 3), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.count(RGB(0, 255, 0)), 4);
  // Order matters in the clean-up: the bitmap leaves the DC before it is deleted, and the DCs go
  // last.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteDC(screen);
}

TEST(DeviceIndependentBitmaps, RunLengthEncodedBits) {
  // BITMAPINFO declares room for one colour, so this struct lays out the same header with a table
  // of two, and is cast at the call.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RLE8, 10, 0, 0, 2, 0};
  info.colors[0] = {0, 0, 0, 0};
  info.colors[1] = {0, 0, 255, 0};  // red
  // Bottom row: three red and one black; top row: a literal run 1, 0, 1, 0.
  const uint8_t bits[] = {3, 1, 1, 0, 0, 0, 0, 4, 1, 0, 1, 0, 0, 1};
  // The length of compressed data does not follow from width and height, so the header has to
  // state it; this replaces the 10 set above.
  info.header.biSizeImage = sizeof bits;
  Canvas canvas(4, 2);
  StretchDIBits(canvas.dc(), 0, 0, 4, 2, 0, 0, 4, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.at(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(2, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(3, 1), kBlack);
  EXPECT_EQ(canvas.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(1, 0), kBlack);
  EXPECT_EQ(canvas.at(2, 0), RGB(255, 0, 0));
}

TEST(DeviceIndependentBitmaps, RejectsBadHeaders) {
  BITMAPINFO info{};
  // Seven bits per pixel is not a DIB depth. The second case below pairs a valid depth of 8 with
  // RLE4, which belongs to 4-bit bitmaps. Both must return 0 and leave the canvas blank.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 7, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t bits[16] = {};
  Canvas canvas(2, 2);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  info.bmiHeader.biBitCount = 8;
  info.bmiHeader.biCompression = BI_RLE4;
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(canvas.inked(), 0);
}

TEST(ScrollDCTest, MovesPixelsAndReportsTheUncoveredStrip) {
  Canvas canvas(10, 10);
  fill(canvas.dc(), kBlack, {0, 0, 10, 2});
  RECT all{0, 0, 10, 10};
  RECT update{};
  // ScrollDC fills an existing region, so an empty one is made first.
  HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(ScrollDC(canvas.dc(), 0, 3, &all, &all, uncovered, &update));
  // The black rows 0 and 1 move down by 3 to rows 3 and 4, 20 pixels in all. Rows 0 to 2 are left
  // uncovered, hence bottom is 3 and the point at y = 3 lies outside the region.
  EXPECT_EQ(canvas.count(kBlack, {0, 3, 10, 5}), 20);
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, 3);
  EXPECT_TRUE(PtInRegion(uncovered, 5, 2));
  EXPECT_FALSE(PtInRegion(uncovered, 5, 3));
  DeleteObject(uncovered);
}

TEST(SurfaceDCs, OriginAndClipConfineTheDrawing) {
  auto surface = makeSurface(20, 20, 24, RGB(255, 255, 255));
  // Device (0, 0) is surface (5, 6), and the 8×8 visible region confines drawing to columns 5 to
  // 12 and rows 6 to 13. The oversized rectangle therefore blackens 64 pixels, and row 5, just
  // above, stays white.
  HDC window = createSurfaceDC(surface, {5, 6}, Region(RECT{0, 0, 8, 8}));
  RECT big{-5, -5, 50, 50};
  FillRect(window, &big, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int inked = 0;
  for (uint32_t pixel : surface->pixels) inked += pixel == 0 ? 1 : 0;
  EXPECT_EQ(inked, 64);
  EXPECT_EQ(surface->row(6)[5], 0u);
  EXPECT_EQ(surface->row(5)[5], 0xFFFFFFu);
  EXPECT_EQ(GetPixel(window, 0, 0), kBlack);
  DeleteDC(window);
  EXPECT_EQ(createSurfaceDC(nullptr, {0, 0}, Region(RECT{0, 0, 1, 1})), 0);
}

TEST(SurfacePng, WritesAndReadsBackColourAndMonochrome) {
  std::string path = (std::filesystem::temp_directory_path() / "gdi_surface_test.png").string();
  for (int bits : {24, 1}) {
    auto surface = makeSurface(3, 2, bits, RGB(255, 255, 255));
    // Three different channel values force the RGB form and would reveal swapped channels. The
    // monochrome pass takes the grey form, which reads back as colour with equal channels.
    surface->row(1)[2] = bits == 1 ? 0 : RGB(10, 20, 30);
    ASSERT_TRUE(writeSurfacePng(*surface, path));
    auto back = readSurfacePng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->row(1)[2], bits == 1 ? 0u : RGB(10, 20, 30));
    EXPECT_EQ(back->row(0)[0], RGB(255, 255, 255));
  }
  // With the file gone, the same path serves as the missing-file case.
  std::remove(path.c_str());
  EXPECT_FALSE(readSurfacePng(path));
}

}  // namespace
