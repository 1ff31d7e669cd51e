// Tests of slide and autosize over pixel-unit reports drawn with the
// fixed-metric test face (20-pixel cells 10 wide unless said): slide-left
// after a shrinking text, right alignment, a check-box neighbour, ties,
// directlyabove against allabove, blank autosized texts, an n-up neighbour
// without a row, detail row heights, and a neighbour whose visibility
// depends on the row.
#include "render/layout/object_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/paint_context.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"

namespace {

const std::string kFont = " font.face=\"Gridform Test\" font.height=\"20\" font.family=\"2\" font.pitch=\"2\"";

std::string text(const std::string& name, int x, int y, int width, int height, const std::string& shown,
                 const std::string& extra = "") {
  return "text(name=" + name + " band=detail x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" text=\"" + shown +
         "\"" + kFont + " " + extra + ")\r\n";
}

class SlideAutosize : public ReportTest {
 protected:
  // A pixel-unit report whose detail band holds `objects`, with `rows` rows.
  ReportObject* report(const std::string& objects, int rows = 3, const std::string& detail = "detail(height=60)") {
    ReportObject* r = compiled("gridform(units=1)\r\n" + detail +
                               "\r\ntable(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\r\n" +
                               objects);
    if (r == nullptr) return nullptr;
    r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
    TableRecord* table = r->table;
    for (int32_t row = 0; row < rows; ++row) {
      tblGrowRowArray(r, &table->primary, row);
      tblNewRowRecord(r, table->primary.rows, row);
    }
    table->primary.count = rows;
    return r;
  }
  int32_t x(ReportObject* r, const char* name, int32_t row) {
    return gfLayoutObjectRowX(r, object(r, name), &pc, row);
  }
  int32_t y(ReportObject* r, const char* name, int32_t row) {
    return gfLayoutObjectRowY(r, object(r, name), &pc, row);
  }

