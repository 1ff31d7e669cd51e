// Deleting rows of a live control: the rows left, the current cell kept on
// the same data, the delete buffer of an updatable report, the row tops,
// and the refusals that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/cursor/current_cell.h"
#include "control/rows/row_delete.h"
#include "control/view/row_geometry.h"
#include "control/window/control_messages.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/row_records.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"

namespace {

class RowDeleteTest : public ControlWindowTest {
 protected:
  // Four rows, ids 1 to 4, of an updatable table; 20-pixel rows.
  ReportObject* fourRows() {
    return compiled(
        "gridform(processing=1 units=1)\n"
        "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
        "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=char(10) name=name dbname=\"t.name\")"
        " update=\"t\")\n"
        "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
        "column(name=name id=2 x=\"60\" y=\"0\" width=\"80\" height=\"20\" tabsequence=20)\n"
        "data(1, \"a\", 2, \"b\", 3, \"c\", 4, \"d\")\n");
  }

  static std::vector<int32_t> ids(const RowBuffer& buffer) {
    std::vector<int32_t> out;
    for (int32_t row = 0; row < buffer.count; ++row) {
      out.push_back(*static_cast<const int32_t*>(rowSlot(buffer.rows[row], 1)));
    }
    return out;
  }
};

}  // namespace

TEST_F(RowDeleteTest, TheCurrentCellStaysOnItsDataAndTheRowGoesToTheDeleteBuffer) {
  struct Case {
    int32_t currentRow;
    int16_t currentTab;
    int32_t deleted;  // from 1, 0 the current row
    std::vector<int32_t> left;
    int32_t newRow;
    int16_t newTab;
  };
  const Case cases[] = {
      {3, 0, 1, {2, 3, 4}, 2, 0},  // a row above the current one: the same data stays current
      {2, 1, 3, {1, 2, 4}, 2, 1},  // the current middle row: the next row takes its place
      {3, 1, 0, {1, 2, 3}, 2, 1},  // the current last row: the previous row becomes current
      {0, 1, 4, {1, 2, 3}, 0, 1},  // a row below the current one
      {1, 0, 0, {1, 3, 4}, 1, 0},  // row 0 is the current row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.currentRow) + "/" + std::to_string(c.deleted));
    ReportObject* report = fourRows();
    control(report);
    gfSetCurrentCell(report, c.currentRow, c.currentTab, 0);
    const uint32_t generation = report->dataGeneration;
    EXPECT_EQ(gfDeleteRow(report, c.deleted), 1);
    EXPECT_EQ(ids(report->table->primary), c.left);
    EXPECT_EQ(report->table->currentRow, c.newRow);
    EXPECT_EQ(report->table->currentColumn, c.newTab);
    ASSERT_EQ(report->table->deleted.count, 1);
    EXPECT_EQ(ids(report->table->deleted).size(), 1u);
    EXPECT_NE(report->dataGeneration, generation);
    for (int32_t row = 0; row < report->table->primary.count; ++row) {
      EXPECT_EQ(gfRowTop(report, row), row * 20) << "row " << row << " moved up";
    }
  }
}

TEST_F(RowDeleteTest, DeletingTheOnlyRowLeavesNoCurrentCell) {
  ReportObject* report = fourRows();
  HWND window = control(report);
  gfSetCurrentCell(report, 0, 1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(window, GFM_DELETEROW, 0, 1), 1);
  EXPECT_EQ(ids(report->table->primary), std::vector<int32_t>{4});
  EXPECT_EQ(report->table->currentRow, 0);
  EXPECT_EQ(gfDeleteRow(report, 0), 1);
  EXPECT_EQ(report->table->primary.count, 0);
  EXPECT_EQ(report->table->currentRow, -1);
  EXPECT_EQ(report->table->currentColumn, -1);
  EXPECT_EQ(gfDeleteRow(report, 0), -1) << "no rows";
  EXPECT_EQ(ids(report->table->deleted), (std::vector<int32_t>{1, 2, 3, 4}));
}

// A refused delete changes nothing, not even the data generation, so that
// a text being accepted meanwhile keeps its value.
TEST_F(RowDeleteTest, RowsOutsideTheBufferAreRefusedAndChangeNothing) {
  ReportObject* report = fourRows();
  control(report);
  gfSetCurrentCell(report, 2, 1, 0);
  const uint32_t generation = report->dataGeneration;
  for (const int32_t row : {-1, 5, 99}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(gfDeleteRow(report, row), -1);
    EXPECT_EQ(ids(report->table->primary), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(report->table->currentRow, 2);
    EXPECT_EQ(report->table->currentColumn, 1);
    EXPECT_EQ(report->dataGeneration, generation);
  }
  gfSetCurrentCell(report, 7, -1, 0);
  EXPECT_EQ(gfDeleteRow(report, 0), -1) << "the current row lies outside the rows";
  EXPECT_EQ(report->table->deleted.count, 0);
}
