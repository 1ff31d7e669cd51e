// Values drawn, measured, placed and fitted as texts in the test face, the
// text state put into and taken out of a device context, the alignment
// flags, and a text primitive drawing through the installed drawer.
#include "bgraph/values/value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/primitives/text_primitives.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/tests/text_part_fixture.h"
#include "bgraph/text/text_drawing.h"
#include "bgraph/values/string_value.h"
#include "platform/gdi/tests/canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Adds a red part and a list of values to the text part fixture. Tests hand their values to the
// list, so they are deleted even when an ASSERT ends a test early.
class ValueTextTest : public TextPartTest {
 protected:
  void TearDown() override {
    // The values go before the base class takes down the fixture whose heap they live in.
    for (BgrValue* value : values) bgrDeleteObject(value);
    TextPartTest::TearDown();
  }

  // A string value of `text` shown through `part`; deleted by the fixture.
  BgrStringValue* value(const std::string& text, BgrTextPart* part) {
    auto* made = shObjectNew<BgrStringValue>(heap, tag, part, text.c_str());
    values.push_back(made);
    return made;
  }

  // A top-left-aligned part in the test face 10 pixels high, drawn red on
  // a transparent background.
  BgrTextPart* redPart(int16_t escapement = 0) {
    // The background is blue but flagged transparent, so a blue pixel in a picture would mean that
    // the flag was ignored.
    BgrTextPart* part = testPart(10, escapement);
    giveColors(part, context, kRed, kBlue | BGR_COLOR_TRANSPARENT);
    return part;
  }

  std::vector<BgrValue*> values;
};

// The text-align value joins the two codes: centre 6 with bottom 8 gives 14, and right 2 with
// baseline 24 gives 26. The draw-text value starts from 256, no clipping: 256 + 1 + 8 = 265. The
// codes 88 and 99 give centred both ways, 261, there, but 0 for the text alignment, and a code
// without a meaning, such as 5, counts as left and top.
TEST_F(ValueTextTest, AlignmentCodesBecomeTextAlignAndDrawTextFlags) {
  struct Case {
    int16_t horizontal, vertical;
    UINT textAlign, drawText;
  };
  const Case cases[] = {
      {0, 0, 0, 256},  {1, 0, 6, 257},   {2, 0, 2, 258},   {1, 1, 14, 265},
      {2, 2, 26, 262}, {88, 88, 0, 261}, {99, 99, 0, 261}, {5, 5, 0, 256},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bgrTextAlignFlags(c.horizontal, c.vertical), c.textAlign) << c.horizontal << "/" << c.vertical;
    EXPECT_EQ(bgrDrawTextFlags(c.horizontal, c.vertical), c.drawText) << c.horizontal << "/" << c.vertical;
  }
}

TEST_F(ValueTextTest, TheTextStateIsPutBackAfterTheDraw) {
  Canvas canvas(20, 20);
  HDC target = canvas.dc();
  // The context starts with settings that differ from those of the part, so both the change and
  // the way back can be seen.
  SetBkMode(target, OPAQUE);
  SetTextColor(target, RGB(1, 2, 3));
  SetBkColor(target, RGB(4, 5, 6));
  SetTextAlign(target, TA_LEFT | TA_TOP);
  char face[LF_FACESIZE] = {};
  GetTextFace(target, LF_FACESIZE, face);
  const std::string previousFace = face;

  BgrTextPart* part = redPart(450);
  part->alignment = 2;
  part->verticalAlignment = 1;
  BgrTextDrawState state;
  // The state receives the previous settings of the context; bgrEndText needs it to put them back,
  // so the two calls come in pairs.
  EXPECT_EQ(bgrBeginText(target, BGR_ALIGN_OWN, BGR_ALIGN_OWN, part, &state), 0);
  // Beginning the text writes to the part as well: its escapement of 450 is copied into the
  // orientation.
  EXPECT_EQ(part->logFont.lfOrientation, 450);
  EXPECT_EQ(GetBkMode(target), TRANSPARENT);
  EXPECT_EQ(GetTextColor(target), kRed) << "the set's foreground while the own colour is 0";
  EXPECT_EQ(GetBkColor(target), kBlue);
  EXPECT_EQ(GetTextAlign(target), TA_RIGHT | TA_BOTTOM) << "88 takes the part's own alignments";
  GetTextFace(target, LF_FACESIZE, face);
  EXPECT_STREQ(face, TEST_FONT_FACE);
  EXPECT_EQ(bgrEndText(&state), 0);
  EXPECT_EQ(GetBkMode(target), OPAQUE);
  EXPECT_EQ(GetTextColor(target), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(target), RGB(4, 5, 6));
  EXPECT_EQ(GetTextAlign(target), TA_LEFT | TA_TOP);
  GetTextFace(target, LF_FACESIZE, face);
  EXPECT_EQ(face, previousFace);

  part->textColour = RGB(0, 99, 0) | BGR_COLOR_WINDOW;
  // Cleared by hand, because the first begin left 450 here and the flat begin could not otherwise
  // be seen to skip the copy.
  part->logFont.lfOrientation = 0;
  // The same state can be used again because bgrEndText has closed the first pair.
  bgrBeginTextFlat(target, 0, 0, part, &state);
  EXPECT_EQ(GetTextColor(target), RGB(0, 99, 0)) << "the own colour without its flag byte";
  EXPECT_EQ(part->logFont.lfOrientation, 0) << "the flat begin leaves the orientation";
  bgrEndText(&state);
}

