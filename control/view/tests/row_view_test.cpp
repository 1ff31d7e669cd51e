// Row view geometry on fixture views: the row at a virtual position (n-up
// lines back off to their first row), the visible rows of a detail area
// that holds a whole or a half row more, the whole-row rectangle of a very
// tall row, hit tests on protected and untabbable cells, the cell cut by a
// foreground object, and the tab-order sort.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/view/row_geometry.h"
#include "control/view/row_hit_tests.h"
#include "control/view/row_rects.h"
#include "control/view/tab_order.h"
#include "control/view/tests/view_fixture.h"
#include "data/groups/group_breaks.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/page_layout_fields.h"
#include "model/records/table_record.h"

namespace {

// Window y of the middle of row `row` with the view unscrolled: the
// 20-pixel header and its 1-pixel gap stand above the detail area.
int rowMiddle(int row) { return 21 + row * 20 + 10; }

// Searches the detail band only and answers null for an unknown name.
ObjectRecord* named(ReportObject* r, const char* name) {
  for (ObjectRecord* o = r->detail->firstObject; o != nullptr; o = o->next) {
    if (o->name != nullptr && std::string(o->name) == name) return o;
  }
  return nullptr;
}

// The rows are 20 pixels high, so row 9 covers 180 to 199. A y above the first row or below the
// last is held at the nearest row.
TEST_F(ViewTest, RowAtVirtualYFindsTheLastRowStartingAtOrAboveY) {
  ReportObject* r = rowsReport(10);
  layOut(r, 400, 300);
  struct Case {
    int32_t y;
    int32_t row;
  };
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{35, 1}, Case{199, 9}, Case{5000, 9}}) {
    EXPECT_EQ(gfRowAtVirtualY(r, c.y), c.row) << "y " << c.y;
  }
  // Without rows there is none to hold to, and the answer is -1, which callers must check before
  // using it as an index.
  ReportObject* empty = rowsReport(0);
  EXPECT_EQ(gfRowAtVirtualY(empty, 10), -1);
}

TEST_F(ViewTest, ThreeUpRowsShareATopAndAnswerTheFirstOfTheirLine) {
  ReportObject* r = rowsReport(9);
  r->rowsAcross = 3;
  // Integer division gives each line of three one top: rows 0 to 2 at 0, rows 3 to 5 at 20, rows 6
  // to 8 at 40. At y 25 rows 3, 4 and 5 all match, and the first is expected.
  for (int row = 0; row < 9; ++row) setRow(r, row, row / 3 * 20, 20);
  struct Case {
    int32_t y;
    int32_t row;
  };
  for (const Case& c : {Case{0, 0}, Case{19, 0}, Case{20, 3}, Case{25, 3}, Case{40, 6}, Case{100, 6}}) {
    EXPECT_EQ(gfRowAtVirtualY(r, c.y), c.row) << "y " << c.y;
  }
  EXPECT_EQ(gfRowTop(r, 5), 20);
}

TEST_F(ViewTest, ARowThatStartsAGroupBeginsWithItsGroupHeader) {
  // The rows pair into two groups with 10-pixel headers: the first header at 0, rows at 10 and 30,
  // the second header at 50 and the third row at 60.
  ReportObject* r = rowsReport(4, "group(level=1 by=(\"int((x - 1) / 2)\") header.height=10)\r\n");
  // The group breaks come before the layout, since the header heights go into the row tops.
  tblComputeGroupBreaks(r, 0);
  layOut(r, 400, 300);
  const RowViewState* third = r->table->primary.rows[2]->status->views[r->table->viewIndex];
  ASSERT_EQ(third->top, 60) << "two headers and two rows stand above the third row";
  EXPECT_EQ(gfRowTop(r, 1), 30);
  // The stored top of this row is 60, but gfRowTop counts from its group header, so scrolling to
  // the row keeps the header in view.
  EXPECT_EQ(gfRowTop(r, 2), 50);
  EXPECT_EQ(gfRowAtVirtualY(r, 55), 2) << "the group header belongs to the row below it";
  EXPECT_EQ(gfRowAtVirtualY(r, 49), 1);
}