  RasterDC raster{200, 100};
  PaintContext pc = gfPaintNewContext(raster.dc());
};

TEST_F(SlideAutosize, SlideLeftKeepsTheDistanceFromAShrunkText) {
  // "abcd" is 40 of its 100 pixels: 120 + 50 - 10 - 100 = 60.
  ReportObject* left = report(text("t", 10, 0, 100, 20, "abcd") + text("s", 120, 0, 50, 20, "x", "slideleft=yes"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(gfLayoutObjectWidth(left, object(left, "t"), &pc, 0, 10), 40);
  EXPECT_EQ(x(left, "s", 0), 60);

  ReportObject* right = report(text("t", 10, 0, 100, 20, "abcd", "alignment=\"1\"") +
                               text("s", 120, 0, 50, 20, "x", "slideleft=yes"));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(x(right, "s", 0), 120);
}

TEST_F(SlideAutosize, TiesKeepTheEarlierNeighbour) {
  // Both reach 50 for the row; the earlier one (design right edge 110)
  // places the slider, the later one (design right edge 90) would give 80.
  ReportObject* r = report(text("a", 10, 0, 100, 20, "aaaa") + text("b", 30, 0, 60, 20, "aa") +
                           text("s", 120, 0, 50, 20, "x", "slideleft=yes"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(x(r, "s", 0), 60);
}

TEST_F(SlideAutosize, ACheckBoxNeighbourCountsWithItsDesignWidth) {
  ReportObject* r = report(
      "column(name=flag band=detail id=1 x=\"10\" y=\"0\" width=\"100\" height=\"20\" alignment=\"0\"" + kFont +
      " checkbox.text=\"\" checkbox.on=\"Y\" checkbox.off=\"N\")\r\n" + text("s", 120, 0, 50, 20, "x", "slideleft=yes"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfLayoutObjectWidth(r, object(r, "flag"), &pc, 0, 10), 100);
  EXPECT_EQ(x(r, "s", 0), 120);
}

TEST_F(SlideAutosize, DirectlyAboveTakesOnlyTheObjectsOverIt) {
  // The autosized text beside the slider wraps to three lines of 20: 60
  // pixels for its 20, so an allabove slider moves down by 40.
  const std::string wrapping = text("t", 0, 10, 50, 20, "aaaa aaaa aaaa", "height.autosize=yes");
  ReportObject* directly = report(wrapping + text("o", 100, 40, 50, 20, "x", "slideup=directlyabove"));
  ASSERT_NE(directly, nullptr);
  EXPECT_EQ(gfLayoutObjectRowHeight(directly, object(directly, "t"), &pc, 0, 1), 60);
  EXPECT_EQ(y(directly, "o", 0), 40);

  ReportObject* all = report(wrapping + text("o", 100, 40, 50, 20, "x", "slideup=allabove"));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(y(all, "o", 0), 80);

  ReportObject* under = report(wrapping + text("o", 0, 40, 50, 20, "x", "slideup=directlyabove"));
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(y(under, "o", 0), 80);
}

TEST_F(SlideAutosize, ABlankAutosizedTextIsNoHighAndTheSliderTakesItsPlace) {
  ReportObject* r = report(text("t", 0, 10, 50, 20, "   ", "height.autosize=yes") +
                           text("o", 0, 40, 50, 20, "x", "slideup=allabove"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfLayoutObjectRowHeight(r, object(r, "t"), &pc, 0, 1), 0);
  EXPECT_EQ(y(r, "o", 0), 10);
  EXPECT_EQ(gfLayoutIsBlankText(nullptr), 1);
  EXPECT_EQ(gfLayoutIsBlankText(""), 1);
  EXPECT_EQ(gfLayoutIsBlankText(" a "), 0);
}

TEST_F(SlideAutosize, ASliderWhoseNeighboursDoNotAutosizeKeepsNoList) {
  ReportObject* r = report(text("t", 0, 10, 50, 20, "aaaa aaaa") + text("o", 0, 40, 50, 20, "x", "slideup=allabove"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(y(r, "o", 0), 40);
  EXPECT_EQ(object(r, "o")->layout->aboveNeighbours, nullptr);
}

TEST_F(SlideAutosize, ANeighbourColumnWithoutARowEndsTheScan) {
  // 3-up over 7 rows: the last line shows row 6 only, so the column in the
  // line's third place has no row and the text after it is not looked at.
  ReportObject* r = report("column(name=c band=detail id=1 x=\"10\" y=\"0\" width=\"40\" height=\"20\"" + kFont +
                               ")\r\n" + text("t", 10, 0, 100, 20, "abcd") +
                               text("s", 120, 0, 50, 20, "x", "slideleft=yes"),
                           7);
  ASSERT_NE(r, nullptr);
  r->rowsPerDetail = 3;
  reinterpret_cast<ColumnObject*>(object(r, "c"))->rowInDetail = 2;
  EXPECT_EQ(x(r, "s", 6), 120);
  EXPECT_EQ(x(r, "s", 3), 60);  // row 5 exists: the column reads empty, the text reaches 50
}

TEST_F(SlideAutosize, AutosizedRowHeightKeepsTheDesignSlack) {
  // 15-pixel lines; the text at 10 with design height 20 leaves 30 below.
  const std::string font = " font.face=\"Gridform Test\" font.height=\"15\"";
  ReportObject* r = report(
      "text(name=t band=detail x=\"0\" y=\"10\" width=\"100\" height=\"20\" height.autosize=yes " + font +
          " text=\"a~tif(getrow() = 1, 'a~~r~~nb~~r~~nc', 'a')\")\r\n",
      3, "detail(height=60 height.autosize=yes)");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfLayoutRowHeight(r, 0, raster.dc()), 85);
  EXPECT_EQ(r->designSlack, 30);
  EXPECT_EQ(r->lastRowHeight, 85);
  EXPECT_EQ(gfLayoutRowHeight(r, 1, raster.dc()), 60);
}

TEST_F(SlideAutosize, AFixedRowUsesItsOwnDraggedHeight) {
  ReportObject* r = report(text("t", 0, 0, 50, 20, "a"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfLayoutRowHeight(r, 0, raster.dc()), 60);
  RowViewState* state = r->table->primary.rows[0]->status->views[r->table->viewIndex];
  state->ownHeight = 75;
  state->viewFlags |= VIEWFLAG_OWN_HEIGHT;
  EXPECT_EQ(gfLayoutRowHeight(r, 0, raster.dc()), 75);
}

TEST_F(SlideAutosize, ANeighbourHiddenOnOneRowCountsOnTheOthers) {
  // t hides on the first row only; whichever row builds the list, the
  // slider follows t where it shows and keeps its design x where it does not.
  const std::string objects = text("t", 10, 0, 100, 20, "abcd", "visible=\"1~tif(getrow() = 1, 0, 1)\"") +
                              text("s", 120, 0, 50, 20, "x", "slideleft=yes");
  ReportObject* firstRowFirst = report(objects);
  ASSERT_NE(firstRowFirst, nullptr);
  EXPECT_EQ(x(firstRowFirst, "s", 0), 120);
  EXPECT_EQ(x(firstRowFirst, "s", 1), 60);

  ReportObject* secondRowFirst = report(objects);
  ASSERT_NE(secondRowFirst, nullptr);
  EXPECT_EQ(x(secondRowFirst, "s", 1), 60);
  EXPECT_EQ(x(secondRowFirst, "s", 0), 120);
}

TEST_F(SlideAutosize, ValuesAreCachedOnlyWhileAPassIsOpen) {
  ReportObject* r = report(text("t", 10, 0, 100, 20, "abcd") + text("s", 120, 0, 50, 20, "x", "slideleft=yes"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfLayoutPrepareBandSlide(r, r->detail, 1), 1);
  EXPECT_EQ(gfLayoutPrepareBandSlide(r, r->detail, 1), 0);
  EXPECT_EQ(r->detail->hasSliders, 1);
  EXPECT_EQ(x(r, "s", 0), 60);
  EXPECT_NE(object(r, "s")->layout->cacheFlags & LAYOUT_X_VALID, 0);
  EXPECT_EQ(gfLayoutPrepareBandSlide(r, r->detail, 0), 0);
  EXPECT_EQ(object(r, "s")->layout->cacheFlags, 0);
  EXPECT_EQ(r->detail->slidePrepared, 0);
}

}  // namespace
