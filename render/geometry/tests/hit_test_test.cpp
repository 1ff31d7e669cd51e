// Tests of object rectangles, band services and the hit test over a pixel-
// unit report with three laid-out rows: a line hit within 8 pixels and not
// 9, header, footer and row bands with the rows' resize edges, the n-up row
// mapping (no row past the last one), bracket indexes and band sums; and
// the group headers standing above the first row in view.
#include "render/geometry/hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/table_record.h"
#include "platform/user/paint/system_metrics.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/page_layout/page_layout.h"
#include "render/tests/layout_rows.h"
#include "render/tests/report_fixture.h"
#include "render/units.h"

namespace {

// The report is in pixel units at 96 dpi, so these heights serve both as report sizes and as
// window distances.
constexpr int ROW_HEIGHT = 20;
constexpr int HEADER_HEIGHT = 10;

class HitTest : public ReportTest {
 protected:
  // The rows are placed by hand instead of running the layout: tops 0, 20 and 40 in the detail
  // strip, which starts at window y 10. Row 1 thus spans 30 to 50 in the window, and the footer
  // stands at the bottom of the 200 pixel client area.
  void SetUp() override {
    report = compiled(
        "gridform(units=1)\r\nheader(height=10)\r\ndetail(height=20)\r\nfooter(height=10)\r\n"
        "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\r\n"
        "line(name=diagonal band=header x1=\"0\" y1=\"0\" x2=\"100\" y2=\"100\" pen.style=\"0\" pen.width=\"1\" "
        "pen.color=\"0\" background.mode=\"1\" background.color=\"0\")\r\n"
        "line(name=slanted band=detail x1=\"50\" y1=\"40\" x2=\"10\" y2=\"20\" pen.style=\"0\" pen.width=\"1\" "
        "pen.color=\"0\" background.mode=\"1\" background.color=\"0\")\r\n");
    ASSERT_NE(report, nullptr);
    report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
    report->clientWidth = report->clientHeight = 200;
    report->detail->topY = HEADER_HEIGHT;
    TableRecord* table = report->table;
    for (int32_t r = 0; r < 3; ++r) {
      // The array has to reach slot r before a record goes into it, and the rows pointer is read
      // afresh after each growth.
      tblGrowRowArray(report, &table->primary, r);
      tblNewRowRecord(report, table->primary.rows, r);
      RowViewState* state = table->primary.rows[r]->status->views[table->viewIndex];
      state->top = r * ROW_HEIGHT;
      state->height = ROW_HEIGHT;
    }
    // The count and the page's first and last row are set last, once all three records exist;
    // together they put every row in view.
    table->primary.count = 3;
    table->firstRowOnPage = 0;
    table->lastRowOnPage = 2;
  }

  // The result is 1 on an object, -1 on a row's resize edge and 0 elsewhere.
  struct Hit {
    int16_t result;
    ObjectRecord* object;
    int32_t row;
    BandRecord* band;
  };
  Hit at(int x, int y) {
    Hit hit{};
    int16_t bandTop = 0;
    hit.result = gfLayoutHitTest(report, POINT{x, y}, &hit.object, &hit.row, &hit.band, &bandTop);
    return hit;
  }

  ReportObject* report = nullptr;
};

// The distance is taken along an axis, not at right angles to the line. The point (59, 50) is only
// about 6.4 pixels from the diagonal at right angles, yet it misses because it is 9 away
// horizontally; (58, 50) and (50, 42) are 8 away and hit.
TEST_F(HitTest, ALineIsHitWithinEightPixelsNotNine) {
  ObjectRecord* diagonal = object(report, "diagonal");
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{50, 50, true}, {58, 50, true}, {59, 50, false}, {50, 42, true}, {50, 41, false}, {42, 50, true}};
  for (const Case& c : cases) {
    ObjectRecord* found = gfLayoutHitTestBand(report, report->header, diagonal, POINT{c.x, c.y}, 0, 0, 0);
    EXPECT_EQ(found == diagonal, c.hit) << c.x << "," << c.y;
  }
}

