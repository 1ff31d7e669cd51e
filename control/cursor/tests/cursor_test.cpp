// The current cell and cursor movement on real control windows: the target
// of each navigation code, the cells passed over, the scroll that brings the
// target into view and the notifications the host hears, in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/cursor/current_cell.h"
#include "control/cursor/move_cursor.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/row_records.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"

namespace {

// Six rows of three columns: a takes the cursor, b is protected and c is
// invisible; all three are tab stops, in that order.
const std::string kSixRows =
    "gridform(processing=1 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\")"
    " column=(type=long name=c dbname=\"t.c\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "column(name=b id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20 protect=\"1\")\n"
    "column(name=c id=3 x=\"120\" y=\"0\" width=\"50\" height=\"20\" tabsequence=30 visible=\"0\")\n"
    "data(1,1,1, 2,2,2, 3,3,3, 4,4,4, 5,5,5, 6,6,6)\n";

// Five rows shown two across: copy 1 of column a at x 0, copy 2 at x 60.
const std::string kTwoUp =
    "gridform(processing=0 units=1 rows_per_detail=2)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10 row_in_detail=1)\n"
    "column(name=a2 id=1 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20 row_in_detail=2)\n"
    "data(1, 2, 3, 4, 5)\n";

// The current cell as the tests compare it: the row counted from 0 and the tab stop counted from 0
// in tab order, with -1 for no current column. In kSixRows {1, 0} is the second row at column a.
struct Cell {
  int32_t row;
  int16_t tab;
  bool operator==(const Cell&) const = default;
};

// GoogleTest finds this operator when an EXPECT_EQ on cells fails, and prints "(2, 0)" instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << "(" << cell.row << ", " << cell.tab << ")";
}

// One request and everything expected of it. The tables fill this by position, so a field added or
// moved here shifts the values of every case below.
struct MoveCase {
  const char* what;
  int16_t code;
  int32_t argument;
  Cell start;
  int16_t result;
  Cell end;
  // The change in scrollY, after minus before, not the position reached. With bands 20 high, 20
  // means that the view went down by one row.
  int32_t scrollDelta;
  std::vector<uint16_t> notifications;
};

// Holds one control and its report for a test. Call open first, since place, current and the
// checks all go through the report it stores.
class CursorTest : public ControlWindowTest {
 protected:
  // A control whose detail area shows two rows, so that rows 2 to 5 start
  // out of view.
  ReportObject* open(const std::string& source, int height = 60) {
    window = control(compiled(source), WS_CHILD | WS_VISIBLE, 300, height);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a pointer.
    EXPECT_NE(window, 0u);
    report = recordOf(window);
    return report;
  }

  // Writes the cell straight into the table record, so the host hears nothing and the view stays
  // where it is. A case can therefore start on row 5 while the view still shows the first rows.
  void place(Cell cell) {
    report->table->currentRow = cell.row;
    report->table->currentColumn = cell.tab;
    // Drops what was heard while the control was opened, or in an earlier step, so that codesHeard
    // tells only of the move under test.
    heard.clear();
  }

  Cell current() const { return {report->table->currentRow, report->table->currentColumn}; }

  // Returns the codes in the order they arrived, without the two scroll codes. Scrolling is
  // checked through scrollY instead, so the lists in the cases need to hold only the row and cell
  // notifications.
  std::vector<uint16_t> codesHeard() const {
    std::vector<uint16_t> codes;
    for (const Notification& notification : heard) {
      if (notification.code != GFN_VSCROLL && notification.code != GFN_HSCROLL) codes.push_back(notification.code);
    }
    return codes;
  }

  // Runs each case on a fresh control of `source`, `height` pixels high.
  template <size_t N>
  void expectMoves(const std::string& source, int height, const MoveCase (&cases)[N]) {
    // A fresh control for each case keeps the scroll position and cell of one case out of the
    // next.
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(c.what);
      open(source, height);
      place(c.start);
      const int32_t scrollBefore = report->scrollY;
      // The checks are EXPECT, so a failed one still lets the others report and the loop reach
      // DestroyWindow.
      EXPECT_EQ(gfScrollRequest(report, c.code, c.argument), c.result);
      EXPECT_EQ(current(), c.end);
      EXPECT_EQ(report->scrollY - scrollBefore, c.scrollDelta);
      EXPECT_EQ(codesHeard(), c.notifications);
      DestroyWindow(window);
    }
  }

