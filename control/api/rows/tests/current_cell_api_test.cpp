// The current cell by window handle on live controls: reading it with and
// without a current column and in a report without column objects; moving
// it with its row, column and tab-stop checks, in a report of three rows
// per detail, and in a report without editable columns; a host that
// destroys the control during the move.
#include <gtest/gtest.h>

#include <string>

#include "control/api/api_codes.h"
#include "control/api/rows/current_cell_api.h"
#include "control/input/tests/input_fixture.h"
#include "control/notify/notify_codes.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"

namespace {

class CurrentCellApiTest : public InputTest {
 protected:
  // The current row (from 1) and column gfApiGetRowColumn reads, as "row,column", or its code.
  std::string read() const {
    int32_t row = -9;
    int16_t column = -9;
    const int16_t result = gfApiGetRowColumn(window, &row, &column);
    if (result != 0) return std::to_string(result);
    return std::to_string(row) + "," + std::to_string(column);
  }
};

// Six rows shown three across: copies of column a for the first, second and
// third row of each detail.
const char kThreeUp[] =
    "gridform(processing=0 units=1 rows_per_detail=3)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"40\" height=\"20\" tabsequence=10 row_in_detail=1)\n"
    "column(name=a2 id=1 x=\"50\" y=\"0\" width=\"40\" height=\"20\" tabsequence=20 row_in_detail=2)\n"
    "column(name=a3 id=1 x=\"100\" y=\"0\" width=\"40\" height=\"20\" tabsequence=30 row_in_detail=3)\n"
    "data(1,10, 2,20, 3,30, 4,40, 5,50, 6,60)\n";

// Columns a (a tab stop) and b (none).
const char kOneTabStop[] =
    "gridform(processing=0 units=1)\nheader(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "column(name=b id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=0)\n"
    "data(1,10, 2,20, 3,30)\n";

TEST_F(CurrentCellApiTest, ReadingTheCurrentCell) {
  open(sixRows());
  place({3, 2});
  EXPECT_EQ(read(), "4,3");
  place({1, 0});
  report->table->currentColumn = -1;
  EXPECT_EQ(read(), "2,0") << "without a current column";
  int32_t row = 0;
  EXPECT_EQ(gfApiGetRowColumn(window, &row, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetRowColumn(parent, &row, nullptr), GF_API_BAD_ARGUMENT);

  open("gridform(processing=0 units=1)\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"t.a\"))\n"
       "text(band=detail text=\"no columns\" x=\"0\" y=\"0\" width=\"80\" height=\"20\")\ndata(1, 2)\n");
  EXPECT_EQ(read(), std::to_string(GF_API_NO_CELL)) << "no column objects, so no tab order";
}

TEST_F(CurrentCellApiTest, MovingTheCurrentCell) {
  open(sixRows());
  struct Case {
    int32_t row;
    int16_t column;
    int16_t result;
    Cell after;
  };
  const Case cases[] = {
      {4, 3, 0, {3, 2}}, {1, 1, 0, {0, 0}}, {6, 2, 0, {5, 1}},
      {0, 1, GF_API_BAD_ROW, {5, 1}},     {7, 1, GF_API_BAD_ROW, {5, 1}},
      {2, 0, GF_API_BAD_COLUMN, {5, 1}},  {2, 4, GF_API_BAD_COLUMN, {5, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfApiSetRowColumn(window, c.row, c.column), c.result) << c.row << "," << c.column;
    EXPECT_EQ(current(), c.after) << c.row << "," << c.column;
  }
  EXPECT_EQ(gfApiSetRowColumn(parent, 1, 1), GF_API_BAD_ARGUMENT);

  open(kOneTabStop);
  EXPECT_EQ(gfApiSetRowColumn(window, 2, 2), GF_API_BAD_COLUMN) << "column b takes no tab stop";
  EXPECT_EQ(gfApiSetRowColumn(window, 2, 1), 0);
  EXPECT_EQ(current(), (Cell{1, 0}));
}

TEST_F(CurrentCellApiTest, AThreeUpReportMovesToTheDetailsFirstRowWithTheRowsCopy) {
  open(kThreeUp);
  EXPECT_EQ(gfApiSetRowColumn(window, 5, 1), 0);
  EXPECT_EQ(report->table->currentRow, 3) << "row 4 begins the detail that shows row 5";
  const auto* column = objectAs<ColumnObject>(report->table->displayColumns[report->table->currentColumn]);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->rowInDetail, 1);
  EXPECT_EQ(read(), "5,1");
  EXPECT_EQ(gfApiSetRowColumn(window, 3, 2), GF_API_BAD_COLUMN) << "column b has no copy in the detail";
}

TEST_F(CurrentCellApiTest, WithoutEditableColumnsOnlyTheRowMoves) {
  open("gridform(processing=0 units=1)\nheader(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
       "table(column=(type=long name=a dbname=\"t.a\"))\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=0)\n"
       "data(1, 2, 3)\n");
  heard.clear();
  EXPECT_EQ(gfApiSetRowColumn(window, 3, 99), 0) << "the column is not looked at";
  EXPECT_EQ(report->table->currentRow, 2);
  EXPECT_EQ(heardOf({GFN_ROWFOCUSCHANGED}), std::vector<uint16_t>{GFN_ROWFOCUSCHANGED});
  EXPECT_EQ(read(), "3,0");
}

TEST_F(CurrentCellApiTest, AControlDestroyedDuringTheMoveEndsItWithAnError) {
  open(sixRows());
  place({0, 0});
  onNotification = [&](HWND control, uint16_t code) -> LRESULT {
    if (code == GFN_ROWFOCUSCHANGED) DestroyWindow(control);
    return 0;
  };
  EXPECT_EQ(gfApiSetRowColumn(window, 3, 1), GF_API_BAD_ROW);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