TEST_F(ValueTextTest, AValueIsDrawnLineByLineAndCutToTheClipBox) {
  Canvas canvas(80, 40);
  BgrTextPart* part = redPart();
  bgrDrawValueText(dc, canvas.dc(), 10, 5, 0, 0, 0, 0, 0, 0, value("abcd~nef", part));
  EXPECT_GT(canvas.count(kRed, {10, 5, 30, 15}), 0) << canvas.picture();
  EXPECT_GT(canvas.count(kRed, {10, 15, 20, 25}), 0) << "the second line one line height down";
  EXPECT_EQ(canvas.count(kBlue), 0) << "transparent background";
  RECT ink = canvas.inkBounds();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 30);
  EXPECT_LE(ink.bottom, 25);

  Canvas clipped(80, 40);
  // Only whole characters are kept: 12 pixels hold two of 5, so the ink ends by 10 + 10 = 20.
  bgrDrawValueText(dc, clipped.dc(), 10, 5, 0, 0, 10, 0, 12, 40, value("abcdefgh", part));
  EXPECT_LE(clipped.inkBounds().right, 20) << "two characters fit in 12 pixels";

  Canvas tilde(80, 40);
  // The text reads a, tilde, n, b, and its fourth character covers 25 to 30. Had the n been taken
  // as a line break, the longest line would end by 20.
  bgrDrawValueText(dc, tilde.dc(), 10, 5, 0, 0, 0, 0, 80, 40, value("a~~nb", part));
  EXPECT_GT(tilde.inkBounds().right, 25) << "an escaped tilde stays a tilde when the line is clipped: "
                                         << tilde.picture();

  Canvas at(80, 40);
  // The left edge passed is 0, but the box is measured from the text's x of 30; two characters
  // then end by 40.
  bgrDrawValueTextAt(dc, at.dc(), 30, 5, 0, 0, 0, 0, 12, 40, value("abcdefgh", part));
  EXPECT_GE(at.inkBounds().left, 30) << "the clip box starts at the text";
  EXPECT_LE(at.inkBounds().right, 40) << at.picture();
}

TEST_F(ValueTextTest, LongTextsAreMeasuredWhole) {
  int32_t w = 0, h = 0;
  EXPECT_EQ(bgrMeasureValueText(dc, &w, &h, value(std::string(3000, 'x'), redPart())), 0);
  // 3000 characters of 5 pixels each.
  EXPECT_EQ(w, 15000) << "no fixed buffer cuts the text";
  EXPECT_EQ(h, 10);
  EXPECT_EQ(bgrValueDisplayText(value(std::string(5000, 'y'), redPart()), nullptr).size(), 5000u);

  // The cast gives the null argument the pointer type of a text part.
  auto* bare = shObjectNew<BgrStringValue>(heap, tag, static_cast<BgrTextPart*>(nullptr), "x");
  values.push_back(bare);
  EXPECT_EQ(bgrMeasureValueText(dc, &w, &h, bare), -1) << "no text part, no font";
}

