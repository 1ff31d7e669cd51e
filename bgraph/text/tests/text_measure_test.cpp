// Measuring, placing and fitting texts in the test face: flat and turned
// extents, the anchors of each alignment, line offsets and font fitting.
#include "bgraph/text/text_measure.h"

#include <gtest/gtest.h>

#include "bgraph/text/tests/text_part_fixture.h"

namespace {

using TextMeasureTest = TextPartTest;

TEST_F(TextMeasureTest, FlatExtentIsTheWidestLineByTheLines) {
  BgrTextPart* part = testPart(20);
  int32_t w = -1, h = -1;
  EXPECT_EQ(bgrTextExtentFlat(dc, "ab~ncde", &w, &h, part), 0);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(bgrTextExtentFlat(dc, "ab\rc", &w, &h, part), 0);
  EXPECT_EQ(w, 30) << "carriage returns take no room";
  EXPECT_EQ(h, 20);
  EXPECT_EQ(bgrFontLineHeight(dc, part), 20);

  // An empty text has its own result, 1, and sets both extents to 0 instead of leaving the earlier
  // 30 and 20.
  EXPECT_EQ(bgrTextExtentFlat(dc, "", &w, &h, part), 1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(bgrTextExtentFlat(0, "ab", &w, &h, part), -1) << "no device to select the font into";
}

TEST_F(TextMeasureTest, TurnedExtentsFollowTheEscapement) {
  struct Case {
    int16_t escapement;
    int32_t width, height;
    int16_t normalised;
  };
  // Ten characters at height 20 are 100 by 20 flat. At 45 degrees each side is (100 + 20) * 0.7071
  // = 84.85, rounded to 85. Angles are brought into one turn: -900 becomes 2700 and 4050 becomes
  // 450.
  const Case cases[] = {
      {0, 100, 20, 0},      {1800, 100, 20, 1800}, {900, 20, 100, 900},
      {-900, 20, 100, 2700}, {450, 85, 85, 450},   {3600 + 450, 85, 85, 450},
  };
  for (const Case& c : cases) {
    BgrTextPart* part = testPart(20, c.escapement);
    int32_t w = 0, h = 0;
    EXPECT_EQ(bgrTextExtent(dc, "0123456789", &w, &h, part), 0);
    EXPECT_EQ(w, c.width) << c.escapement;
    EXPECT_EQ(h, c.height) << c.escapement;
    EXPECT_EQ(part->logFont.lfEscapement, c.normalised);
    // 7 is OUT_TT_ONLY_PRECIS and 0 the default precision.
    EXPECT_EQ(part->logFont.lfOutPrecision, c.normalised ? 7 : 0) << "turned text asks for TrueType";
  }
}

// Flat text keeps one pixel from the box's sides: left is 10 + 1 = 11, centre 10 + 50 = 60, right
// 10 + 100 - 1 = 109. Unknown alignments such as 88 and 99 are centred.
TEST_F(TextMeasureTest, AnchorsForEachAlignment) {
  struct Case {
    int16_t escapement, alignment, vertical;
    int32_t x, y;
  };
  // "abcd" is 40 x 20; the box is 100 x 40 at (10, 20).
  const Case cases[] = {
      {0, 0, 1, 11, 51},  {0, 1, 1, 60, 51},  {0, 2, 1, 109, 51}, {0, 88, 1, 60, 51},
      {0, 99, 0, 60, 31}, {0, 0, 0, 11, 31},  {900, 0, 1, 20, 61}, {450, 1, 1, 67, 48},
  };
  for (const Case& c : cases) {
    BgrTextPart* part = testPart(20, c.escapement);
    part->alignment = c.alignment;
    part->verticalAlignment = c.vertical;
    int32_t x = 10, y = 20;
    EXPECT_EQ(bgrPlaceText(dc, "abcd", 100, 40, &x, &y, part), 0);
    EXPECT_EQ(x, c.x) << c.escapement << "/" << c.alignment << "/" << c.vertical;
    EXPECT_EQ(y, c.y) << c.escapement << "/" << c.alignment << "/" << c.vertical;
  }
  // Neither an empty text nor a missing device may move the anchor, so one pair of coordinates
  // serves both calls.
  int32_t x = 10, y = 20;
  EXPECT_EQ(bgrPlaceText(dc, "", 100, 40, &x, &y, testPart()), 1);
  EXPECT_EQ(bgrPlaceText(0, "abcd", 100, 40, &x, &y, testPart()), -2);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(TextMeasureTest, LaterLinesStartDownTheTurnedText) {
  int32_t x = 100, y = 100;
  EXPECT_EQ(bgrLineOffset(dc, 3, &x, &y, testPart(20)), 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 140);

  x = y = 100;
  EXPECT_EQ(bgrLineOffset(dc, 2, &x, &y, testPart(20, 900)), 0);
  EXPECT_EQ(x, 119) << "cos of 360 degrees with pi as 3.141592 stays below 1";
  EXPECT_EQ(y, 100);

  x = y = 100;
  // One line of height 10 at 45 degrees moves 10 * 0.7071 = 7.07 both ways, cut to 7.
  EXPECT_EQ(bgrLineOffset(dc, 2, &x, &y, testPart(10, 450)), 0);
  EXPECT_EQ(x, 107);
  EXPECT_EQ(y, 107);

  EXPECT_EQ(bgrLineOffset(dc, 0, &x, &y, testPart()), -1);
}

TEST_F(TextMeasureTest, FittingScalesTheFontOfAutoSizedParts) {
  BgrTextPart* oneLine = testPart(20);
  oneLine->autoSize = 1;
  // The text is 100 wide and the box 50, so the height is halved from 20 to 10.
  EXPECT_EQ(bgrFitFontToBox(dc, "0123456789", 50, 40, oneLine), 0);
  EXPECT_EQ(oneLine->logFont.lfHeight, 10);

  BgrTextPart* twoLines = testPart(20);
  twoLines->autoSize = 1;
  // Each line is 20 wide and the box 5, so 20 shrinks to 5 and is then doubled to 10.
  EXPECT_EQ(bgrFitFontToBox(dc, "ab~ncd", 5, 40, twoLines), 0);
  EXPECT_EQ(twoLines->logFont.lfHeight, 10) << "a quarter, doubled for the two lines";

  BgrTextPart* fixed = testPart(20);
  // The refusals are told apart: a part that is not auto-sized, a box without width, an empty
  // text. None of them may touch the height, which is still 20 at the end.
  EXPECT_EQ(bgrFitFontToBox(dc, "ab", 5, 40, fixed), -1);
  fixed->autoSize = 1;
  EXPECT_EQ(bgrFitFontToBox(dc, "ab", 0, 40, fixed), -2);
  EXPECT_EQ(bgrFitFontToBox(dc, "", 5, 40, fixed), -3);
  EXPECT_EQ(fixed->logFont.lfHeight, 20);
}

}  // namespace
