// Tests of the wrapped-text routine with the fixed-metric test face (cells
// 10 pixels high and 5 wide, drawn opaque so that each inks its cell): line
// breaks, alignment and justification, blank lines, the bottom limit,
// measuring only, and a count that ends the text before any NUL.
#include "render/text/wrapped_text.h"

#include <gtest/gtest.h>

#include <array>

#include "render/tests/raster_fixture.h"
#include "render/text/text_flags.h"

namespace {

constexpr RECT kWide{0, 0, 50, 100};

int16_t draw(RasterDC& raster, const char* text, uint16_t flags, RECT rect = kWide) {
  return gfDrawTextWrapped(raster.dc(), text, -1, &rect, flags, 0);
}

TEST(WrappedText, BreaksBeforeTheWordThatOverflows) {
  RasterDC raster(120, 60);
  EXPECT_EQ(draw(raster, "aaaa bbbb cccc", 0), 20);
  EXPECT_EQ(raster.inkRight(0, 10), 44);  // "aaaa bbbb"
  EXPECT_EQ(raster.inkLeft(10, 20), 0);
  EXPECT_EQ(raster.inkRight(10, 20), 19);  // "cccc"
}

TEST(WrappedText, JustifiesOnlyWhenTheTextGoesOnAfterTheScan) {
  RasterDC ends(120, 60);
  draw(ends, "aaaa bbbb cccc", GFDT_JUSTIFY);
  EXPECT_EQ(ends.inkRight(0, 10), 44);  // the scan met the end: left-aligned

  RasterDC goesOn(120, 60);
  EXPECT_EQ(draw(goesOn, "aaaa bbbb cccc dd", GFDT_JUSTIFY), 20);
  EXPECT_EQ(goesOn.inkRight(0, 10), 49);  // the 5 spare pixels widen the gap
  EXPECT_EQ(goesOn.inkRight(10, 20), 34);  // the last line stays left-aligned
}

TEST(WrappedText, CentreAndRightAlignment) {
  const RECT narrow{0, 0, 38, 20};
  RasterDC centred(120, 20);
  draw(centred, "abcdefg", GFDT_CENTER, narrow);
  EXPECT_EQ(centred.inkLeft(0, 10), 1);  // 3 spare pixels: x = 3 / 2 = 1

  RasterDC right(120, 20);
  draw(right, "abcdefg", GFDT_RIGHT, narrow);
  EXPECT_EQ(right.inkLeft(0, 10), 3);

  RasterDC tooWide(120, 20);
  EXPECT_EQ(draw(tooWide, "abcdefghijklmn", GFDT_RIGHT, RECT{0, 0, 50, 20}), 10);
  EXPECT_EQ(tooWide.inkLeft(0, 10), 0);  // never left of rect.left
  EXPECT_EQ(tooWide.inkRight(0, 10), 69);
}

TEST(WrappedText, CarriageReturnPairsGiveABlankLine) {
  RasterDC raster(120, 60);
  EXPECT_EQ(draw(raster, "a\r\n\r\nb", 0), 30);
  EXPECT_GE(raster.inkLeft(0, 10), 0);
  EXPECT_EQ(raster.inkLeft(10, 20), -1);
  EXPECT_GE(raster.inkLeft(20, 30), 0);
}

TEST(WrappedText, StopsAfterTheLineThatReachesTheBottom) {
  RasterDC raster(120, 60);
  EXPECT_EQ(draw(raster, "aaaa bbbb cccc dddd eeee ffff", 0, RECT{0, 0, 50, 15}), 20);
  EXPECT_GE(raster.inkLeft(10, 20), 0);  // the second line starts above the limit and is drawn whole
  EXPECT_EQ(raster.inkRows(), 20);
}

TEST(WrappedText, MeasuringDrawsNothingAndHasNoLimit) {
  RasterDC raster(120, 60);
  EXPECT_EQ(draw(raster, "aaaa bbbb cccc dddd eeee ffff", GFDT_CALCRECT, RECT{0, 0, 50, 5}), 30);
  EXPECT_EQ(raster.inkRows(), 0);
  EXPECT_EQ(draw(raster, "aaaa bbbb cccc dddd eeee ffff", GFDT_NOCLIP, RECT{0, 0, 50, 5}), 30);
  EXPECT_EQ(raster.inkRows(), 30);
}

TEST(WrappedText, TheCountEndsATextWithoutNul) {
  const std::array<char, 8> unterminated{'a', 'b', ' ', 'c', 'd', 'x', 'x', 'x'};
  RasterDC raster(120, 20);
  const RECT rect{0, 0, 100, 20};
  EXPECT_EQ(gfDrawTextWrapped(raster.dc(), unterminated.data(), 5, &rect, 0, 0), 10);
  EXPECT_EQ(raster.inkRight(0, 10), 24);  // "ab cd", nothing of the x's
}

}  // namespace
