// Tests of the button painter: the default picture of each action, the
// offsets of a pressed button's picture and caption and its frame, and the
// buttons that are not printed or previewed.
#include <gtest/gtest.h>

#include <string>

#include "model/records/report_object.h"
#include "render/geometry/borders.h"
#include "render/painters/button_pictures.h"
#include "render/painters/button_press.h"
#include "render/painters/painters.h"
#include "render/painters/tests/painter_fixture.h"

namespace {

// Checks the button painter in two ways: a recorded metafile shows which picture blits and texts
// it issues, and a raster surface shows where caption and frame pixels land. Reports are built
// from a statement text with one button at (10, 10), 80 by 30, to which each test adds its own
// attributes. The pressed button is marked outside the paint context, so a test sets the mark
// before painting and the fixture clears it afterwards.
constexpr uint16_t kBitBlt = 0x0922;
constexpr uint16_t kDibBitBlt = 0x0940;

// `extra` lands inside the button's parentheses. Colour 255 is pure red, which the pixel search
// for the caption relies on.
std::string button(const std::string& extra) {
  return "detail(height=60)\r\ntable(column=(type=long name=n dbname=\"t.n\") retrieve=\"select n from t\")\r\n"
         "data(1, 2)\r\n"
         "button(name=b band=detail x=\"10\" y=\"10\" width=\"80\" height=\"30\" text=\"ab\" color=\"255\"" +
         kTestFont + " " + extra + ")\r\n";
}

class ButtonPainter : public PainterTest {
 protected:
  // A press mark holds pointers to the report and the object of one test, so it must not last into
  // the next.
  void TearDown() override { gfPaintMarkButtonPress({}); }
};

// The destinations (x, y) of the picture blits recorded.
std::vector<std::pair<int, int>> blits(RecordingDC& recording) {
  // The result is grouped by record type, `kBitBlt` first, and not in drawing order; the tests
  // here expect at most one blit.
  std::vector<std::pair<int, int>> at;
  for (uint16_t function : {kBitBlt, kDibBitBlt}) {
    for (const RecordedCall& call : recording.calls(function)) {
      // The raster operation, the source's y and x, height, width, y, x.
      at.emplace_back(call.words[7], call.words[6]);
    }
  }
  return at;
}

TEST(ButtonPictures, EachActionHasItsResource) {
  struct Case {
    int32_t action;
    int id;
  } cases[] = {{1, 200}, {2, 200}, {3, 201}, {10, 208}, {18, 216}, {19, 0}, {20, 0}, {0, 0}, {21, 0}, {-1, 0}};
  // Actions 1 and 2 share picture 200, and from 3 to 18 the listed ids are the action plus 198, so
  // 10 gives 208. The other listed actions give 0, meaning no picture.
  for (const Case& c : cases) EXPECT_EQ(gfPaintButtonPictureId(c.action), c.id) << c.action;
  for (int id = kButtonPictureFirst; id <= kButtonPictureLast; ++id) {
    HBITMAP picture = gfPaintLoadButtonPicture(id);
    EXPECT_NE(picture, 0) << id;
    DeleteObject(picture);
  }
  // 217 and 199 lie just outside the ids 200 to 216 used above and must give a null handle.
  EXPECT_EQ(gfPaintLoadButtonPicture(217), 0);
  EXPECT_EQ(gfPaintLoadButtonPicture(199), 0);
}

TEST_F(ButtonPainter, ActionsWithoutAResourceDrawNoPicture) {
  for (const int action : {3, 18, 19, 20}) {
    ReportObject* r = report(button("defaultpicture=yes action=\"" + std::to_string(action) + "\""));
    ASSERT_NE(r, nullptr);
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    gfPaintButtonObject(r, &pc, object(r, "b"));
    // All four buttons ask for the default picture, but only 3 and 18 have one, so 19 and 20 must
    // record no blit at all.
    EXPECT_EQ(blits(recording).size(), action <= 18 ? 1u : 0u) << "action " << action;
  }
}

TEST_F(ButtonPainter, APressedButtonMovesItsPictureAndCaptionAndSinksItsFrame) {
  ReportObject* r = report(button("defaultpicture=yes action=\"3\""));
  ASSERT_NE(r, nullptr);
  ObjectRecord* b = object(r, "b");
  BorderMetrics m{};
  // The metrics of the raised border also serve for the pressed button, so both states are
  // measured from the same inner corner.
  gfDrawBorderMetrics(r, BORDER_RAISED_LIGHT_OUTER, &m, nullptr);
  const int innerLeft = 10 + m.left;
  const int innerTop = 10 + m.top;

  struct Drawn {
    std::pair<int, int> picture;
    int captionLeft;
    int captionTop;
    COLORREF corner;
  };
  auto draw = [&](bool pressed) {
    // The mark is set once per state, before both paintings, so the recorded picture and the
    // raster pixels describe the same state.
    gfPaintMarkButtonPress(pressed ? ButtonPress{r, b, 0, true} : ButtonPress{});
    Drawn drawn{};
    {
      RecordingDC recording;
      PaintContext pc = context(r, recording.dc(), recording.measure());
      gfPaintButtonObject(r, &pc, b);
      const auto at = blits(recording);
      EXPECT_EQ(at.size(), 1u);
      if (!at.empty()) drawn.picture = at[0];
    }
    RasterDC raster(120, 60);
    PaintContext pc = context(r, raster.dc());
    r->buttonFlags = 0;
    // The picture is switched off for the raster pass so that its pixels cannot be mistaken for
    // the red caption. The flag is put back below because the next call of `draw` records the
    // picture again.
    objectAs<ButtonObject>(b)->flags &= static_cast<uint8_t>(~BUTTONFLAG_DEFAULT_PICTURE);
    gfPaintButtonObject(r, &pc, b);
    objectAs<ButtonObject>(b)->flags |= BUTTONFLAG_DEFAULT_PICTURE;
    // 1000 lies outside the 120 by 60 surface, so the first red pixel replaces it. If no caption
    // were drawn, both states would keep 1000 and the expected difference of 1 would fail.
    drawn.captionLeft = 1000;
    drawn.captionTop = 1000;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        if (raster.pixel(x, y) == RGB(255, 0, 0)) {
          drawn.captionLeft = std::min(drawn.captionLeft, x);
          drawn.captionTop = std::min(drawn.captionTop, y);
        }
    drawn.corner = raster.pixel(10, 10);
    return drawn;
  };
  const Drawn up = draw(false);
  const Drawn down = draw(true);
  // The raised picture starts one pixel left of and above the inner corner; the pressed one starts
  // exactly on it.
  EXPECT_EQ(up.picture, std::make_pair(innerLeft - 1, innerTop - 1));
  EXPECT_EQ(down.picture, std::make_pair(innerLeft, innerTop)) << "one shift right and down";
  EXPECT_EQ(down.captionLeft - up.captionLeft, 1);
  EXPECT_EQ(down.captionTop - up.captionTop, 1);

  // The frames are the raised and the sunken 3-D borders.
  for (const bool pressed : {false, true}) {
    RasterDC reference(120, 60);
    PaintContext pc = context(r, reference.dc());
    // 90 and 40 are the button's right and bottom edges, 10 + 80 and 10 + 30. The rectangle is
    // inset by the metrics so that the border drawn around it has its outer corner at (10, 10),
    // the pixel compared.
    const RECT inner{innerLeft, innerTop, 90 - m.right, 40 - m.bottom};
    gfDrawBorder(r, &pc, b, &inner, pressed ? BORDER_LOWERED_DARK_OUTER : BORDER_RAISED_LIGHT_OUTER, nullptr);
    EXPECT_EQ((pressed ? down : up).corner, reference.pixel(10, 10)) << pressed;
  }
  // Without this the comparisons above would also hold if both borders had the same corner colour.
  EXPECT_NE(up.corner, down.corner);
}

// Preview sets the printing bit as well, yet there only `BUTTONS_PREVIEW` counts and
// `BUTTONS_PRINT` does not help. On the screen, with neither bit set, the button is drawn even
// when the button flags are 0.
TEST_F(ButtonPainter, ButtonsPrintAndPreviewOnlyWhenTheReportSaysSo) {
  struct Case {
    uint32_t state;
    uint8_t buttons;
    bool drawn;
  } cases[] = {
      {STATE_PRINTING, 0, false},
      {STATE_PRINTING, BUTTONS_PRINT, true},
      {STATE_PRINTING | STATE_PRINT_PREVIEW, BUTTONS_PRINT, false},
      {STATE_PRINTING | STATE_PRINT_PREVIEW, BUTTONS_PREVIEW, true},
      {0, 0, true},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh report because the state bits are or-ed in and would otherwise add up
    // from case to case.
    ReportObject* r = report(button(""));
    ASSERT_NE(r, nullptr);
    r->stateFlags |= c.state;
    r->buttonFlags = c.buttons;
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    gfPaintButtonObject(r, &pc, object(r, "b"));
    EXPECT_EQ(!recording.texts().empty(), c.drawn) << c.state << " " << int{c.buttons};
  }
}

}  // namespace
