// Tests of the grid column table over grid reports compiled from source in
// pixel units: the order by x with hidden columns last and ties in band
// order, the position texts written back, a width expression kept after its
// TAB, zero widths, spanning headings of two header levels, page strips
// while printing, the definition's modified mark, and the tab order with
// the control's tab walk and current cell.
#include "render/grid/grid_column_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/helpers/tab_order.h"
#include "control/view/tab_order.h"
#include "data/row_buffers.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/tests/report_fixture.h"
#include "runtime/containers/list.h"

namespace {

// Compiles small grids from source text and checks what the layout leaves in the column table, the
// attribute texts and the tab walk. Compiling already builds and lays out the table, so many tests
// only read the result; others change the report's state and call a layout, shift, sort or rebuild
// function again. GridColumns supplies the source builders' common frame and the readers, and
// MovedColumns adds a data row, a tab walk and a moved column. In pixel units the expected places
// follow one sum: the first column starts at 2, and each later one 2 past the right edge of the
// column before it.
const char* const kTable =
    "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\") "
    "column=(type=char(10) name=c dbname=\"t.c\") retrieve=\"select a, b, c from t\")\r\n";

// The width is a string, not a number, so that a test can pass a default with an expression, such
// as "80~t60". Attributes like visible or tabsequence go in through extra.
std::string column(const std::string& name, int id, int x, const std::string& width, const std::string& extra = "") {
  return "column(name=" + name + " band=detail id=" + std::to_string(id) + " x=\"" + std::to_string(x) +
         "\" y=\"0\" width=\"" + width + "\" height=\"20\" " + extra + ")\r\n";
}

std::string heading(const std::string& name, const std::string& band, int x, int width) {
  return "text(name=" + name + " band=" + band + " x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
         std::to_string(width) + "\" height=\"20\" text=\"" + name + "\")\r\n";
}

class GridColumns : public ReportTest {
 protected:
  // Objects are compiled against the three columns of kTable, so ids run from 1 to 3. A test with
  // more header levels passes its own bands.
  ReportObject* grid(const std::string& objects, const std::string& bands = "header(height=20)\r\n") {
    return compiled("gridform(units=1 processing=1)\r\n" + bands + "detail(height=20)\r\n" + kTable + objects);
  }
  static const char* xText(ReportObject* r, const char* name) {
    return gfLayoutGeometryAttrs(object(r, name)).x->text;
  }
  static const char* widthText(ReportObject* r, const char* name) {
    return gfLayoutGeometryAttrs(object(r, name)).width->text;
  }
  // Runs to totalCount, not shownCount, so that hidden columns at the end of the table are listed
  // too.
  static std::vector<std::string> order(ReportObject* r) {
    std::vector<std::string> names;
    for (int16_t i = 0; i < r->gridColumns->totalCount; ++i) names.emplace_back(r->gridColumns->columns[i].column->name);
    return names;
  }
  // The index is the column's place in the sorted table, not its id, and members are compared by
  // address.
  static bool isMember(ReportObject* r, int16_t index, ObjectRecord* o) {
    ShList* members = r->gridColumns->columns[index].members;
    for (void* m = shListFirst(members); m != nullptr; m = shListNext(members)) {
      if (m == o) return true;
    }
    return false;
  }
};

TEST_F(GridColumns, ColumnsSortByXAndTheirPositionsAreWrittenBack) {
  ReportObject* r = grid(column("a", 1, 300, "50") + column("b", 2, 10, "50") + column("c", 3, 150, "50") +
                         heading("ha", "header", 300, 50) + heading("hb", "header", 10, 50) +
                         heading("hc", "header", 150, 50));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(order(r), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(r->gridColumns->shownCount, 3);
  // Source x values only decide the order. The places are then packed: b at 2, c at 2 + 50 + 2 =
  // 54, a at 54 + 50 + 2 = 106, and each heading moves with its column.
  for (auto [name, x] : {std::pair{"b", "2"}, {"hb", "2"}, {"c", "54"}, {"hc", "54"}, {"a", "106"}, {"ha", "106"}}) {
    EXPECT_STREQ(xText(r, name), x) << name;
  }
  EXPECT_STREQ(widthText(r, "ha"), "50");
  EXPECT_TRUE(isMember(r, 2, object(r, "ha")));
  // The right edge of the last column, 106 + 50, with no gap after it.
  EXPECT_EQ(r->reportWidth, 156);
}

// In report units a width does not survive the way to pixels and back: the
// headings take their column's width exactly, and a second layout, which
// moves nothing, changes no text.
TEST_F(GridColumns, HeadingsTakeTheColumnWidthInUnitsAndAStillLayoutKeepsTheTexts) {
  ReportObject* r = compiled("gridform(units=0 processing=1)\r\nheader(height=80)\r\ndetail(height=80)\r\n" +
                             std::string(kTable) + column("a", 1, 10, "300") + column("b", 2, 400, "600") +
                             column("c", 3, 1100, "400") + heading("ha", "header", 10, 300) +
                             heading("hb", "header", 400, 600) + heading("hc", "header", 1100, 402));
  ASSERT_NE(r, nullptr);
  // The heading hc was given 402 in the source and must end with the 400 of its column c.
  for (auto [name, width] : {std::pair{"ha", "300"}, {"hb", "600"}, {"hc", "400"}}) {
    EXPECT_STREQ(widthText(r, name), width) << name;
    // Dropping the leading h turns a heading's name into that of its column.
    EXPECT_STREQ(widthText(r, name), widthText(r, std::string(name).substr(1).c_str())) << name;
  }
  std::vector<std::string> texts;
  for (const char* name : {"a", "b", "c", "ha", "hb", "hc"}) {
    texts.emplace_back(xText(r, name));
    texts.emplace_back(widthText(r, name));
  }
  // The texts were saved after the compile's own layout, so any drift from converting units to
  // pixels and back would show here.
  gfGridLayoutColumns(r, 2);
  std::vector<std::string> again;
  for (const char* name : {"a", "b", "c", "ha", "hb", "hc"}) {
    again.emplace_back(xText(r, name));
    again.emplace_back(widthText(r, name));
  }
  EXPECT_EQ(again, texts);
}

TEST_F(GridColumns, EqualXKeepsTheBandOrder) {
  std::string objects;
  const char* names[] = {"a", "b", "c"};
  // All three share x 40, so only the tie rule can decide their order.
  for (int i = 0; i < 3; ++i) objects += column(names[i], i + 1, 40, "30");
  ReportObject* r = grid(objects);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(order(r), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GridColumns, AStaticallyHiddenColumnGoesLastAndTakesNoRoom) {
  ReportObject* r = grid(column("a", 1, 10, "50", "visible=\"0\"") + column("b", 2, 100, "50") +
                         column("c", 3, 200, "50", "visible=\"1~tgetrow() - 1\"") + heading("ha", "header", 10, 50));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(order(r), (std::vector<std::string>{"b", "c", "a"}));
  // Only a, hidden by a constant, is left out. The expression on c gives 0 for row 1, yet c still
  // counts as shown and gets its room: 2 + 50 + 2 = 54.
  EXPECT_EQ(r->gridColumns->shownCount, 2);
  EXPECT_STREQ(xText(r, "c"), "54");
  EXPECT_EQ(object(r, "ha")->visible, object(r, "a")->visible);  // the heading hides with its column
  EXPECT_NE(object(r, "c")->visible, nullptr);                     // a row-dependent one stays its own
}

TEST_F(GridColumns, AWidthExpressionSurvivesTheLayout) {
  ReportObject* r = grid(column("a", 1, 10, "80~t60") + heading("ha", "header", 10, 80));
  ASSERT_NE(r, nullptr);
  // ~t in the source is the TAB. The default 80 gives way to the evaluated 60 while the expression
  // after the TAB stays; the heading has no expression and gets the plain number.
  EXPECT_STREQ(widthText(r, "a"), "60\t60");
  EXPECT_STREQ(widthText(r, "ha"), "60");
}

TEST_F(GridColumns, AZeroWidthColumnTakesNoRoomAndKeepsItsHeading) {
  ReportObject* r = grid(column("a", 1, 10, "50") + column("z", 2, 60, "0") + column("c", 3, 100, "50") +
                         heading("hz", "header", 60, 0));
  ASSERT_NE(r, nullptr);
  // A zero width adds no gap either: z starts at 2 + 50 + 2 = 54, and c starts at the same place.
  EXPECT_STREQ(xText(r, "z"), "54");
  EXPECT_STREQ(xText(r, "c"), "54");
  EXPECT_TRUE(isMember(r, 1, object(r, "hz")));
}

TEST_F(GridColumns, ASpanningHeadingJoinsTheFirstColumnItOverlapsAndKeepsItsWidth) {
  ReportObject* r = grid(column("a", 1, 10, "50") + column("b", 2, 60, "50") + column("c", 3, 110, "50") +
                             heading("span", "header", 10, 150) + heading("hb", "header[2]", 65, 40),
                         "header(height=20)\r\nheader[2](height=20)\r\n");
  ASSERT_NE(r, nullptr);
  // The heading covers 10 to 160 and so overlaps all three columns, but belongs to the first. In
  // the second header level hb starts at 65, inside b, which covers 60 to 110.
  EXPECT_TRUE(isMember(r, 0, object(r, "span")));
  EXPECT_TRUE(isMember(r, 1, object(r, "hb")));
  // It does not take the 50 of its column a, though its x follows that column to 2.
  EXPECT_STREQ(widthText(r, "span"), "150");
  EXPECT_STREQ(xText(r, "span"), "2");
}

TEST_F(GridColumns, PrintingBreaksColumnsOntoStrips) {
  ReportObject* r = grid(column("a", 1, 10, "250") + column("b", 2, 300, "250") + column("c", 3, 600, "250"));
  ASSERT_NE(r, nullptr);
  // The compile laid the grid out without strips, so the printing state and sizes are set first
  // and the layout is run again.
  r->stateFlags |= STATE_PRINTING;
  r->clientWidth = 610;
  r->marginLeftPx = 10;
  r->marginRightPx = 20;  // strips of 600
  gfGridLayoutColumns(r, 2);
  EXPECT_STREQ(xText(r, "a"), "2");
  EXPECT_STREQ(xText(r, "b"), "254");
  // c would cover 506 to 756 and cross the strip's end at 600, so it moves whole to the next
  // strip; b ends at 504 and still fits.
  EXPECT_STREQ(xText(r, "c"), "632");  // 600 + 10 + 20 + 2

  r->clientWidth = 10;  // no room at all: nothing is laid out
  gfGridLayoutColumns(r, 2);
  EXPECT_STREQ(xText(r, "c"), "632");
  // Preview with a page width of 0 has no room either. The 632 checked again is what the first
  // printing layout left.
  r->stateFlags = (r->stateFlags & ~STATE_PRINTING) | STATE_PRINT_PREVIEW;
  r->pageWidthPx = 0;
  gfGridLayoutColumns(r, 2);
  EXPECT_STREQ(xText(r, "c"), "632");
}

TEST_F(GridColumns, BuildingLeavesTheModifiedMark) {
  ReportObject* r = grid(column("a", 1, 10, "50"));
  ASSERT_NE(r, nullptr);
  // Both states are tried, since a rebuild might set the mark or clear it.
  for (uint32_t mark : {STATE_SYNTAX_MODIFIED, 0u}) {
    r->stateFlags = (r->stateFlags & ~STATE_SYNTAX_MODIFIED) | mark;
    gfGridRebuildColumnTable(r);
    ASSERT_NE(r->gridColumns, nullptr);
    EXPECT_EQ(r->stateFlags & STATE_SYNTAX_MODIFIED, mark);
  }
}

TEST_F(GridColumns, TabSequencesFollowTheGridOrder) {
  ReportObject* r = grid(column("a", 1, 300, "50", "tabsequence=5") + column("b", 2, 10, "50", "tabsequence=7") +
                         column("c", 3, 150, "50", "tabsequence=3"));
  ASSERT_NE(r, nullptr);
  auto tab = [&](const char* name) { return reinterpret_cast<ColumnObject*>(object(r, name))->tabSequence; };
  // The sequences 5, 7 and 3 from the source are replaced by steps of 10 along the grid order b,
  // c, a.
  EXPECT_EQ(tab("b"), 10);
  EXPECT_EQ(tab("c"), 20);
  EXPECT_EQ(tab("a"), 30);

  // One right-to-left column stops the renumbering for the whole grid; otherwise a, second by x,
  // would get 20.
  ReportObject* rtl = grid(column("a", 1, 300, "50", "tabsequence=5 righttoleft=1") +
                           column("b", 2, 10, "50", "tabsequence=7"));
  ASSERT_NE(rtl, nullptr);
  EXPECT_EQ(reinterpret_cast<ColumnObject*>(object(rtl, "a"))->tabSequence, 5);
}

TEST_F(GridColumns, ShiftingMovesEveryMember) {
  ReportObject* r = grid(column("a", 1, 10, "50") + column("b", 2, 100, "50") + heading("hb", "header", 100, 50));
  ASSERT_NE(r, nullptr);
  // The last index is exclusive: only column 1 moves by 10, from 54 to 64, and its heading with
  // it.
  gfGridShiftColumns(r, 10, 1, 2);
  EXPECT_STREQ(xText(r, "a"), "2");
  EXPECT_STREQ(xText(r, "b"), "64");
  EXPECT_STREQ(xText(r, "hb"), "64");
}

// Five columns a d b e c left to right: tab stops a, b and c, d taken out of
// the tab order after the walk was built (sequence 0), e never in it. The
// control's tab walk is built and sorted as the control does, with one row
// and the current cell on a. Then a is moved to the right end.
class MovedColumns : public GridColumns {
 protected:
  ReportObject* movedGrid(const std::string& aExtra) {
    ReportObject* r = compiled(
        "gridform(units=1 processing=1)\r\nheader(height=20)\r\ndetail(height=20)\r\n"
        "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\") "
        "column=(type=char(10) name=c dbname=\"t.c\") column=(type=char(10) name=d dbname=\"t.d\") "
        "column=(type=char(10) name=e dbname=\"t.e\") retrieve=\"select a, b, c, d, e from t\")\r\n" +
        column("a", 1, 10, "40", "tabsequence=1 " + aExtra) + column("d", 4, 60, "40", "tabsequence=2") +
        column("b", 2, 110, "40", "tabsequence=3") + column("e", 5, 160, "40", "tabsequence=32766") +
        column("c", 3, 210, "40", "tabsequence=4"));
    // A helper that returns a value cannot use ASSERT, so null goes back for the test to check.
    if (r == nullptr) return nullptr;
    r->controlFlags |= CTLFLAG_HEADLESS;
    TableRecord* table = r->table;
    tblGrowRowArray(r, &table->primary, 0);
    tblNewRowRecord(r, table->primary.rows, 0);
    table->primary.count = 1;
    gfCtlBuildTabOrder(r);
    gfRowSortTabOrder(r);
    // Has to follow the building and sorting of the walk: d then still has its entry there
    // although its sequence says it is no stop.
    tab(r, "d") = 0;
    table->currentRow = 0;
    table->currentColumn = 0;
    // Moves only index 0, which is a, from 2 to 402 and so past c at 170. The sort that follows
    // reads these new places.
    gfGridShiftColumns(r, 400, 0, 1);
    gfGridSortColumnTable(r);
    return r;
  }
  // Returns a reference, so that the fixture can also set a sequence through it.
  static int16_t& tab(ReportObject* r, const char* name) {
    return reinterpret_cast<ColumnObject*>(object(r, name))->tabSequence;
  }
  static std::vector<std::string> walk(ReportObject* r) {
    std::vector<std::string> names;
    for (int16_t i = 0; i < r->table->displayColumnCount; ++i) names.emplace_back(r->table->displayColumns[i]->name);
    return names;
  }
};

TEST_F(MovedColumns, TheTabWalkAndTheCurrentCellFollowTheGridOrder) {
  ReportObject* r = movedGrid("");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(order(r), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
  for (auto [name, sequence] : {std::pair{"b", 10}, {"c", 20}, {"a", 30}, {"d", 0}, {"e", GF_NO_TAB_STOP}}) {
    EXPECT_EQ(tab(r, name), sequence) << name;
  }
  // In grid order d, b, e, c, a the stops b, c and a take places 0 to 2. A second pass puts d,
  // with sequence 0, behind them, and e is never placed and ends last.
  EXPECT_EQ(walk(r), (std::vector<std::string>{"b", "c", "a", "d", "e"}));
  EXPECT_EQ(r->table->displayColumns[5], nullptr) << "the walks end at the entry behind the last";
  // Counts the stops b, c and a, not d, which only follows them in the walk.
  EXPECT_EQ(r->table->currentCellColumnCount, 3);
  EXPECT_EQ(r->table->currentRow, 0);
  // The current cell stays on the object a, whose index in the walk went from 0 to 2.
  EXPECT_EQ(r->table->currentColumn, 2);
}

TEST_F(MovedColumns, ARightToLeftColumnKeepsTheTabOrder) {
  ReportObject* r = movedGrid("righttoleft=1");
  ASSERT_NE(r, nullptr);
  // The columns themselves are still sorted; only the tab order is left alone.
  ASSERT_EQ(order(r), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
  const std::vector<std::string> before{"a", "d", "b", "c", "e"};
  EXPECT_EQ(walk(r), before);
  for (auto [name, sequence] : {std::pair{"a", 1}, {"d", 0}, {"b", 3}, {"e", GF_NO_TAB_STOP}, {"c", 4}}) {
    EXPECT_EQ(tab(r, name), sequence) << name;
  }
  // Still the count from when the walk was built, with d among the stops, because the renumbering
  // returns before it sets a new one.
  EXPECT_EQ(r->table->currentCellColumnCount, 4);
  EXPECT_EQ(r->table->currentColumn, 0);
}

}  // namespace