TEST_F(ValueTextTest, PlacingGivesTheBoxOffsetFromTheAnchor) {
  BgrTextPart* part = redPart();
  part->alignment = 1;
  int32_t x = 0, y = 0, w = 0, h = 0;
  // "abcd" is 20 x 10: centred across, hanging above: anchor (10, 11).
  EXPECT_EQ(bgrPlaceValueText(dc, 100, 50, &x, &y, &w, &h, value("abcd", part)), 0);
  // Half of the width 20 to the left of 100, and the 11 pixels above the anchor taken from 50.
  EXPECT_EQ(x, 90);
  EXPECT_EQ(y, 39);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(bgrPlaceValueText(0, 100, 50, &x, &y, &w, &h, value("abcd", part)), -1);
}

// The rows follow the order of the decision. 20 by 10 fits 30 by 20, so the box is returned. At
// width 10 an auto-sized part halves its font, 10 x 10 / 20 = 5. Without auto-size the largest box
// is tried, and the text's own size is returned. A largest width of 15 is too small for 20, so the
// answer is -1 with a size of 0.
TEST_F(ValueTextTest, FittingAValueIntoABox) {
  struct Case {
    int16_t autoSize;
    int32_t width, height, largestWidth, largestHeight;
    int16_t result;
    int32_t outWidth, outHeight;
    int16_t fontHeight;
  };
  // "abcd" is 20 x 10.
  const Case cases[] = {
      {0, 30, 20, 30, 20, 0, 30, 20, 10},  // fits: the box
      {1, 10, 20, 30, 20, 0, 10, 20, 5},   // auto-sized: the font shrinks to half
      {0, 10, 20, 30, 20, 0, 20, 10, 10},  // fits the largest box: its own extent
      {0, 10, 20, 15, 20, -1, 0, 0, 10},   // fits neither
  };
  for (const Case& c : cases) {
    // A new part per row, because fitting an auto-sized text changes the font height stored in the
    // part.
    BgrTextPart* part = redPart();
    part->autoSize = c.autoSize;
    int32_t w = 0, h = 0;
    EXPECT_EQ(bgrFitValueText(dc, c.width, c.height, c.largestWidth, c.largestHeight, &w, &h, value("abcd", part)),
              c.result);
    EXPECT_EQ(w, c.outWidth);
    EXPECT_EQ(h, c.outHeight);
    EXPECT_EQ(part->logFont.lfHeight, c.fontHeight);
  }
}

TEST_F(ValueTextTest, ATextPrimitiveDrawsThroughTheInstalledDrawer) {
  bgrInitGraphFonts(1);
  // The primitive draws through whatever drawer is installed, so this has to come before
  // bgrDrawPrimitives.
  bgrInstallTextDrawer();
  Canvas canvas(80, 40);
  context->reference = canvas.dc();
  context->target = canvas.dc();
  BgrTextPart* part = redPart();
  part->verticalAlignment = 0;  // placed below its anchor, as the primitive draws it
  // The element comes first, because the primitive is created with it as its parent.
  TestElement* element = bgrAllocLike<TestElement>(context, part, &context->elementList, 0x00010002u,
                                                   BGR_NO_DEPTH_KEY, nullptr);
  auto* text = bgrAllocLike<BgrTextPrimitive>(context, element, &context->primitiveList, 20, 10, 0, 0, -1, -1,
                                              value("hello", part), static_cast<int16_t>(0),
                                              static_cast<int16_t>(0), part->attributes, static_cast<int16_t>(0),
                                              BGR_NO_DEPTH_KEY);
  // Primitives are put in order before they are drawn.
  bgrOrderPrimitives(context);
  bgrDrawPrimitives(context);
  // Five characters of 5 pixels from x 20 end at 45, and one line from y 10 ends at 20.
  EXPECT_GT(canvas.count(kRed, {20, 10, 45, 20}), 0) << canvas.picture();
  EXPECT_EQ(canvas.count(kRed), canvas.count(kRed, {20, 10, 45, 20})) << "nothing outside the text's cells";

  // The hit test relies on the bounds worked out here: x 30 lies inside the text's 20 to 45, and x
  // 50 is past its end.
  text->computeBounds();
  EXPECT_EQ(text->hitTest(30, 15), 1) << "the measured box of the text";
  EXPECT_EQ(text->hitTest(50, 15), 0);
  EXPECT_EQ(canvas.at(0, 0), kWhite);
}

}  // namespace
