// Cutting a line to a box along its direction: the box width for flat
// text, its height for upright text, the shorter chord for turned text.
#include "bgraph/text/text_clip.h"

#include <gtest/gtest.h>

#include <string>

#include "bgraph/text/tests/text_part_fixture.h"

namespace {

using TextClipTest = TextPartTest;

const std::string kLong = "abcdefghijklmnopqrstuvwxyz0123456789";

TEST_F(TextClipTest, TheUsableLengthFollowsTheEscapement) {
  struct Case {
    int16_t escapement;
    int32_t boxWidth, boxHeight;
    size_t kept;
  };
  // Characters are 5 pixels wide; the anchor is the centre of a box at (0, 0).
  const Case cases[] = {
      {0, 27, 100, 5},   {1800, 27, 100, 5}, {900, 100, 12, 2}, {2700, 100, 12, 2},
      {-900, 100, 12, 2},
      // Chords of 141.4 through the anchor and 121.6 through the next
      // line's anchor, 7 pixels right and down: 24 characters.
      {450, 100, 100, 24},
  };
  for (const Case& c : cases) {
    std::string text = kLong;
    EXPECT_EQ(bgrClipTextToBox(dc, c.boxWidth / 2, c.boxHeight / 2, 0, 0, c.boxWidth, c.boxHeight, &text,
                               testPart(10, c.escapement)),
              0);
    EXPECT_EQ(text, kLong.substr(0, c.kept)) << c.escapement;
  }
}

TEST_F(TextClipTest, LineEndsEmptyBoxesAndEscapes) {
  BgrTextPart* part = testPart(10);
  std::string text = "ab\rcd";
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 100, 100, &text, part), 0);
  EXPECT_EQ(text, "ab");
  text = "ab~ncd";
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 100, 100, &text, part), 0);
  EXPECT_EQ(text, "ab");
  text = "~065~066~067~068";
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 15, 100, &text, part), 0);
  EXPECT_EQ(text, "ABC") << "measured with the escapes resolved";

  text = "~~n";
  EXPECT_EQ(bgrClipResolvedText(dc, 0, 0, 0, 0, 100, 100, &text, part), 0);
  EXPECT_EQ(text, "~~n") << "a resolved text is not resolved again";

  text = "abc";
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 0, 100, &text, part), 0);
  EXPECT_EQ(text, "");
  text = "abc";
  EXPECT_EQ(bgrClipTextToBox(dc, 200, 0, 0, 0, 100, 100, &text, testPart(10, 450)), 0);
  EXPECT_EQ(text, "") << "an anchor outside the box leaves no length";

  text = "";
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 100, 100, &text, part), -1);
  EXPECT_EQ(bgrClipTextToBox(dc, 0, 0, 0, 0, 100, 100, nullptr, part), -1);
  text = "abc";
  EXPECT_EQ(bgrClipTextToBox(0, 0, 0, 0, 0, 100, 100, &text, part), -2);
  EXPECT_EQ(text, "abc");
}

}  // namespace