  HWND window = 0;
  ReportObject* report = nullptr;
};


// The order matters: the host is asked about the row first, then told that it changed, and hears
// of the cell last. Moves that land on another row in a column that takes the cursor are expected
// to give exactly these three.
constexpr uint16_t kRowCell[] = {GFN_ROWFOCUSCHANGING, GFN_ROWFOCUSCHANGED, GFN_CELLCHANGING};
const std::vector<uint16_t> kRowMove(std::begin(kRowCell), std::end(kRowCell));
const std::vector<uint16_t> kNothing;

// The view starts on rows 0 and 1. Going from row 1 to row 2 scrolls 20, just enough to show it.
// The last row scrolls 80, because six rows take 120 and the view shows 40 of them. Going to row 5
// also gives 80, as four rows of 20 lie above it.
TEST_F(CursorTest, EachNavigationCodeFindsItsTargetScrollsAndNotifiesInOrder) {
  // A result of 1 goes with an unchanged cell and no notification. The reverse does not hold: the
  // column moves that fall back to column a answer 0 and are silent too, because the target found
  // is the cell already current. The first cell case shows no scroll since place left the view at
  // the top.
  const MoveCase cases[] = {
      {"next row inside the view", GF_NAV_NEXT_ROW, 0, {0, 0}, 0, {1, 0}, 0, kRowMove},
      {"next row below the view scrolls one row", GF_NAV_NEXT_ROW, 0, {1, 0}, 0, {2, 0}, 20, kRowMove},
      {"next row at the last row", GF_NAV_NEXT_ROW, 0, {5, 0}, 1, {5, 0}, 0, kNothing},
      {"prior row at the first row", GF_NAV_PRIOR_ROW, 0, {0, 0}, 1, {0, 0}, 0, kNothing},
      {"tab passes the protected and invisible columns", GF_NAV_NEXT_COLUMN, 0, {0, 0}, 0, {1, 0}, 0, kRowMove},
      {"tab on the last row", GF_NAV_NEXT_COLUMN, 0, {5, 0}, 1, {5, 0}, 0, kNothing},
      {"shift+tab wraps to the prior row", GF_NAV_PRIOR_COLUMN, 0, {1, 0}, 0, {0, 0}, 0, kRowMove},
      {"shift+tab on the first cell", GF_NAV_PRIOR_COLUMN, 0, {0, 0}, 1, {0, 0}, 0, kNothing},
      {"shift+tab without a current column", GF_NAV_PRIOR_COLUMN, 0, {1, -1}, 1, {1, -1}, 0, kNothing},
      {"last column falls back to the first", GF_NAV_LAST_COLUMN, 0, {1, 0}, 0, {1, 0}, 0, kNothing},
      {"last cell scrolls to the last detail area", GF_NAV_LAST_ROW, 0, {0, 0}, 0, {5, 0}, 80, kRowMove},
      {"first cell", GF_NAV_FIRST_ROW, 0, {2, 0}, 0, {0, 0}, 0, kRowMove},
      {"go to row 5 scrolls it to the top", GF_NAV_TO_ROW, 5, {0, 0}, 0, {4, 0}, 80, kRowMove},
      {"go to row 0 is row 1", GF_NAV_TO_ROW, 0, {2, 0}, 0, {0, 0}, 0, kRowMove},
      {"go to a row past the end is the last row", GF_NAV_TO_ROW, 99, {0, 0}, 0, {5, 0}, 80, kRowMove},
      {"go to the protected column lands before it", GF_NAV_TO_COLUMN, 2, {1, 0}, 0, {1, 0}, 0, kNothing},
      {"go to a column that is no tab stop", GF_NAV_TO_COLUMN, 9, {1, 0}, 0, {1, 0}, 0, kNothing},
      {"page down moves one detail area", GF_NAV_NEXT_PAGE, 0, {0, 0}, 0, {2, 0}, 40, kRowMove},
  };
  expectMoves(kSixRows, 60, cases);
}

