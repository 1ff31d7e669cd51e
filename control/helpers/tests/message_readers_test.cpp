// The private-message readers on small fixtures: the n-up current row, the
// current column, the modified and deleted counts, the next selected row and
// the edit window of the current cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/helpers/message_readers.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "data/row_records.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"

namespace {

// Six rows shown three across: the detail holds one copy of the column per
// row of the line.
const char kNupReport[] =
    "gridform(units=1 rows_per_detail=3)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=long name=n dbname=\"t.n\"))\r\n"
    "column(name=first band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" row_in_detail=1)\r\n"
    "column(name=second band=detail id=1 x=\"60\" y=\"0\" width=\"50\" height=\"20\" row_in_detail=2)\r\n"
    "column(name=third band=detail id=1 x=\"120\" y=\"0\" width=\"50\" height=\"20\" row_in_detail=3)\r\n"
    "data(1, 2, 3, 4, 5, 6)\r\n";

// Three rows, two columns: one named object and one that takes the table
// column's name.
const char kThreeRows[] =
    "gridform(units=1)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=char(10) name=city dbname=\"t.city\") column=(type=long name=pop dbname=\"t.pop\"))\r\n"
    "column(name=city_col band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\r\n"
    "column(band=detail id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\")\r\n"
    "data(\"a\", 1, \"b\", 2, \"c\", 3)\r\n";

using MessageReadersTest = HelpersTest;

TEST_F(MessageReadersTest, CurrentRowCountsTheCurrentColumnsPlaceInAnNupLine) {
  ReportObject* r = report(kNupReport);
  ASSERT_NE(r, nullptr);
  struct Case {
    int32_t currentRow;
    int16_t column;  // 1-based display column, 0 none
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, 1},  // no current column: the line's own row
      {0, 1, 1},
      {0, 2, 2},  // second place of the line
      {3, 2, 5},
      {3, 3, 6},
  };
  for (const Case& c : cases) {
    r->table->currentRow = c.currentRow;
    setCurrentColumn(r, c.column);
    EXPECT_EQ(gfApiGetRow(r), c.expected) << "row " << c.currentRow << " column " << c.column;
  }
}

TEST_F(MessageReadersTest, NoRowNoCurrentRowAndNestedChildrenAnswerZero) {
  ReportObject* r = report(kThreeRows);
  ASSERT_NE(r, nullptr);
  setCurrentColumn(r, 1);
  r->table->currentRow = -1;
  EXPECT_EQ(gfApiGetRow(r), 0);
  EXPECT_EQ(gfApiGetColumn(r, 0), 0);
  r->table->currentRow = 2;
  EXPECT_EQ(gfApiGetRow(r), 3);

  NestedLink link{};
  ReportObject parent{};
  link.parent = &parent;
  r->nestedLink = &link;
  EXPECT_EQ(gfApiGetRow(r), 0);
  EXPECT_EQ(gfApiGetColumn(r, 0), 0);
  EXPECT_EQ(gfSelNextSelected(r, 0), 0);
  r->nestedLink = nullptr;
}

TEST_F(MessageReadersTest, CurrentColumnAnswersItsNumberOrItsName) {
  ReportObject* r = report(kThreeRows);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfApiGetColumn(r, 0), 0);  // no current column
  setCurrentColumn(r, 1);
  EXPECT_EQ(gfApiGetColumn(r, 0), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(gfApiGetColumn(r, 1)), "city_col");
  setCurrentColumn(r, 2);
  EXPECT_EQ(gfApiGetColumn(r, 0), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(gfApiGetColumn(r, 1)), "pop");  // unnamed: the table column's
}

TEST_F(MessageReadersTest, ModifiedRowsAreCountedInThePrimaryAndFilterBuffersOnly) {
  ReportObject* r = report(kThreeRows);
  ASSERT_NE(r, nullptr);
  TableRecord* table = r->table;
  EXPECT_EQ(gfApiModifiedCount(r), 0);
  table->primary.rows[0]->status->flags |= ROWFLAG_MODIFIED;
  table->primary.rows[2]->status->flags |= ROWFLAG_MODIFIED | ROWFLAG_NEW;
  table->primary.rows[1]->status->flags |= ROWFLAG_KEY_CHANGED;
  EXPECT_EQ(gfApiModifiedCount(r), 2);

  // Row 2 moves to the filter buffer, row 1 to the delete buffer.
  RowRecord* filtered[] = {table->primary.rows[2]};
  RowRecord* deleted[] = {table->primary.rows[1]};
  table->primary.count = 1;
  table->filtered.rows = filtered;
  table->filtered.count = 1;
  table->deleted.rows = deleted;
  table->deleted.count = 1;
  deleted[0]->status->flags |= ROWFLAG_MODIFIED;
  EXPECT_EQ(gfApiModifiedCount(r), 2);
  EXPECT_EQ(gfApiDeletedCount(r), 1);
  table->primary.count = 3;
  table->filtered = RowBuffer{};
  table->deleted = RowBuffer{};
}

TEST_F(MessageReadersTest, NextSelectedRowStartsAfterTheGivenRow) {
  ReportObject* r = report(kThreeRows);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfSelNextSelected(r, 0), 0);  // none selected
  select(r, 0);
  select(r, 2);
  struct Case {
    int32_t after;
    int32_t expected;
  };
  const Case cases[] = {{0, 1}, {1, 3}, {2, 3}, {3, 0}, {4, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(gfSelNextSelected(r, c.after), c.expected) << "after " << c.after;
}

TEST_F(MessageReadersTest, EditWindowOnlyForStylesThatEditText) {
  ReportObject* r = report(kThreeRows);
  ASSERT_NE(r, nullptr);
  setCurrentColumn(r, 1);
  auto* column = reinterpret_cast<ColumnObject*>(r->table->displayColumns[0]);
  r->editWindow = static_cast<HWND>(0x1234);
  r->queryEdit = static_cast<HWND>(0x5678);
  struct Case {
    uint32_t style;
    bool edits;
  };
  const Case cases[] = {
      {0x00000000, true},   // no style given: an edit, or an editable list
      {0x00000001, true},   // edit
      {0x00000020, true},   // edit mask
      {0x00000002, false},  // drop-down list
      {0x40000002, true},   // drop-down list that allows editing
      {0x00000010, false},  // drop-down child report
      {0x80000010, true},   // drop-down child report that allows editing
      {0x00000004, false},  // check box
      {0x00000008, false},  // radio buttons
  };
  for (const Case& c : cases) {
    column->editStyle = c.style;
    EXPECT_EQ(gfApiGetEditHwnd(r), c.edits ? r->editWindow : 0) << std::hex << c.style;
  }
  column->editStyle = 0x00000004;
  r->stateFlags |= STATE_QUERY_MODE;
  EXPECT_EQ(gfApiGetEditHwnd(r), r->queryEdit);
  r->stateFlags &= ~STATE_QUERY_MODE;
  r->table->currentColumn = -1;
  EXPECT_EQ(gfApiGetEditHwnd(r), 0);
}

}  // namespace