// The last row must fit whole, while the first is simply the one at the scroll position, even when
// its upper part is cut off.
TEST_F(ViewTest, OnlyRowsShownWholeCountAsVisible) {
  ReportObject* r = rowsReport(10);
  layOut(r, 400, 300);
  struct Case {
    int32_t area;
    int32_t scrollY;
    int32_t first;
    int32_t last;
  };
  // An area of 70 at 30 covers 30 to 99: row 1, from 20 to 39, is cut but counts as first, and row
  // 4, from 80 to 99, just fits. At 190 only the cut last row is left, and it is both first and
  // last.
  for (const Case& c : {Case{60, 0, 0, 2}, Case{70, 0, 0, 2}, Case{60, 20, 1, 3}, Case{70, 30, 1, 4},
                        Case{60, 190, 9, 9}}) {
    // Area and position are written straight into the report, so gfVisibleRows must run again
    // before the rows are compared.
    r->layout.detailHeightPerPage = c.area;
    r->scrollY = c.scrollY;
    gfVisibleRows(r);
    EXPECT_EQ(r->table->firstRowOnPage, c.first) << "area " << c.area << " at " << c.scrollY;
    EXPECT_EQ(r->table->lastRowOnPage, c.last) << "area " << c.area << " at " << c.scrollY;
  }
  ReportObject* empty = rowsReport(0);
  layOut(empty, 400, 300);
  EXPECT_EQ(empty->table->firstRowOnPage, -1);
  EXPECT_EQ(empty->table->lastRowOnPage, -1);
}

TEST_F(ViewTest, AWholeRowFarAboveTheWindowStartsAtTopZero) {
  ReportObject* r = rowsReport(2);
  layOut(r, 400, 300);
  RECT rect{};
  ASSERT_EQ(gfRowObjectRect(r, &rect, 1, nullptr, 0), 1);
  // The detail area starts at 21, below the header and its gap, and one 20-pixel row stands above:
  // 21 + 20 = 41. The right edge is the client width.
  EXPECT_EQ(rect.top, 41);
  EXPECT_EQ(rect.bottom, 61);
  EXPECT_EQ(rect.right, 400);

  r->layout.flags |= PAGEFLAG_OWN_HEIGHTS;
  // Row 0 is made far taller than the 60-pixel area. At a scroll position of 35000 its top lies at
  // 21 - 35000 = -34979, beyond 16 bits, and the rectangle is expected to span 0 to 32767.
  setRow(r, 0, 0, 40000);
  setRow(r, 1, 40000, 20);
  r->scrollY = 35000;
  r->layout.detailHeightPerPage = 60;
  gfVisibleRows(r);
  ASSERT_EQ(r->table->firstRowOnPage, 0);
  ASSERT_EQ(gfRowObjectRect(r, &rect, 0, nullptr, 0), 1);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.bottom, 32767);
  // The area ends 60 pixels after 35000, long before row 1 starts at 40000.
  EXPECT_EQ(gfRowObjectRect(r, &rect, 1, nullptr, 0), 0) << "a row below the visible ones has no rectangle";
}

// Three objects differ from the one that can be hit in a single respect each: no activation, a
// range, or a place in the detail band instead of a layer.
TEST_F(ViewTest, ALayerHitFindsOnlyActivatableOleObjectsOfTheLayers) {
  ReportObject* r = rowsReport(
      3,
      "ole(band=foreground name=shown x=\"200\" y=\"100\" width=\"50\" height=\"40\" activation=1 range=0)\r\n"
      "ole(band=background name=inert x=\"10\" y=\"100\" width=\"50\" height=\"40\" activation=0 range=0)\r\n"
      "ole(band=foreground name=ranged x=\"300\" y=\"100\" width=\"50\" height=\"40\" activation=1 range=1)\r\n"
      "ole(band=detail name=inrow x=\"120\" y=\"0\" width=\"50\" height=\"20\" activation=1 range=0)\r\n");
  layOut(r, 400, 300);
  struct Case {
    POINT point;
    int16_t found;
  };
  // The right and bottom edges still count: the object spans 200 to 250 and 100 to 140, so 250,140
  // hits and 251,120 does not.
  for (const Case& c : {Case{{220, 120}, 1}, Case{{200, 100}, 1}, Case{{250, 140}, 1}, Case{{251, 120}, 0},
                        Case{{20, 120}, 0}, Case{{320, 120}, 0}, Case{{130, 25}, 0}}) {
    // A leftover value, to prove that the call clears the clicked row on a hit as well as on a
    // miss.
    r->clickedRow = 5;
    EXPECT_EQ(gfLayerHitTest(r, c.point), c.found) << c.point.x << "," << c.point.y;
    EXPECT_EQ(r->layerHitObject != nullptr, c.found == 1);
    EXPECT_EQ(r->clickedRow, 0);
  }
}

