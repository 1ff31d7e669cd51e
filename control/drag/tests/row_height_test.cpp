// Row heights of their own on a live control: a drag that makes the detail
// cells stretch with their rows the first time and changes one row's height
// after, a drag that would make a height negative, and the window-handle
// function with its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drag/row_height_api.h"
#include "control/drag/row_resize.h"
#include "control/view/row_geometry.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "render/geometry/object_geometry.h"

namespace {

// Runs row-height changes on a live control and checks stored heights, row positions and screen
// pixels. The fixture builds a report with rows of 30 in which one report unit is one pixel, so
// drag distances and heights compare directly. Its drag helper runs press, move and release in the
// order the drag code needs, while tests that look at the line make these calls themselves. Rows
// are numbered from 1 in drags and API calls, but from 0 in the view lookup and in gfRowTop.
class RowHeightTest : public ControlWindowTest {
 protected:
  // Rows of 30 pixels holding a column, a compute and a text object.
  HWND rows(int count, const std::string& detail = "detail(height=30)") {
    // The table has one column, so each value is one row: a count of 3 gives "data(1, 2, 3)".
    std::string data = "data(";
    for (int i = 1; i <= count; ++i) data += (i > 1 ? ", " : "") + std::to_string(i);
    report_ = compiled(
        "gridform(units=1 row.resize=1)\n"
        "header(height=0)\nsummary(height=0)\nfooter(height=0)\n" + detail + "\n"
        "table(column=(type=long name=id dbname=\"t.id\"))\n"
        "column(name=id id=1 x=\"0\" y=\"5\" width=\"50\" height=\"20\" tabsequence=10)\n"
        "compute(band=detail name=twice x=\"60\" y=\"0\" width=\"50\" height=\"10\" expression=\"id * 2\")\n"
        "text(band=detail name=label x=\"120\" y=\"0\" width=\"50\" height=\"10\" text=\"a\")\n" + data + ")\n");
    if (report_ == nullptr) return 0;
    HWND window = control(report_);
    // Paints at once, so that tests reading pixels find a drawn control.
    UpdateWindow(window);
    return window;
  }

  const RowViewState* view(int32_t row) const {
    return tblOwnViewState(report_->table, report_->table->primary.rows[row]);
  }

  void dragRow(int32_t row, int fromY, int toY) {
    gfRowResizeBegin(report_, POINT{10, fromY}, row);
    gfRowResizeTrack(report_, 10, toY);
    gfRowResizeEnd(report_, 10, toY);
  }

