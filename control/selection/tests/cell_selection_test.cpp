// Cell-range selection on a live control: mouse drags (down, up, Ctrl,
// Shift, over nothing, the y origin of both corners), the `selected` text
// round trip with its refusals, merging, `selected.data`, the selection
// colours, and an object destroyed while selected.
#include "control/selection/cell_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "control/selection/sel_range.h"
#include "control/view/row_rects.h"
#include "control/window/tests/control_window_fixture.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/input/tests/held_key.h"
#include "platform/user/paint/paint.h"
#include "model/records/table_record.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/paint_context.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Builds small reports from source text, drives the selection functions directly with computed
// client points, and checks the outcome mostly through the printed selection. A test first shows a
// report, which sets the report pointer that the helpers for finding objects, measuring cells and
// dragging depend on. Expected texts count rows from 1, while the helpers and evalRow count from
// 0.
class CellSelectionTest : public ControlWindowTest {
 protected:
  // Ten rows of columns a, b, c, d (50 wide, 60 apart) and the compute
  // e = n * 10 beyond them, under a 20-pixel header.
  HWND tenRows() {
    // Row 2 contributes "a2", "b2", "c2", "d2", 2, so each text value names its own column and
    // row, and the compute object shows 20 there.
    std::string data = "data(";
    for (int row = 1; row <= 10; ++row) {
      const std::string n = std::to_string(row);
      data += (row > 1 ? ", " : "") + std::string("\"a") + n + "\", \"b" + n + "\", \"c" + n + "\", \"d" + n +
              "\", " + n;
    }
    std::string source =
        "gridform(units=1 selected.mouse=yes color=16777215)\n"
        "header(height=20)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20 color=\"16777215\")\n"
        "table(column=(type=char(5) name=a dbname=\"t.a\") column=(type=char(5) name=b dbname=\"t.b\")"
        " column=(type=char(5) name=c dbname=\"t.c\") column=(type=char(5) name=d dbname=\"t.d\")"
        " column=(type=long name=n dbname=\"t.n\"))\n";
    const char* names[] = {"a", "b", "c", "d"};
    // Column ids start at 1 and the x positions are 0, 60, 120 and 180, which leaves a gap of 10
    // pixels between neighbours.
    for (int i = 0; i < 4; ++i) {
      source += std::string("column(band=detail name=") + names[i] + " id=" + std::to_string(i + 1) + " x=\"" +
                std::to_string(60 * i) + "\" y=\"0\" width=\"50\" height=\"20\" color=\"0\" background.mode=\"1\")\n";
    }
    source += "compute(band=detail name=e x=\"240\" y=\"0\" width=\"40\" height=\"20\" expression=\"n * 10\")\n";
    return show(source + data + ")\n");
  }

  // Returns 0 when the source does not compile, which the tests assert against before they use the
  // report. UpdateWindow forces the first paint, so tests start from a window that has been drawn.
  HWND show(const std::string& source) {
    report_ = compiled(source);
    if (report_ == nullptr) return 0;
    HWND window = control(report_, WS_CHILD | WS_VISIBLE, 320, 260);
    UpdateWindow(window);
    return window;
  }

  // Searches the detail band only, with an exact, case-sensitive match, and returns null when no
  // object has the name.
  ObjectRecord* object(const char* name) const {
    for (ObjectRecord* o = report_->detail->firstObject; o != nullptr; o = o->next) {
      if (o->name != nullptr && std::string(o->name) == name) return o;
    }
    return nullptr;
  }

  // A client point `dy` pixels into the cell of `name` in `row` (from 0).
  POINT cell(const char* name, int32_t row, int dy = 10) {
    // The expectation names the cell that has no rectangle. The x returned is the middle of the
    // cell, so drags between cells start and end well inside them.
    RECT rect{};
    EXPECT_NE(gfRowObjectRect(report_, &rect, row, object(name), 0), 0) << name << row;
    return POINT{(rect.left + rect.right) / 2, rect.top + dy};
  }

  // Calls the three steps of a drag in their required order: the press creates the range, the move
  // sets its other corner and the release tidies it. Modifier keys matter only at the press.
  void dragCells(POINT from, POINT to) {
    gfSelMouseDown(report_, from);
    gfSelExtendRange(report_, to);
    gfSelMouseUp(report_);
  }

  // The text is a pool allocation owned by the caller, so it is copied before being freed.
  std::string selected() {
    char* text = selectedText(report_);
    std::string out = text;
    shPoolFree(report_->heap, text);
    return out;
  }

  ReportObject* report_ = nullptr;
};