class TabStops : public ViewTest {
 protected:
  // Columns a (protected), b and c (no tab stop) side by side in three rows,
  // with the tab order a, b.
  ReportObject* cells() {
    ReportObject* r = report(
        "header(height=20)\r\ndetail(height=20)\r\n"
        "table(column=(type=number name=a dbname=\"t.a\") column=(type=number name=b dbname=\"t.b\") "
        "column=(type=number name=c dbname=\"t.c\"))\r\n"
        "data(1 2 3 4 5 6 7 8 9)\r\n"
        "column(band=detail id=1 name=a x=\"10\" y=\"0\" width=\"100\" height=\"20\" tabsequence=10 protect=\"1\")\r\n"
        "column(band=detail id=2 name=b x=\"120\" y=\"0\" width=\"100\" height=\"20\" tabsequence=20)\r\n"
        "column(band=detail id=3 name=c x=\"230\" y=\"0\" width=\"100\" height=\"20\")\r\n");
    layOut(r, 400, 300);
    // The list needs its empty fourth entry, because sorting covers one entry more than the column
    // count.
    tabs_ = {named(r, "a"), named(r, "b"), named(r, "c"), nullptr};
    // The table points into this fixture member, so the array must outlive each use of the report
    // in a test.
    r->table->displayColumns = tabs_.data();
    r->table->displayColumnCount = 3;
    // Two of the three listed columns can hold the current cell, which leaves c out of the hit
    // tests.
    r->table->currentCellColumnCount = 2;
    // Row and column -1 mean that there is no current cell; tests that need one set both.
    r->table->currentRow = -1;
    r->table->currentColumn = -1;
    return r;
  }

  std::array<ObjectRecord*, 4> tabs_{};
};

TEST_F(TabStops, AProtectedColumnIsEnteredOnlyAsTheCurrentCell) {
  ReportObject* r = cells();
  int32_t row = -1;
  int16_t tab = -1;
  // x 20 lies in column a, which spans 10 to 110.
  EXPECT_EQ(gfRowTabAtPoint(r, POINT{20, rowMiddle(1)}, &row, &tab), 0) << "protected";
  ASSERT_EQ(gfRowTabAtPoint(r, POINT{130, rowMiddle(1)}, &row, &tab), 1);
  EXPECT_EQ(row, 1);
  // The answer is the index in the tab list, not the column id: b is entry 1 though its id is 2.
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(gfRowTabAtPoint(r, POINT{240, rowMiddle(1)}, &row, &tab), 0) << "no tab stop";
  EXPECT_EQ(gfRowTabAtPoint(r, POINT{130, 5}, &row, &tab), 0) << "above the detail band";
  // Three 20-pixel rows below the 21-pixel header part end at 81, far above 290.
  EXPECT_EQ(gfRowTabAtPoint(r, POINT{130, 290}, &row, &tab), 0) << "below the rows";

  // Makes row 1 of column a the current cell. Both row and column must match for the protected
  // column to be entered, as the same x in row 2 shows.
  r->table->currentRow = 1;
  r->table->currentColumn = 0;
  ASSERT_EQ(gfRowTabAtPoint(r, POINT{20, rowMiddle(1)}, &row, &tab), 1);
  EXPECT_EQ(tab, 0);
  EXPECT_EQ(gfRowTabAtPoint(r, POINT{20, rowMiddle(2)}, &row, &tab), 0) << "the same column in another row";
}