// The points lie at x 150, to the right of both lines, so only bands and row edges decide the
// result. A header point reports the page's first row, a footer point its last.
TEST_F(HitTest, BandsAndRowEdges) {
  report->rowResize = 1;
  const int frame = GetSystemMetrics(SM_CYFRAME);
  const Hit header = at(150, 5);
  EXPECT_EQ(header.band, report->header);
  EXPECT_EQ(header.row, 0);
  const Hit footer = at(150, 195);
  EXPECT_EQ(footer.band, report->footer);
  EXPECT_EQ(footer.row, 2);
  // This is y 32, two pixels into row 1 and well above its bottom edge, so no resize edge is
  // reported.
  const Hit middle = at(150, HEADER_HEIGHT + ROW_HEIGHT + 2);
  EXPECT_EQ(middle.band, report->detail);
  EXPECT_EQ(middle.row, 1);
  EXPECT_EQ(middle.result, 0);
  // The hit test leaves the evaluation row on the row it found.
  EXPECT_EQ(report->evalRow, 1);
  // Row 1 ends at 10 + 40 = 50. The resize strip reaches up from there by the system's frame
  // height: exactly that far above still gives -1, one pixel more gives 0.
  const int rowOneBottom = HEADER_HEIGHT + 2 * ROW_HEIGHT;
  const Hit edge = at(150, rowOneBottom - frame);
  EXPECT_EQ(edge.row, 1);
  EXPECT_EQ(edge.result, -1);
  EXPECT_EQ(at(150, rowOneBottom - frame - 1).result, 0);
  EXPECT_EQ(at(150, rowOneBottom).row, 1);  // a row's bottom edge is its own
  EXPECT_EQ(at(150, rowOneBottom + 1).row, 2);
  // With row resizing off the same edge is ordinary row area.
  report->rowResize = 0;
  EXPECT_EQ(at(150, rowOneBottom).result, 0);
}

// The line runs from (50, 40) to (10, 20), so its rectangle has to be put in order: left 10, top
// 20. With row 1 as the evaluation row it moves by that row's top of 20 plus the offset passed in,
// to 45. A row of -1 adds nothing.
TEST_F(HitTest, DetailObjectsMoveWithTheirRow) {
  ObjectRecord* slanted = object(report, "slanted");
  RECT rect{};
  report->evalRow = -1;
  gfLayoutObjectRect(report, slanted, &rect, 0);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(rect.bottom, 40);
  report->evalRow = 1;
  gfLayoutObjectRect(report, slanted, &rect, 5);
  EXPECT_EQ(rect.top, 20 + ROW_HEIGHT + 5);
  EXPECT_EQ(rect.bottom, 40 + ROW_HEIGHT + 5);
  report->evalRow = 3;  // past the last row: no row offset
  gfLayoutObjectRect(report, slanted, &rect, 0);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(gfLayoutObjectRowX(report, slanted, nullptr, 0), 10);
  // Both end points count, hence 50 - 10 + 1 = 41 for the width and 40 - 20 + 1 = 21 for the
  // height.
  EXPECT_EQ(gfLayoutObjectWidth(report, slanted, nullptr, 0, 0), 41);
  EXPECT_EQ(gfLayoutObjectRowHeight(report, slanted, nullptr, 0, 0), 21);
  EXPECT_EQ(gfLayoutObjectDesignWidth(report, slanted), 41);
}

// Rows 1, 1, 2 under one group level: the point finds the group trailers
// and headers between the rows, and the summary after the last row, with
// the object of a trailer placed in its instance; on the previewed page
// the same after the page's band rectangles are set up again.
class GroupHitTest : public LayoutRowsTest {
 protected:
  // Here the real layout runs: the client size first, then the row positions, then the rows in
  // view. The last check matters because the cases reach down to row 2 and the summary.
  void SetUp() override {
    report = withRows("header(height=10)\r\ndetail(height=20)\r\nsummary(height=20)\r\nfooter(height=10)", {1, 1, 2},
                      "group(level=1 by=(1) header.height=10 trailer.height=10)\r\n"
                      "text(band=trailer.1 name=note x=\"100\" y=\"2\" width=\"50\" height=\"6\" text=\"t\")\r\n");
    ASSERT_NE(report, nullptr);
    gfLayoutForClientSize(report, MAKELONG(300, 300));
    gfLayoutRecalc(report, 0);
    gfVisibleRows(report);
    ASSERT_EQ(report->table->lastRowOnPage, 2);
  }