// Unlike the table above, these moves run on one control, each starting from the view the last one
// left.
TEST_F(CursorTest, PageUpFromTheEndMovesOneDetailAreaBack) {
  open(kSixRows);
  // The first two checks are ASSERT because the page up below has a meaning only from the end of
  // the rows.
  ASSERT_EQ(gfScrollRequest(report, GF_NAV_LAST_ROW, 0), 0);
  ASSERT_EQ(report->scrollY, 80) << "the last two rows fill the detail area";
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_PRIOR_PAGE, 0), 0);
  // At scrollY 40 two rows of 20 lie above the view, so row 2 is its top row. The cell goes there,
  // and not to row 3, which would be two rows back from row 5.
  EXPECT_EQ(current(), (Cell{2, 0}));
  EXPECT_EQ(report->scrollY, 40);
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_FIRST_ROW, 0), 0);
  EXPECT_EQ(report->scrollY, 0) << "the first cell scrolls to the top";
}

// Column a is the target of the move but is protected, so the search goes on backwards, past the
// start of the row, to column b of the row before.
TEST_F(CursorTest, HomeOnAProtectedFirstColumnMovesBackToThePriorRow) {
  const std::string protectedFirst =
      "gridform(processing=1 units=1)\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
      "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10 protect=\"1\")\n"
      "column(name=b id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20)\n"
      "data(1,1, 2,2, 3,3)\n";
  open(protectedFirst, 200);
  // Tab stop 1 is column b; the protected column a still counts as tab stop 0.
  place({2, 1});
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_FIRST_COLUMN, 0), 0);
  EXPECT_EQ(current(), (Cell{1, 1}));
  // From row 0 the same backward search finds no earlier row, so the request answers 1 and the
  // cell stays on b.
  place({0, 1});
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_FIRST_COLUMN, 0), 1);
  EXPECT_EQ(current(), (Cell{0, 1})) << "row 0 has no row before it";
}

// The current row is the first row of its line and the tab stop picks the copy. Rows 0 and 1 share
// a line, then 2 and 3, and row 4 stands alone. Going to row 4 means row 3 from 0, which is line
// start 2 with copy 1, hence {2, 1}. Moving between copies of one line leaves the current row as
// it is, so only the cell change is heard.
TEST_F(CursorTest, TwoUpRowsMoveByLinesAndTabVisitsEachCopy) {
  const MoveCase cases[] = {
      {"tab to the second copy", GF_NAV_NEXT_COLUMN, 0, {0, 0}, 0, {0, 1}, 0, {GFN_CELLCHANGING}},
      {"tab past the second copy wraps a line", GF_NAV_NEXT_COLUMN, 0, {0, 1}, 0, {2, 0}, 0, kRowMove},
      {"no second copy on the last line", GF_NAV_NEXT_COLUMN, 0, {4, 0}, 1, {4, 0}, 0, kNothing},
      {"next row steps a line", GF_NAV_NEXT_ROW, 0, {0, 1}, 0, {2, 1}, 0, kRowMove},
      {"go to row 4 is the second copy of line 2", GF_NAV_TO_ROW, 4, {0, 0}, 0, {2, 1}, 0, kRowMove},
  };
  expectMoves(kTwoUp, 200, cases);
}

// The window is high enough for all six rows, so no scrolling mixes with the refusal.
TEST_F(CursorTest, AHostRefusingTheRowChangeKeepsTheCell) {
  open(kSixRows, 200);
  place({1, 0});
  onNotification = [this](HWND, uint16_t code) -> LRESULT {
    // The handler answers only the question about the row. Were the move to go on after the
    // refusal, the later codes would show up in the list checked below.
    if (code != GFN_ROWFOCUSCHANGING) return 0;
    // Both arguments count rows from 1: the move from row 1 to row 2 is announced as 2 and 3.
    EXPECT_EQ(gfEventArgInt(report, 1), 2);
    EXPECT_EQ(gfEventArgInt(report, 2), 3);
    // The reply of 1 refuses the change; the return value of the handler stays 0.
    gfEventSetReply(report, 1);
    return 0;
  };
  EXPECT_EQ(SendMessage(window, GFM_SCROLLNEXTROW, 0, 0), 1) << "the first visible row from 1";
  EXPECT_EQ(current(), (Cell{1, 0}));
  EXPECT_EQ(codesHeard(), std::vector<uint16_t>{GFN_ROWFOCUSCHANGING});
  EXPECT_EQ(gfEventArgInt(report, 1), 0) << "arguments live only during the notification";
}