TEST_F(TabStops, AClickFindsTheRowAndTheObjectUnderThePointer) {
  ReportObject* r = cells();
  EXPECT_EQ(gfRowClickedAt(r, 130, rowMiddle(2)), 0);
  // The clicked row counts from 1 and evalRow from 0, so row index 2 appears as 3 in one and 2 in
  // the other.
  EXPECT_EQ(r->clickedRow, 3);
  EXPECT_EQ(r->clickedObject, named(r, "b"));
  EXPECT_EQ(r->evalRow, 2);
  // The last column ends at 330, so at 380 the row is found but no object.
  EXPECT_EQ(gfRowClickedAt(r, 380, rowMiddle(0)), 0);
  EXPECT_EQ(r->clickedRow, 1);
  EXPECT_EQ(r->clickedObject, nullptr);
  // A click below the rows answers -1 and wipes what the earlier click left behind.
  EXPECT_EQ(gfRowClickedAt(r, 130, 290), -1);
  EXPECT_EQ(r->clickedRow, 0);
  EXPECT_EQ(r->clickedObject, nullptr);
}

TEST_F(TabStops, TheTabOrderSortsBySequenceWithEmptyEntriesLast) {
  ReportObject* r = cells();
  ObjectRecord* a = named(r, "a");
  ObjectRecord* b = named(r, "b");
  ObjectRecord* c = named(r, "c");
  // The empty entry stands in the middle, so it has to be moved behind the columns. The tab
  // sequences are 10 for a and 20 for b, and c has none.
  tabs_ = {c, b, nullptr, a};
  r->table->displayColumnCount = 3;
  gfRowSortTabOrder(r);
  EXPECT_EQ(tabs_, (std::array<ObjectRecord*, 4>{a, b, c, nullptr}));
  EXPECT_GT(gfTabSequenceCompare(nullptr, a), 0);
  EXPECT_LT(gfTabSequenceCompare(a, nullptr), 0);
  EXPECT_EQ(gfTabSequenceCompare(nullptr, nullptr), 0);
}

// The cell spans 10 to 110. A layer from 60 to 260 cuts its right side to 60, and one from 0 to 40
// moves its left side to 40. One from 0 to 300 leaves zero width and the answer 0, and one
// starting at y 200 does not touch row 0.
TEST_F(TabStops, ForegroundObjectsCutTheCurrentCell) {
  struct Case {
    const char* layer;  // a foreground object over the cell, or none
    int16_t shown;
    int32_t left;
    int32_t right;
  };
  const Case cases[] = {
      {"", 1, 10, 110},
      {"x=\"60\" y=\"0\" width=\"200\" height=\"300\"", 1, 10, 60},
      {"x=\"0\" y=\"0\" width=\"40\" height=\"300\"", 1, 40, 110},
      {"x=\"0\" y=\"0\" width=\"300\" height=\"300\"", 0, 10, 10},
      {"x=\"60\" y=\"200\" width=\"200\" height=\"50\"", 1, 10, 110},
  };
  for (const Case& c : cases) {
    const std::string layer =
        *c.layer != '\0' ? std::string("text(band=foreground name=over ") + c.layer + " text=\"over\")\r\n" : "";
    ReportObject* r = rowsReport(3, layer);
    layOut(r, 400, 300);
    // A local list, so its pointer has to be taken out of the table at the end of the pass, before
    // the array goes out of scope.
    ObjectRecord* tabs[2] = {named(r, "x"), nullptr};
    r->table->displayColumns = tabs;
    r->table->displayColumnCount = 1;
    r->table->currentCellColumnCount = 1;
    RECT cell{};
    EXPECT_EQ(gfRowCellRect(r, &cell, 0, 0), c.shown) << c.layer;
    EXPECT_EQ(cell.left, c.left) << c.layer;
    EXPECT_EQ(cell.right, c.right) << c.layer;
    EXPECT_EQ(cell.top, 21) << c.layer;
    r->table->displayColumns = nullptr;
  }
}

}  // namespace
