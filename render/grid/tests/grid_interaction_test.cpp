// Tests of working on grid columns with the mouse: the heading hit zones,
// a resize that widens the column, moves the later ones, grows the report
// and its spanning headings, a move that reorders the table, the selection
// texts of a plain, Shift and Ctrl press, and whole-column scrolling.
#include "render/grid/grid_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/selection/cell_selection.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "platform/user/input/tests/held_key.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/painters/tests/painter_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string cell(const std::string& name, int id, int x, int width) {
  return "column(name=" + name + " band=detail id=" + std::to_string(id) + " x=\"" + std::to_string(x) +
         "\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"20\")\r\n";
}

std::string heading(const std::string& name, const std::string& band, int x, int width) {
  return "text(name=" + name + " band=" + band + " x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
         std::to_string(width) + "\" height=\"20\" text=\"" + name + "\")\r\n";
}

class GridInteraction : public PainterTest {
 protected:
  // Columns c0 .. c{count-1} of `width` pixels over `rows` rows.
  ReportObject* grid(int count, int width, int rows, const std::string& headers = "header(height=20)\r\n",
                     const std::string& extra = "") {
    std::string columns;
    std::string objects;
    std::string data = "data(";
    for (int i = 0; i < count; ++i) {
      const std::string name = "c" + std::to_string(i);
      columns += "column=(type=char(5) name=" + name + " dbname=\"t." + name + "\") ";
      objects += cell(name, i + 1, 10 + 120 * i, width);
    }
    for (int row = 0; row < rows * count; ++row) data += std::string(row == 0 ? "" : ", ") + "\"v\"";
    ReportObject* r = report(headers + "detail(height=20)\r\ntable(" + columns + "retrieve=\"select * from t\")\r\n" +
                                 data + ")\r\n" + objects + extra,
                             "gridform(units=1 processing=1 grid.lines=0)");
    if (r != nullptr) {
      r->modeFlags |= MODE_GRID_COLUMNMOVE;
      r->clientWidth = 400;
      r->clientHeight = 300;
    }
    return r;
  }

  static std::vector<std::string> order(ReportObject* r) {
    std::vector<std::string> names;
    for (int16_t i = 0; i < r->gridColumns->totalCount; ++i) names.emplace_back(r->gridColumns->columns[i].column->name);
    return names;
  }

  static int32_t width(ReportObject* r, const char* name) {
    return gfEvalInteger(r, gfLayoutGeometryAttrs(object(r, name)).width);
  }
  static int32_t x(ReportObject* r, const char* name) {
    return gfEvalInteger(r, gfLayoutGeometryAttrs(object(r, name)).x);
  }

  // A press inside heading `column` followed at once by its release.
  static std::string pressInside(ReportObject* r, int16_t column) {
    GridColumnTable* table = r->gridColumns;
    table->dragColumn = table->dropIndex = column;
    table->moveArmed = 1;
    table->feedbackX = -1;
    gfGridSelectColumns(r, 10, 0);
    char* text = selectedText(r);
    std::string selection = text;
    shPoolFree(r->heap, text);
    return selection;
  }
};

TEST_F(GridInteraction, TheBorderZoneResizesAndTheInsideArmsAMove) {
  ReportObject* r = grid(2, 100, 2);
  ASSERT_NE(r, nullptr);
  GridColumnTable* table = r->gridColumns;
  ASSERT_EQ(x(r, "c1"), 104);
  EXPECT_NE(gfGridHeaderHitTest(r, POINT{100, 10}), 0u) << "on the border of column 0";
  EXPECT_EQ(table->dragColumn, 0);
  EXPECT_EQ(table->moveArmed, 0);
  EXPECT_EQ(gfGridHeaderHitTest(r, POINT{50, 10}), 0u);
  EXPECT_EQ(table->dragColumn, 0);
  EXPECT_EQ(table->moveArmed, 1) << "inside column 0";
  EXPECT_EQ(gfGridHeaderHitTest(r, POINT{50, 60}), 0u);
  EXPECT_EQ(table->dragColumn, -1) << "below the heading";

  r->modeFlags &= ~MODE_GRID_COLUMNMOVE;
  gfGridHeaderHitTest(r, POINT{50, 10});
  EXPECT_EQ(table->dragColumn, -1) << "columns that may not move are not armed";
  EXPECT_NE(gfGridHeaderHitTest(r, POINT{100, 10}), 0u) << "but still resize";

  r->gridLines = 1;
  table->dragColumn = -1;
  EXPECT_EQ(gfGridHeaderHitTest(r, POINT{100, 10}), 0u) << "no lines, no resizing";
  EXPECT_EQ(table->dragColumn, -1);
}