TEST_F(CellSelectionTest, ADragSelectsTheCellsBetweenItsCornersInDragOrder) {
  ASSERT_NE(tenRows(), 0);
  // Rows 4 and 7 print as 5 and 8. The drag runs from the middle of a to the middle of c, x 25 to
  // 145, so it crosses b and stops short of d at 180.
  dragCells(cell("a", 4), cell("c", 7));
  EXPECT_EQ(selected(), "5/8/a/b/c");
  dragCells(cell("c", 7), cell("a", 4));
  EXPECT_EQ(selected(), "8/5/a/b/c") << "bottom-up: the larger row first, objects still by x";
}

TEST_F(CellSelectionTest, AGridReportTakesTheGridColumnsTheDragCrosses) {
  report_ = threeRows(" selected.mouse=yes");
  ASSERT_NE(report_, nullptr);
  HWND window = control(report_);
  UpdateWindow(window);
  // Without grid columns the drag would go through the object walk, and this test would not cover
  // the grid branch.
  ASSERT_NE(report_->gridColumns, nullptr);
  // Dragged up and to the left: the rows keep that order as 2/1, while the objects are still
  // listed from left to right.
  dragCells(cell("name", 1), cell("id", 0));
  EXPECT_EQ(selected(), "2/1/id/name");
  dragCells(cell("name", 2), cell("name", 2));
  EXPECT_EQ(selected(), "3/3/name");
}

TEST_F(CellSelectionTest, CtrlAddsARangeAndShiftExtendsTheLastOne) {
  ASSERT_NE(tenRows(), 0);
  dragCells(cell("a", 1), cell("a", 1));
  {
    // The key counts as held while this object lives, so the inner block limits Ctrl to one drag.
    HeldKey control(VK_CONTROL);
    dragCells(cell("c", 3), cell("c", 3));
  }
  EXPECT_EQ(selected(), "2/2/a;4/4/c");
  {
    HeldKey shift(VK_SHIFT);
    // With Shift down the press alone extends the range anchored at c in row 3 to d in row 5,
    // giving 4/6/c/d. No separate move is needed.
    gfSelMouseDown(report_, cell("d", 5));
    gfSelMouseUp(report_);
  }
  // The first range is untouched: only the last one is extended, and their row spans differ, so
  // the release does not merge them.
  EXPECT_EQ(selected(), "2/2/a;4/6/c/d");
  dragCells(cell("b", 0), cell("b", 0));
  EXPECT_EQ(selected(), "1/1/b") << "a plain press starts over";
}

TEST_F(CellSelectionTest, RangesOverTheSameRowsMergeAtTheRelease) {
  ASSERT_NE(tenRows(), 0);
  dragCells(cell("c", 1), cell("c", 2));
  {
    HeldKey control(VK_CONTROL);
    // The second drag goes upward, from row 2 to row 1, yet covers the same rows as the first. The
    // merged range keeps the first drag's direction, hence 2/3, and sorting puts a and b before c.
    dragCells(cell("b", 2), cell("a", 1));
  }
  EXPECT_EQ(selected(), "2/3/a/b/c");
  EXPECT_EQ(shListCount(report_->selectedRanges), 1u);
}

TEST_F(CellSelectionTest, ARangeOverNoObjectClearsTheSelection) {
  ASSERT_NE(tenRows(), 0);
  dragCells(cell("a", 1), cell("b", 1));
  ASSERT_EQ(selected(), "2/2/a/b");
  const POINT beyond = cell("d", 1);  // e ends 75 pixels right of d's middle
  // The middle of d is at x 205, so the drag runs from 285 to 295 and meets nothing, as e ends at
  // 280.
  dragCells(POINT{beyond.x + 80, beyond.y}, POINT{beyond.x + 90, beyond.y});
  EXPECT_EQ(report_->selectedRanges, nullptr);
  EXPECT_EQ(selected(), "");
}

TEST_F(CellSelectionTest, BothCornersMeasureYFromTheDetailStrip) {
  // Under a 40-pixel header, a drag inside the top half of a 40-pixel row
  // must not reach the object in its bottom half.
  ASSERT_NE(show("gridform(units=1 selected.mouse=yes)\n"
                 "header(height=40)\nsummary(height=0)\nfooter(height=0)\ndetail(height=40)\n"
                 "table(column=(type=long name=up dbname=\"t.up\") column=(type=long name=low dbname=\"t.low\"))\n"
                 "column(band=detail name=up id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n"
                 "column(band=detail name=low id=2 x=\"60\" y=\"20\" width=\"50\" height=\"20\")\n"
                 "data(1, 2, 3, 4)\n"),
            0);
  // The press is 5 pixels into the row and the first drag ends at 10, above low, which starts at
  // 20. The x range, 25 to 95, does reach low, so only y keeps it out. If one corner missed the
  // 40-pixel header offset, the rectangle would reach y 50 and take low in.
  const POINT top = cell("up", 0, 5);
  dragCells(top, POINT{top.x + 70, top.y + 5});
  EXPECT_EQ(selected(), "1/1/up");
  // Now the drag ends at y 25, inside low, so both objects are selected.
  dragCells(top, POINT{top.x + 70, top.y + 20});
  EXPECT_EQ(selected(), "1/1/up/low");
}

