// Drop-down cells: the part left for the edit beside the arrow, and the
// button drawn on paper (sized from the row, a polygon arrow) and on the
// screen (the scroll-bar width, the system arrow picture).
#include <gtest/gtest.h>

#include <string>

#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/metafile_record.h"
#include "platform/user/paint/system_metrics.h"
#include "render/paint_context.h"
#include "render/painters/tests/painter_fixture.h"
#include "render/tests/raster_fixture.h"

namespace {

// The single row holds the data value L, which the code table pairs with the display value Large.
// A painter that skipped the lookup would therefore draw "L", and the text check below would
// notice.
const std::string kTable =
    "detail(height=40)\r\n"
    "table(column=(type=char(8) name=size dbname=\"t.size\" values=\"Small~tS/Large~tL\")\r\n"
    "  retrieve=\"select size from t\")\r\n"
    "data(\"L\")\r\n";

std::string dropDown(const std::string& style) {
  return "column(name=size_c band=detail id=1 x=\"10\" y=\"5\" width=\"200\" height=\"20\" color=\"0\" "
         "background.mode=\"0\" background.color=\"16777215\" " + style + kTestFont + ")\r\n";
}

// Same rectangle as the column that dropDown describes: right is 10 + 200 and bottom is 5 + 20.
// The tests pass it to the drawing calls separately, so the two must change together.
constexpr RECT kCell{10, 5, 210, 25};

using DropDownCells = PainterTest;

TEST_F(DropDownCells, TheEditPartLeavesRoomForTheArrow) {
  // Read from the system so that the expected edges follow the configured scroll-bar width. With b
  // = 17, a plain list gives up 16 pixels and ends at 194, while an editable one gives up 17 + 8 -
  // 1 = 24 and ends at 186.
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    const char* style;
    bool rightToLeft;
    int minimumHeight;
    RECT part;
  };
  // The minimum height counts only with allowedit: 30 stretches the bottom to 5 + 30 = 35, 10
  // leaves the taller cell alone, and the plain list ignores 30. Right to left moves the left edge
  // instead of the right, and showlist keeps the whole cell.
  const Case cases[] = {
      {"ddlb.limit=0", false, 30, {10, 5, 210 - (b - 1), 25}},
      {"ddlb.limit=0", true, 0, {10 + b - 1, 5, 210, 25}},
      {"ddlb.limit=0 ddlb.allowedit=yes", false, 30, {10, 5, 210 - (b + b / 2 - 1), 35}},
      {"ddlb.limit=0 ddlb.allowedit=yes", false, 10, {10, 5, 210 - (b + b / 2 - 1), 25}},
      {"ddlb.limit=0 ddlb.showlist=yes", false, 0, kCell},
      {"ddgf.name=d ddgf.datacolumn=a ddgf.displaycolumn=b ddgf.allowedit=yes", false, 0,
       {10, 5, 210 - (b + b / 2 - 1), 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " rtl " << c.rightToLeft);
    ReportObject* r = report(kTable + dropDown(c.style));
    ASSERT_NE(r, nullptr);
    ObjectRecord* column = object(r, "size_c");
    if (c.rightToLeft) column->flags |= OBJFLAG_RIGHTTOLEFT;
    // The call narrows the rectangle in place, so each case starts from a fresh copy of the cell.
    RECT rect = kCell;
    gfEditStyleArrowRect(r, 0, column, &rect, c.minimumHeight);
    EXPECT_EQ(rect.left, c.part.left);
    EXPECT_EQ(rect.top, c.part.top);
    EXPECT_EQ(rect.right, c.part.right);
    EXPECT_EQ(rect.bottom, c.part.bottom);
  }
}

// The x range of the points of every polygon recorded.
struct Span {
  int polygons = 0;
  // The limits start inverted, at the ends of the 16-bit coordinate range, so the first point
  // replaces both.
  int left = 32767;
  int right = -32768;
};

Span polygonSpan(RecordingDC& recording) {
  Span span;
  for (const RecordedCall& call : recording.calls(META_POLYGON)) {
    ++span.polygons;
    // Word 0 is the number of points and x, y pairs follow, so the x of point n is word 1 + 2n.
    for (int point = 0; point < call.words[0]; ++point) {
      span.left = std::min(span.left, static_cast<int>(call.words[1 + 2 * point]));
      span.right = std::max(span.right, static_cast<int>(call.words[1 + 2 * point]));
    }
  }
  return span;
}

TEST_F(DropDownCells, OnPaperTheArrowIsAPolygonInAButtonSizedFromTheRow) {
  ReportObject* r = report(kTable + dropDown("ddlb.limit=0"));
  ASSERT_NE(r, nullptr);
  RecordingDC recording;
  PaintContext pc = context(r, recording.dc(), recording.measure());
  gfEditStyleDrawText(r, &pc, 0, object(r, "size_c"), &kCell);
  const Span span = polygonSpan(recording);
  ASSERT_EQ(span.polygons, 1);
  // The cell grows by one pixel on every side, making it 22 high with its right edge at 211. The
  // button is then 16 wide from 195, its centre is 203, and the arrow must run from 199 to 207.
  const int button = (22 * 3) / 4;  // three quarters of the enlarged cell
  const int buttonLeft = 211 - button;
  EXPECT_GT(span.left, buttonLeft);
  EXPECT_LT(span.right, 211);
  EXPECT_EQ(span.left + span.right, 2 * (buttonLeft + button / 2)) << "centred on the button";
  EXPECT_EQ(span.right - span.left, 8) << "a head of half-width 4";
  std::string drawn;
  for (const RecordedText& text : recording.texts()) drawn += text.text;
  EXPECT_EQ(drawn, "Large") << "the code table's display value";

  RecordingDC listShown;
  ReportObject* shown = report(kTable + dropDown("ddlb.limit=0 ddlb.showlist=yes"));
  ASSERT_NE(shown, nullptr);
  PaintContext shownPc = context(shown, listShown.dc(), listShown.measure());
  gfEditStyleDrawText(shown, &shownPc, 0, object(shown, "size_c"), &kCell);
  EXPECT_EQ(polygonSpan(listShown).polygons, 0) << "showlist draws no arrow";
}

TEST_F(DropDownCells, OnTheScreenTheButtonIsTheScrollBarWidthWithTheSystemArrow) {
  ReportObject* r = report(kTable + dropDown("ddlb.limit=0"));
  ASSERT_NE(r, nullptr);
  RasterDC raster(300, 60);
  PaintContext pc = context(r, raster.dc());
  gfEditStyleDrawText(r, &pc, 0, object(r, "size_c"), &kCell);
  const int b = GetSystemMetrics(SM_CXVSCROLL);
  const int buttonLeft = 211 - b;
  EXPECT_EQ(raster.pixel(buttonLeft, 15), RGB(0, 0, 0)) << "the button's frame";
  EXPECT_EQ(raster.pixel(buttonLeft + 1, 5), RGB(255, 255, 255)) << "the upper bevel";
  EXPECT_EQ(raster.pixel(208, 23), GetSysColor(COLOR_BTNSHADOW) & 0x00FFFFFF) << "the lower-right bevel";
  EXPECT_EQ(raster.pixel(9, 15), RGB(0, 0, 0)) << "the text part's frame";
  // The scan stays inside the frame and bevels, so a black pixel found here belongs to the arrow
  // and not to the border. It needs a scroll bar wider than 8 pixels, or the x range is empty.
  bool arrowInk = false;
  for (int x = buttonLeft + 4; x < 207; ++x) {
    for (int y = 8; y < 22; ++y) arrowInk = arrowInk || raster.pixel(x, y) == RGB(0, 0, 0);
  }
  EXPECT_TRUE(arrowInk) << "the arrow picture on the face";
}

}  // namespace