  struct Case {
    const char* where;
    int32_t docY;  // in the detail strip
    BandRecord* band;
    int32_t row;
  };
  // Positions are read from the rows' view states at the time of the call, so the cases follow the
  // current layout. A group header belongs to the row below it, a trailer to the row above. The
  // trailer is 10 high, so 15 past its top is already in the summary.
  std::vector<Case> cases() {
    const RowViewState* rows[] = {view(report, 0), view(report, 1), view(report, 2)};
    BandRecord* groupHeader = report->groups->header;
    BandRecord* trailer = report->groups->trailer;
    return {{"the group header above the first row", gfLayoutGroupHeaderY(rows[0]) + 5, groupHeader, 0},
            {"inside row 1", rows[1]->top + 10, report->detail, 1},
            {"the trailer after row 1", gfLayoutGroupTrailerY(rows[1]) + 5, trailer, 1},
            {"the header before row 2", gfLayoutGroupHeaderY(rows[2]) + 5, groupHeader, 2},
            {"the trailer after row 2", gfLayoutGroupTrailerY(rows[2]) + 5, trailer, 2},
            {"the summary", gfLayoutGroupTrailerY(rows[2]) + 15, report->summary, 2}};
  }

  // Both tests share these expectations and differ only in how a y of the detail strip becomes a
  // window y.
  void expectCases(const std::function<int(int32_t)>& windowY) {
    for (const Case& c : cases()) {
      ObjectRecord* object = nullptr;
      int32_t row = -1;
      BandRecord* band = nullptr;
      int16_t bandTop = 0;
      gfLayoutHitTest(report, POINT{10, windowY(c.docY)}, &object, &row, &band, &bandTop);
      EXPECT_EQ(band, c.band) << c.where;
      EXPECT_EQ(row, c.row) << c.where;
    }
    // The text covers 2 to 8 within its trailer, so 4 is inside it and 9 is below it but still in
    // the trailer.
    const int32_t noteY = gfLayoutGroupTrailerY(view(report, 1)) + 4;
    ObjectRecord* hit = nullptr;
    int32_t row = -1;
    BandRecord* band = nullptr;
    int16_t bandTop = 0;
    EXPECT_EQ(gfLayoutHitTest(report, POINT{120, windowY(noteY)}, &hit, &row, &band, &bandTop), 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_STREQ(hit->name, "note") << "the trailer's text in the instance after row 1";
    // The variable still holds the text from the call before, so a null here also shows that the
    // hit test clears it.
    gfLayoutHitTest(report, POINT{120, windowY(noteY + 5)}, &hit, &row, &band, &bandTop);
    EXPECT_EQ(hit, nullptr) << "below the text";
  }

  ReportObject* report = nullptr;
};

TEST_F(GroupHitTest, BandsBetweenTheRowsOnTheScreen) {
  expectCases([&](int32_t docY) { return gfUnitsDocToWindowY(report, report->detail, docY, 1); });
}

TEST_F(GroupHitTest, BandsBetweenTheRowsOnThePreviewedPage) {
  // In preview the strip starts below the page's top margin and the header bands, which is what
  // the conversion at the end adds up.
  report->stateFlags |= STATE_PRINT_PREVIEW;
  report->marginTopPx = 40;
  report->marginBottomPx = 10;
  report->pageHeightPx = 400;
  report->detail->topY = 500;  // left from another layout: the hit test sets the page up again
  const int32_t headers = gfLayoutBandListHeight(report, report->header);
  expectCases([&](int32_t docY) { return report->marginTopPx + headers + docY - report->scrollY; });
}

// The result is the first row of the line that holds the row, plus the column's offset: rows 3, 4
// and 5 with offset 2 all give 3 + 2 = 5. For row 6 the sum is 8, which is not below the count of
// 8, so the answer is -1.
TEST(NupRows, ColumnsShowTheirRowOfTheDetailLine) {
  struct Case {
    int32_t row, offset, perLine, count, expected;
  } cases[] = {
      {3, 2, 3, 8, 5}, {4, 2, 3, 8, 5}, {5, 2, 3, 8, 5}, {6, 1, 3, 8, 7}, {7, 1, 3, 8, 7},
      {6, 2, 3, 8, -1},  // the partial last line has no third row
      {0, 0, 2, 8, 0},   {1, 1, 2, 8, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfLayoutNupRow(c.row, c.offset, c.perLine, c.count), c.expected) << c.row << " +" << c.offset;
  }
}

// The result tells whether a closed bracket pair was found, even if no number is in it. A number
// outside 16 bits gives 0 and is not wrapped: 65537 would otherwise come out as 1.
TEST(BandServices, BracketIndexes) {
  struct Case {
    const char* name;
    int16_t result, number;
  } cases[] = {{"header[12]", 1, 12}, {"header", 0, 0}, {"x[abc]", 1, 0}, {"[5", 0, 0},
               {"", 0, 0},            {nullptr, 0, 0},  {"t[ -3]", 1, -3}, {"t[65537]", 1, 0},
               {"t[32767]", 1, 32767}, {"t[32768]", 1, 0}, {"t[-32769]", 1, 0}};
  for (const Case& c : cases) {
    // The 99 shows that the number is written in every case, also when no bracket is found.
    int16_t number = 99;
    EXPECT_EQ(gfLayoutParseBracketIndex(c.name, &number), c.result) << (c.name ? c.name : "null");
    EXPECT_EQ(number, c.number) << (c.name ? c.name : "null");
  }
}

// Each band takes its height and one more pixel: 101 + 51 = 152. The sum before a band that is not
// in the list covers the whole list. The sum from a band leaves that band out, and is 0 for one
// not in the list.
TEST(BandServices, BandSumsAreClampedNotWrapped) {
  ReportObject report{};
  report.units = 1;
  report.screenDpiX = report.screenDpiY = report.printerDpiX = report.printerDpiY = 96;
  BandRecord first{};
  BandRecord second{};
  BandRecord stranger{};
  first.height = 100;
  second.height = 50;
  first.next = &second;
  EXPECT_EQ(gfLayoutBandListHeight(&report, &first), 152);
  EXPECT_EQ(gfLayoutBandsHeightBefore(&report, &first, &second), 101);
  EXPECT_EQ(gfLayoutBandsHeightBefore(&report, &first, &stranger), 152);
  EXPECT_EQ(gfLayoutBandsHeightFrom(&report, &first, &first), 51);
  EXPECT_EQ(gfLayoutBandsHeightFrom(&report, &first, &stranger), 0);
  // The sum would be 60002, beyond the 16-bit range, and stops at 32767.
  first.height = second.height = 30000;
  EXPECT_EQ(gfLayoutBandListHeight(&report, &first), 32767);
}

// Levels count from 1 and positions from 0, so level 2 is the group at position 1.
TEST(BandServices, GroupOfALevel) {
  GroupRecord outer{};
  GroupRecord inner{};
  outer.next = &inner;
  inner.position = 1;
  EXPECT_EQ(gfLayoutFindGroupBand(&outer, 1), &outer);
  EXPECT_EQ(gfLayoutFindGroupBand(&outer, 2), &inner);
  EXPECT_EQ(gfLayoutFindGroupBand(&outer, 3), nullptr);
}

}  // namespace