TEST_F(CellSelectionTest, TheSelectedTextRoundTripsAndBadTextsAreRefused) {
  HWND window = tenRows();
  ASSERT_NE(window, 0);
  struct Taken {
    const char* text;
    const char* selected;
  };
  // Each pair gives the text set and the text printed after tidying. In "1/2/b;2/1/a" both ranges
  // cover the same rows, so a joins the first range, which keeps its 1/2 order.
  const Taken taken[] = {
      {"5/8/a/b", "5/8/a/b"},
      {"  8/5/C/a", "8/5/a/c"},                 // blanks first, names in any case, ordered by x
      {"1/2/b;3/3/a/d", "1/2/b;3/3/a/d"},
      {"1/2/b;2/1/a", "1/2/a/b"},               // the same rows, merged
      {"4/4/a/a/b", "4/4/a/b"},                 // an object once
      {"1/1/e;", "1/1/e"},                      // a final separator
      {"2/2/d/", "2/2/d"},
      {"10/10/a;7", "10/10/a"},                 // the end of the text after a ";" ends the parse
      {"000000000003/3/b", "3/3/b"},            // twelve digits
      {"1/2/#1/b", "1/2/a/b"},                  // a column by its number
  };
  for (const Taken& c : taken) {
    EXPECT_EQ(gfSelSetRanges(report_, c.text), 1) << c.text;
    EXPECT_EQ(selected(), c.selected) << c.text;
    // Printed text is already merged, sorted and free of repeats, so setting it again must give
    // the same text back.
    EXPECT_EQ(gfSelSetRanges(report_, c.selected), 1);
    EXPECT_EQ(selected(), c.selected) << "printed text read back";
  }
  // Leaves a known selection in place, so that a refused text which changed anything would show.
  ASSERT_EQ(gfSelSetRanges(report_, "2/3/b"), 1);
  // The cases fail at different points of the parse: row numbers, separators, names and column
  // numbers. "1/2" fails because the second row also needs a "/" after it, and "1/2/#1x" style
  // input because a name must end at a separator or the end of the text.
  const char* refused[] = {
      "0000000000003/3/b",  // thirteen digits
      "1/2/zz",             // no such object
      "1/11/a",             // beyond the ten rows
      "0/1/a",
      "1/2/a;b",            // ";" then a letter
      "1/2/a/1",            // "/" then a digit
      "1/2/3",              // no name
      "1/2",
      "1/a",
      "x/2/a",
      "1/2/a b",
      "1/2/#9",             // no column 9
      "1/2/#",
      "1/2/#0",
      "1/2/a/#1x",
      "1/2/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",  // 42 characters
  };
  // The parser fills a list of its own, and the report's list is replaced only after a full parse,
  // which is what keeps 2/3/b here.
  for (const char* text : refused) {
    EXPECT_EQ(gfSelSetRanges(report_, text), 0) << text;
    EXPECT_EQ(selected(), "2/3/b") << text << " keeps the old selection";
  }
  EXPECT_EQ(gfSelSetRanges(report_, ""), 1);
  EXPECT_EQ(report_->selectedRanges, nullptr);

  // Through Modify and Describe.
  char* error = gfModify(window, "gridform.selected='3/4/c/a'");
  EXPECT_EQ(error, nullptr);
  gfModFreeResult(window, error);
  EXPECT_EQ(describe(window, "gridform.selected"), "3/4/a/c");
  error = gfModify(window, "gridform.selected='3/4/zz'");
  // A refused text comes back from Modify as an error result, and the earlier selection is still
  // described below.
  EXPECT_NE(error, nullptr);
  gfModFreeResult(window, error);
  EXPECT_EQ(describe(window, "gridform.selected"), "3/4/a/c");
  error = gfModify(window, "gridform.selected=''");
  gfModFreeResult(window, error);
  // The two properties are separated by a line break, so an empty selection leaves nothing after
  // it.
  EXPECT_EQ(describe(window, "gridform.name gridform.selected"), "gridform\n");
}