TEST_F(CursorTest, TheCellChangeNamesTheColumnAfterTheCellIsStored) {
  open(kSixRows, 200);
  place({0, 0});
  std::string name;
  // Starts as {0, 0}, the same as the cell placed above, so {3, 0} can only come from inside the
  // notification.
  Cell seen{};
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code == GFN_CELLCHANGING) {
      name = gfEventArgText(report, 2);
      // Reading the record here, and not after the call, is what proves that the new cell was
      // already stored when the host heard of it.
      seen = current();
      // The row is given from 1, so row 3 arrives as 4.
      EXPECT_EQ(gfEventArgInt(report, 1), 4);
    }
    return 0;
  };
  gfSetCurrentCell(report, 3, 0, 1);
  EXPECT_EQ(name, "a");
  EXPECT_EQ(seen, (Cell{3, 0}));
}

// Without the flag Tab from a cell in the middle wraps to the next row, as the first table shows.
// Row 2 has rows on both sides, so the 1 answered in each direction comes from the mode and not
// from the end of the rows.
TEST_F(CursorTest, InTallRowModeTabNeverLeavesTheRow) {
  open(kSixRows, 200);
  report->stateFlags |= STATE_VSCROLL_BY_ROWS;
  place({2, 0});
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_NEXT_COLUMN, 0), 1);
  EXPECT_EQ(current(), (Cell{2, 0}));
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_PRIOR_COLUMN, 0), 1);
  EXPECT_EQ(current(), (Cell{2, 0}));
  EXPECT_EQ(codesHeard(), kNothing);
}

// Row 9 does not exist among six rows, yet it is kept as the current row and the column becomes
// -1. Later moves must cope with that state.
TEST_F(CursorTest, ARowPastTheEndIsStoredWithoutAColumnAndLeftSafely) {
  open(kSixRows, 200);
  report->indicatorType = 1;
  gfSetCurrentCell(report, 9, 0, 0);
  EXPECT_EQ(current(), (Cell{9, -1}));
  // Paints while the current row is 9 and the row indicator is switched on, so that drawing meets
  // the row without a record as well.
  UpdateWindow(window);
  heard.clear();
  // Answers 0 although nothing moved: the cell was not stopped by an edge, its target row 8 is
  // simply not there.
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_PRIOR_ROW, 0), 0);
  EXPECT_EQ(current(), (Cell{9, -1})) << "row 8 does not exist either";
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_TO_ROW, 2), 0);
  // The column stays -1 even on a real row. With no column to land in, the host hears only that
  // the row changed, without the question before it or the cell change after it.
  EXPECT_EQ(current(), (Cell{1, -1}));
  EXPECT_EQ(codesHeard(), std::vector<uint16_t>{GFN_ROWFOCUSCHANGED});
}

// A tabsequence of 0 leaves column a out of the tab order, so there is no tab stop at all and the
// column stays -1.
TEST_F(CursorTest, WithoutEditableColumnsOnlyTheRowMoves) {
  const std::string noTabStops =
      "gridform(processing=1 units=1)\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\"))\n"
      "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=0)\n"
      "data(1, 2, 3)\n";
  open(noTabStops, 200);
  place({0, -1});
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_NEXT_ROW, 0), 0);
  EXPECT_EQ(current(), (Cell{1, -1}));
  // A move without a column gives the changed notification alone; kRowMove would be wrong here.
  EXPECT_EQ(codesHeard(), std::vector<uint16_t>{GFN_ROWFOCUSCHANGED});
}

}  // namespace

// Column b slides left behind the short text of the wide text object, to a
// few pixels past x 10; c stays at x 360, beyond the 200 pixels of the
// control.
const std::string kSlid =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=b dbname=\"t.b\") column=(type=long name=c dbname=\"t.c\"))\n"
    "text(band=detail name=wide x=\"0\" y=\"0\" width=\"300\" height=\"20\" text=\"w\")\n"
    "column(name=b id=1 x=\"310\" y=\"0\" width=\"40\" height=\"20\" tabsequence=10 slideleft=yes)\n"
    "column(name=c id=2 x=\"360\" y=\"0\" width=\"40\" height=\"20\" tabsequence=20)\n"
    "data(1,1, 2,2)\n";