  ReportObject* report_ = nullptr;
};

TEST_F(RowHeightTest, TheFirstDragMakesTheCellsStretchAndLaterOnesChangeOneRow) {
  HWND window = rows(3);
  ASSERT_NE(window, 0);
  // The distance is 45 - 30 = 15, so the first row grows from 30 to 45.
  dragRow(1, 30, 45);
  ASSERT_NE(view(0), nullptr);
  EXPECT_NE(view(0)->viewFlags & VIEWFLAG_OWN_HEIGHT, 0);
  EXPECT_EQ(view(0)->ownHeight, 45);
  EXPECT_NE(report_->layout.flags & PAGEFLAG_OWN_HEIGHTS, 0);
  EXPECT_EQ(gfRowTop(report_, 1), 45) << "the rows below moved down";
  const std::string stretched = describe(window, "id.height twice.height label.height");
  // The column has y 5 and height 20, which leaves a gap of 30 - 5 - 20 = 5. The compute has y 0
  // and height 10, which leaves 20.
  EXPECT_NE(stretched.find("rowheight()-(5)"), std::string::npos) << stretched;
  EXPECT_NE(stretched.find("rowheight()-(20)"), std::string::npos) << stretched;
  // The label is asked for last, so its height is the text after the last line break.
  EXPECT_EQ(stretched.substr(stretched.rfind('\n') + 1), "10") << "a text keeps its height";
  report_->evalRow = 0;
  // With the first row as evaluation row, rowheight() is 45 and the column's cell gets 45 - 5 =
  // 40.
  EXPECT_EQ(gfLayoutObjectRowHeight(report_, report_->detail->firstObject, nullptr, 0, 0), 40);

  // Only the distance counts: 65 - 70 = -5 takes the second row from 30 to 25.
  dragRow(2, 70, 65);
  EXPECT_EQ(view(1)->ownHeight, 25);
  EXPECT_EQ(view(0)->ownHeight, 45);
  EXPECT_EQ(view(2)->viewFlags & VIEWFLAG_OWN_HEIGHT, 0);
  EXPECT_EQ(describe(window, "id.height twice.height label.height"), stretched) << "only the first drag";
}

TEST_F(RowHeightTest, NoRowGetsANegativeHeight) {
  HWND window = rows(2);
  ASSERT_NE(window, 0);
  HDC dc = GetDC(window);
  // Read at y 5, where the first accepted move will draw its line.
  const COLORREF before = GetPixel(dc, 100, 5);
  ReleaseDC(window, dc);
  gfRowResizeBegin(report_, POINT{10, 30}, 1);
  gfRowResizeTrack(report_, 10, 5);  // 30 + (5 - 30) = 5 pixels: shown
  dc = GetDC(window);
  EXPECT_NE(GetPixel(dc, 100, 5), before);
  ReleaseDC(window, dc);
  gfRowResizeTrack(report_, 10, -10);  // -10 pixels: no line moves
  dc = GetDC(window);
  // The refused move neither removed the line at y 5 nor drew another.
  EXPECT_NE(GetPixel(dc, 100, 5), before);
  ReleaseDC(window, dc);
  gfRowResizeEnd(report_, 10, -10);  // released above the row
  // The release computes 30 + (-10 - 30) = -10, which is stored as 0.
  EXPECT_EQ(view(0)->ownHeight, 0);
  EXPECT_EQ(report_->resizeMode, 0);

  // Start and release y are equal, so the height of 0 from the previous drag has to survive.
  dragRow(1, 30, 30);  // no distance: nothing changes
  EXPECT_EQ(view(0)->ownHeight, 0);
}

TEST_F(RowHeightTest, TheLineIsInvertedSoThatTheNextOneRestoresThePixels) {
  HWND window = rows(2);
  ASSERT_NE(window, 0);
  HDC dc = GetDC(window);
  std::vector<COLORREF> before;
  // Row 40 is where the first line goes; the whole strip is kept to show that nothing of it
  // remains.
  for (int x = 0; x < 300; ++x) before.push_back(GetPixel(dc, x, 40));
  const COLORREF under = GetPixel(dc, 100, 50);
  ReleaseDC(window, dc);
  gfRowResizeBegin(report_, POINT{10, 30}, 1);
  gfRowResizeTrack(report_, 10, 40);
  // This move first draws the line at 40 a second time, which restores the strip, and then draws
  // at 50.
  gfRowResizeTrack(report_, 10, 50);
  dc = GetDC(window);
  std::vector<COLORREF> after;
  for (int x = 0; x < 300; ++x) after.push_back(GetPixel(dc, x, 40));
  const COLORREF moved = GetPixel(dc, 100, 50);
  ReleaseDC(window, dc);
  EXPECT_EQ(after, before);
  EXPECT_NE(moved, under) << "the line is at its last y";
  gfRowResizeEnd(report_, 10, 50);
}

TEST_F(RowHeightTest, TheApiSetsTheRowsOfItsRangeAndRefusesBadOnes) {
  HWND window = rows(10);
  ASSERT_NE(window, 0);
  struct Refused {
    int32_t first;
    int32_t last;
  };
  // One case for each range check: first row below 1, first row past the tenth, last row below 1,
  // last row before the first.
  for (const Refused& c : {Refused{0, 5}, Refused{11, 12}, Refused{3, 0}, Refused{5, 4}}) {
    EXPECT_EQ(gfApiSetRowHeight(window, c.first, c.last, 40), -5) << c.first << ".." << c.last;
  }
  EXPECT_EQ(gfApiSetRowHeight(0, 1, 1, 40), -5);
  EXPECT_EQ(report_->layout.flags & PAGEFLAG_OWN_HEIGHTS, 0) << "nothing changed";

  // The last row is clamped from 100 to 10, so rows 3 to 10 change, which are indexes 2 to 9
  // below.
  EXPECT_EQ(gfApiSetRowHeight(window, 3, 100, 40), 0);
  for (int32_t row = 0; row < 10; ++row) {
    const bool own = row >= 2;
    EXPECT_EQ((view(row)->viewFlags & VIEWFLAG_OWN_HEIGHT) != 0, own) << row;
    if (own) {
      EXPECT_EQ(view(row)->ownHeight, 40) << row;
    }
  }
  // Two rows of 30 and the third of 40 put the fourth row at 100.
  EXPECT_EQ(gfRowTop(report_, 3), 2 * 30 + 40);
  EXPECT_EQ(describe(window, "id.height"), "20") << "no object changes";

  // A negative height is accepted and counts as 0, so the second row then starts at the top.
  EXPECT_EQ(gfApiSetRowHeight(window, 1, 1, -8), 0);
  EXPECT_EQ(view(0)->ownHeight, 0);
  EXPECT_EQ(gfRowTop(report_, 1), 0);
}

TEST_F(RowHeightTest, AnAutosizingDetailRefusesTheApi) {
  HWND window = rows(2, "detail(height=30 height.autosize=yes)");
  ASSERT_NE(window, 0);
  // The range 1..2 is valid, so the refusal can only come from the autosizing band.
  EXPECT_EQ(gfApiSetRowHeight(window, 1, 2, 40), -5);
}

}  // namespace