namespace {

// Above the first row in view stand only the headers of the groups that
// break at it, and a point there hits the header drawn under it.
class GroupHeaderHitTest : public LayoutRowsTest {};

// The keys 11, 12 and 21 give the outer group 1, 1 and 2, so row 1 starts only an inner group. Row
// 0 stands below both headers, from 50 to 90; the inner header follows from 90 to 110. Window y 10
// with a scroll of 90 is 100, in the middle of it.
TEST_F(GroupHeaderHitTest, APointAboveTheFirstRowInViewHitsTheHeaderDrawnThere) {
  ReportObject* report =
      withRows("detail(height=40)", {11, 12, 21},
               "group(level=1 by=(\"int(k / 10)\") header.height=30)\r\ngroup(level=2 by=(1) header.height=20)");
  ASSERT_NE(report, nullptr);
  report->clientWidth = report->clientHeight = 400;
  report->layout.detailHeightPerPage = 1000;
  gfLayoutRecalc(report, 0);
  ASSERT_EQ(view(report, 1)->top, 110) << "row 1 has the inner group's header above it";
  // The window starts at row 1's header.
  report->scrollY = 90;
  // The rows in view are set by hand to match the scroll position, so that row 1 is the first one.
  report->table->firstRowOnPage = 1;
  report->table->lastRowOnPage = 2;
  ObjectRecord* object = nullptr;
  int32_t row = -1;
  BandRecord* band = nullptr;
  int16_t bandTop = 0;
  gfLayoutHitTest(report, POINT{10, 10}, &object, &row, &band, &bandTop);
  EXPECT_EQ(band, report->groups->next->header) << "the inner group's header, not the outer one";
  EXPECT_EQ(row, 1);
}

}  // namespace