// Shift+Tab scrolls to where the slid column stands for the row, not to its
// design x.
TEST_F(CursorTest, ShiftTabBringsASlidColumnIntoViewWhereItStands) {
  open(kSlid, 60);
  // Narrowed from 300 to 200, so that b and c cannot both be in view where they really stand.
  MoveWindow(window, 0, 0, 200, 60, TRUE);
  place({0, 1});
  // The view now covers x 200 to 400. That holds c at 360 and would also hold b at its design x,
  // so a move that went by the design x would leave scrollX at 200 and fail the last check.
  report->scrollX = 200;  // c in view
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_PRIOR_COLUMN, 0), 0);
  EXPECT_EQ(current(), (Cell{0, 0}));
  EXPECT_LT(report->scrollX, 50) << "scrolled back to the slid x; at its design x 310 b needed no scroll";
}

// With drawing off, the layout an insert asks for waits (and with it the
// scroll range of the autosized rows): the move lays out first, so that the
// new last row is reached and scrolled into view.
TEST_F(CursorTest, WithDrawingOffThePendingLayoutIsDoneBeforeTheMove) {
  std::string autosized = kSixRows;
  // 17 is the length of "detail(height=20)". If the text of kSixRows changes so that it is not
  // found, replace throws.
  autosized.replace(autosized.find("detail(height=20)"), 17, "detail(height=20 height.autosize=yes)");
  open(autosized);
  place({5, 0});
  SendMessage(window, WM_SETREDRAW, FALSE, 0);
  // The answer is the number of the new row from 1: six rows were there and the new one goes to
  // the end.
  ASSERT_EQ(SendMessage(window, GFM_INSERTROW, 0, 0), 7);
  // The test proves something only while the layout is still pending, so it stops here if the flag
  // is not set.
  ASSERT_NE(report->layout.flags & PAGEFLAG_PENDING, 0) << "the insert's layout waits for drawing";
  EXPECT_EQ(gfScrollRequest(report, GF_NAV_LAST_ROW, 0), 0);
  // Row 6 from 0 is the inserted row.
  EXPECT_EQ(current(), (Cell{6, 0}));
  EXPECT_GT(report->scrollY, 0) << "the new row brought into view";
  EXPECT_EQ(report->layout.flags & PAGEFLAG_PENDING, 0);
  // Together with the check before it, this shows that the move did the layout itself and did not
  // switch drawing back on to get it.
  EXPECT_NE(report->stateFlags & STATE_REDRAW_OFF, 0) << "drawing stays off";
}

// Five rows three across.
const std::string kThreeUp =
    "gridform(processing=0 units=1 rows_per_detail=3)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10 row_in_detail=1)\n"
    "column(name=a2 id=1 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20 row_in_detail=2)\n"
    "column(name=a3 id=1 x=\"120\" y=\"0\" width=\"50\" height=\"20\" tabsequence=30 row_in_detail=3)\n"
    "data(1, 2, 3, 4, 5)\n";

// A row inserted into a report of rows three across: the rows are laid out
// in lines again, and the edit goes to the new row's line, at the column
// after the current one.
TEST_F(CursorTest, AnInsertThreeAcrossLaysTheLinesOutAgainAndMovesTheEdit) {
  open(kThreeUp, 100);
  place({3, 1});
  // Inserts before row 2 and answers 2, the number of the new row. From 0 that is row 1, which
  // lies in the line starting at row 0.
  EXPECT_EQ(SendMessage(window, GFM_INSERTROW, 0, 2), 2);
  const TableRecord* table = report->table;
  ASSERT_EQ(table->primary.count, 6);
  std::vector<int32_t> tops;
  for (int32_t r = 0; r < table->primary.count; ++r) {
    // A row keeps a layout for each view, so its top is read through the view index of the table.
    tops.push_back(table->primary.rows[r]->status->views[table->viewIndex]->top);
  }
  // Six rows fill two lines of three, the second one band of 20 lower.
  EXPECT_EQ(tops, (std::vector<int32_t>{0, 0, 0, 20, 20, 20}));
  // The line start is 0 and the tab stop goes from 1 to 2.
  EXPECT_EQ(current(), (Cell{0, 2}));
}
