// Tests of the rotated text: the rotation of a line's start about the pivot
// with the report's own degree factor, the line count a rectangle takes, and
// shrink-to-fit down to the smallest height, with the caller's font given
// back; a measuring DC whose text height reads 0.
#include "render/text/rotated_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/tests/raster_fixture.h"
#include "render/text/text_flags.h"

namespace {

double angleOf(int escapement) { return (escapement / 10.0) * 0.01745331111111111; }

TEST(RotatedText, LineStartsTurnAboutThePivot) {
  struct Case {
    int escapement, x, y, px, py, expectedX, expectedY;
  } cases[] = {
      {0, 50, 10, 50, 0, 50, 10},
      // 90 degrees by the report's factor falls a hair short of a right angle.
      {900, 50, 10, 50, 0, 59, 0},
      {1800, 50, 10, 50, 0, 49, -9},
      {900, 0, 0, 50, 0, 50, 49},
  };
  for (const Case& c : cases) {
    const POINT at = gfRotatePoint(angleOf(c.escapement), c.x, c.y, c.px, c.py);
    EXPECT_EQ(at.x, c.expectedX) << c.escapement << " " << c.x << "," << c.y;
    EXPECT_EQ(at.y, c.expectedY) << c.escapement << " " << c.x << "," << c.y;
  }
}

TEST(RotatedText, CountsTheLinesTheRectangleTakes) {
  RasterDC raster(200, 100);
  LOGFONT font{};
  font.lfHeight = -10;
  const RECT rect{0, 0, 100, 25};
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "", &rect, &font, 0x0843, raster.dc()), 1);
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "ab", &rect, &font, 0x0843, raster.dc()), 3);  // 25 / 10 + 1
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "a\nb\nc\nd", &rect, &font, 0x0843, raster.dc()), 4);
  EXPECT_GT(raster.inkRows(), 0);
}

TEST(RotatedText, AMeasureDcWithoutMetricsCountsOnePixelLines) {
  RasterDC raster(200, 100);
  HDC gone = CreateCompatibleDC(raster.dc());
  DeleteDC(gone);  // its metrics read as zeros
  LOGFONT font{};
  const RECT rect{0, 0, 100, 25};
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "ab", &rect, &font, 0x0843, gone), 26);
}

TEST(RotatedText, ShrinksToTheSmallestHeightAndGivesTheFontBack) {
  RasterDC raster(200, 100);
  LOGFONT font{};
  font.lfHeight = -10;
  std::strcpy(font.lfFaceName, TEST_FONT_FACE);
  const RECT rect{0, 0, 20, 12};
  HGDIOBJ callers = SelectObject(raster.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(raster.dc(), callers);
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "abcdefghij", &rect, &font, 0x0843, raster.dc()), 2);
  EXPECT_EQ(gfDrawRotatedText(raster.dc(), "abcdefghij", &rect, &font, 0x0843 | GFRT_SHRINK, raster.dc()), 3);
  EXPECT_EQ(SelectObject(raster.dc(), callers), callers);
}

}  // namespace