// An unnamed column is written "#n" and read back from that text.
TEST_F(CellSelectionTest, AnUnnamedColumnSelectionReadsBack) {
  HWND window = show(
      "gridform(units=1 selected.mouse=yes color=16777215)\n"
      "header(height=20)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=char(5) name=a dbname=\"t.a\") column=(type=char(5) dbname=\"t.b\"))\n"
      "column(band=detail name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n"
      "column(band=detail id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\")\n"
      "data(\"a1\", \"b1\", \"a2\", \"b2\")\n");
  ASSERT_NE(window, 0);
  ASSERT_EQ(report_->table->columns[2].object->name, nullptr) << "the fixture needs an unnamed column";
  // The column is given by number first, but prints after a because its x is 60 and that of a is
  // 0.
  ASSERT_EQ(gfSelSetRanges(report_, "1/2/#2/a"), 1);
  EXPECT_EQ(selected(), "1/2/a/#2");
  // The temporary string lives until the end of the full expression, so its character pointer
  // stays valid during the call.
  ASSERT_EQ(gfSelSetRanges(report_, selected().c_str()), 1);
  EXPECT_EQ(selected(), "1/2/a/#2");
  EXPECT_EQ(describe(window, "gridform.selected.data"), "a1\tb1\r\na2\tb2");
}

TEST_F(CellSelectionTest, SelectedDataGivesALinePerRowOfEachRange) {
  HWND window = tenRows();
  ASSERT_NE(window, 0);
  EXPECT_EQ(describe(window, "gridform.selected.data"), "");
  // The range is given from row 3 up to row 2, but the data lines run from the lower row to the
  // higher, so a2 comes first.
  ASSERT_EQ(gfSelSetRanges(report_, "3/2/a/b/e"), 1);
  EXPECT_EQ(describe(window, "gridform.selected.data"), "a2\tb2\t20\r\na3\tb3\t30");
  // The second range adds one line with its single field; ranges are joined by the same line break
  // as rows.
  ASSERT_EQ(gfSelSetRanges(report_, "3/2/a/b/e;9/9/d"), 1);
  EXPECT_EQ(describe(window, "gridform.selected.data"), "a2\tb2\t20\r\na3\tb3\t30\r\nd9");
}

TEST_F(CellSelectionTest, SelectedCellsArePaintedWhiteOnBlack) {
  HWND window = tenRows();
  ASSERT_NE(window, 0);
  HDC memory = CreateCompatibleDC(0);
  PaintContext pc = gfPaintNewContext(memory);
  ASSERT_EQ(gfSelSetRanges(report_, "2/3/b"), 1);
  // Row 3 counted from 0 is the fourth row, outside the selected rows 1 and 2, so the fresh
  // context must keep its text colour of -1.
  report_->evalRow = 3;
  gfSelCellColors(report_, &pc, object("b"));
  EXPECT_EQ(pc.textColor, -1) << "row 4 is not selected";
  // Row 1 is inside the range, so the next two calls differ only in the object: a is refused and b
  // is coloured.
  report_->evalRow = 1;
  gfSelCellColors(report_, &pc, object("a"));
  EXPECT_EQ(pc.textColor, -1) << "column a is not selected";
  gfSelCellColors(report_, &pc, object("b"));
  EXPECT_EQ(pc.textColor, 0xFFFFFF);
  EXPECT_EQ(pc.bkColor, 0);
  EXPECT_EQ(pc.bkMode, 0);
  EXPECT_EQ(GetBkMode(memory), OPAQUE);
  EXPECT_EQ(GetBkColor(memory), RGB(0, 0, 0));
  DeleteDC(memory);

  // Painted: the selected cell has black behind its text, its neighbour not.
  UpdateWindow(window);
  // Counts the pure black pixels of a cell in row 1, the second row. In an unselected cell only
  // the black text contributes, while a selected cell is black behind white text.
  auto blackPixels = [&](const char* name) {
    RECT rect{};
    gfRowObjectRect(report_, &rect, 1, object(name), 0);
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) count += GetPixel(dc, x, y) == RGB(0, 0, 0) ? 1 : 0;
    }
    ReleaseDC(window, dc);
    return count;
  };
  // Compares against the neighbour's text instead of a fixed count, since glyph coverage depends
  // on the font. If a had 40 black pixels, b would need more than 140 of its 1000.
  EXPECT_GT(blackPixels("b"), 3 * blackPixels("a") + 20);
}

TEST_F(CellSelectionTest, ADestroyedObjectLeavesTheSelection) {
  HWND window = tenRows();
  ASSERT_NE(window, 0);
  // Object a is shared by both ranges and is the only one in the second. Destroying it must
  // shorten the first range to b and remove the second.
  ASSERT_EQ(gfSelSetRanges(report_, "1/1/a/b;2/2/a"), 1);
  char* error = gfModify(window, "destroy a");
  EXPECT_EQ(error, nullptr);
  gfModFreeResult(window, error);
  EXPECT_EQ(selected(), "1/1/b");
  error = gfModify(window, "destroy b");
  gfModFreeResult(window, error);
  // With b gone the last range is empty, so the list itself must be released and its pointer
  // nulled.
  EXPECT_EQ(report_->selectedRanges, nullptr);
}

}  // namespace