TEST_F(GridInteraction, AResizeWidensTheColumnItsHeadingsAndTheReport) {
  ReportObject* r = grid(3, 100, 2, "header(height=20)\r\nheader[2](height=20)\r\n",
                         heading("span", "header", 10, 220) + heading("h0", "header[2]", 10, 100) +
                             heading("h1", "header[2]", 130, 100) + heading("h2", "header[2]", 250, 100));
  ASSERT_NE(r, nullptr);
  const int32_t reportWidth = r->reportWidth;
  const int32_t spanWidth = width(r, "span");
  ASSERT_EQ(x(r, "c1"), 104);
  ASSERT_NE(gfGridHeaderHitTest(r, POINT{101, 10}), 0u);
  GridColumnTable* table = r->gridColumns;
  table->dragActive = 1;
  table->feedbackX = -1;
  gfGridSelectColumns(r, 132, 0);
  table->dragActive = 0;
  gfGridSelectColumns(r, 132, 1);
  gfGridEndColumnDrag(r);
  EXPECT_EQ(width(r, "c0"), 130);
  EXPECT_EQ(x(r, "c1"), 134);
  EXPECT_EQ(x(r, "c2"), 236);
  EXPECT_EQ(x(r, "h1"), 134) << "members move with their column";
  EXPECT_EQ(width(r, "h0"), 130);
  EXPECT_EQ(width(r, "h1"), 100);
  EXPECT_EQ(width(r, "span"), spanWidth + 30) << "the spanning heading grows";
  EXPECT_EQ(r->reportWidth, reportWidth + 30);
  EXPECT_STREQ(gfLayoutGeometryAttrs(object(r, "c0")).width->text, "130");
  EXPECT_NE(r->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
}

TEST_F(GridInteraction, MovingColumnThreeBeforeColumnOneReordersTheTable) {
  ReportObject* r = grid(5, 50, 1);
  ASSERT_NE(r, nullptr);
  GridColumnTable* table = r->gridColumns;
  table->dragColumn = 3;
  for (int16_t beside : {3, 4}) {
    table->dropIndex = beside;
    EXPECT_EQ(gfGridMoveColumn(r), 0) << beside;
  }
  table->dropIndex = 1;
  table->moveArmed = 1;
  gfGridEndColumnDrag(r);
  EXPECT_EQ(order(r), (std::vector<std::string>{"c0", "c3", "c1", "c2", "c4"}));
  EXPECT_EQ(x(r, "c3"), 54) << "laid out again";
  EXPECT_NE(r->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
}

TEST_F(GridInteraction, APressSelectsTheColumnAndShiftOrCtrlExtendTheSelection) {
  ReportObject* r = grid(5, 50, 10);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(pressInside(r, 4), "1/10/c4") << "nothing selected before";
  gfSelSetRanges(r, "1/10/c2");
  EXPECT_EQ(pressInside(r, 4), "1/10/c4") << "a plain press replaces the selection";
  gfSelSetRanges(r, "1/10/c2");
  {
    HeldKey shift(VK_SHIFT);
    // Ranges over the same rows merge, each column once, ordered by x.
    EXPECT_EQ(pressInside(r, 4), "1/10/c2/c3/c4");
  }
  gfSelSetRanges(r, "1/10/c2");
  {
    HeldKey control(VK_CONTROL);
    EXPECT_EQ(pressInside(r, 4), "1/10/c2/c4");
  }
}

TEST_F(GridInteraction, HorizontalScrollingStepsByWholeColumns) {
  ReportObject* r = grid(5, 50, 1);
  ASSERT_NE(r, nullptr);
  r->clientWidth = 120;
  r->scrollMaxX = 150;
  struct Case {
    int16_t code;
    int32_t scroll;
    int32_t delta;
    int32_t expected;
  } cases[] = {
      {8, 0, 10, 0},       // end of scrolling
      {1, 0, 10, 54},      // line right: the next column's left edge
      {0, 54, -10, -54},   // line left from column 1: back to the start
      {0, 80, -10, -26},   // line left with column 1 cut: to its own left edge
      {3, 0, 120, 106},    // page right: the column the right edge cuts
      {5, 0, 60, 106},     // thumb inside column 1: the next column
      {5, 54, 200, 156},   // thumb past the end: the last column
      {5, 54, -80, -54},   // thumb to 0 or less: the very start
      {2, 106, -52, -52},  // page left: the first column from there
  };
  for (const Case& c : cases) {
    r->scrollX = c.scroll;
    EXPECT_EQ(gfGridHScroll(r, c.code, 0, c.delta), c.expected) << "code " << c.code << " scroll " << c.scroll;
  }
  r->scrollX = 0;
  r->clientWidth = 40;
  EXPECT_EQ(gfGridHScroll(r, 1, 0, 10), 10) << "a first column wider than the pane scrolls by the ordinary amount";
}

}  // namespace
