// New rows: the initial value of each column type, and inserting before a
// row, at the end and into an empty report, with the view and the current
// row kept in step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "control/notify/notify_codes.h"
#include "data/groups/tests/group_fixture.h"
#include "data/insert/row_insert.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "format/date_time.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// Appends and inserts rows in small compiled reports and checks the stored cells, the row order,
// the vertical positions and the current row. The helpers read the primary buffer directly, so
// they show its state at the moment of the call. The tests go from tblAppendRow alone, which
// covers the initial values, to gfInsertRow, which adds placement, focus and the empty report.
class RowInsertTest : public GroupTest {
 protected:
  RowRecord* row(int32_t index) const { return report->table->primary.rows[index]; }
  int32_t idAt(int32_t index) const {
    // Column slots count from 1. A NULL cell reads as -1, which no test row uses as an id.
    const void* value = rowSlot(row(index), 1);
    return value != nullptr ? *static_cast<const int32_t*>(value) : -1;
  }
  // The ids are joined without a separator, so the result is unambiguous only while each id is a
  // single digit.
  std::string ids() const {
    std::string shown;
    for (int32_t index = 0; index < report->table->primary.count; ++index) shown += std::to_string(idAt(index));
    return shown;
  }
  // The row must have a view state of its own, as the pointer is used unchecked.
  int32_t topAt(int32_t index) const { return tblOwnViewState(report->table, row(index))->top; }
};

TEST_F(RowInsertTest, InitialValuesPerType) {
  ASSERT_NE(load("table(column=(type=char(5) name=sp dbname=\"a\" initial=\"spaces\")"
                 " column=(type=char(5) name=sp2 dbname=\"b\" initial=\"SpAcEs\")"
                 " column=(type=char(3) name=em dbname=\"c\" initial=\"empty\")"
                 " column=(type=char(3) name=tx dbname=\"d\" initial=\"Acme Ltd\")"
                 " column=(type=long name=lg dbname=\"e\" initial=\"12.9\")"
                 " column=(type=real name=re dbname=\"f\" initial=\"12.9\")"
                 " column=(type=number name=nu dbname=\"g\" initial=\"-3.5\")"
                 " column=(type=decimal(2) name=de dbname=\"h\" initial=\"3.14159\")"
                 " column=(type=date name=da dbname=\"i\" initial=\"today\")"
                 " column=(type=time name=ti dbname=\"j\" initial=\"Today\")"
                 " column=(type=datetime name=dt dbname=\"k\" initial=\"2024-01-31 10:30:00\")"
                 " column=(type=date name=bad dbname=\"l\" initial=\"not a date\")"
                 " column=(type=number name=nul dbname=\"m\" initial=\"null\")"
                 " column=(type=number name=sn dbname=\"n\" initial=\"spaces\")"
                 " column=(type=ulong name=ul dbname=\"o\"))"),
            nullptr);
  // The source has no DATA rows, so this creates row 0 purely from the initial texts.
  tblAppendRow(report);
  ASSERT_EQ(report->table->primary.count, 1);
  RowRecord* r = row(0);
  EXPECT_STREQ(static_cast<const char*>(rowSlot(r, 1)), "     ");
  EXPECT_STREQ(static_cast<const char*>(rowSlot(r, 2)), "     ");
  EXPECT_STREQ(static_cast<const char*>(rowSlot(r, 3)), "");
  EXPECT_STREQ(static_cast<const char*>(rowSlot(r, 4)), "Acme Ltd") << "not cut to the width";
  EXPECT_EQ(*static_cast<const int32_t*>(rowSlot(r, 5)), 12);
  // Comparing floats exactly works because the stored value is 12.9 narrowed to float, just like
  // the literal.
  EXPECT_EQ(*static_cast<const float*>(rowSlot(r, 6)), 12.9f);
  EXPECT_EQ(*static_cast<const double*>(rowSlot(r, 7)), -3.5);
  DEC expected{};
  CONVASCIITODECIMAL(&expected, "3.14");
  EXPECT_EQ(shDecCompare(static_cast<const DEC*>(rowSlot(r, 8)), &expected), 0);
  // The column's scale of 2 cuts 3.14159 to 3.14; the scale field is checked as well as the value.
  EXPECT_EQ(static_cast<const DEC*>(rowSlot(r, 8))->scale, 2);
  DateTimeValue now{};
  fmtNow(&now);
  const auto* date = static_cast<const DateTimeValue*>(rowSlot(r, 9));
  // Only the year is compared, because the clock moves on between the append and this second
  // reading.
  EXPECT_EQ(date->year, now.year);
  EXPECT_EQ(date->hour, kNoTimePart);
  const auto* time = static_cast<const DateTimeValue*>(rowSlot(r, 10));
  EXPECT_EQ(time->year, kNoDatePart);
  EXPECT_NE(time->hour, kNoTimePart);
  const auto* when = static_cast<const DateTimeValue*>(rowSlot(r, 11));
  // Years are stored as an offset from 1900, so 2024 reads as 124.
  EXPECT_EQ(when->year, 124);
  EXPECT_EQ(when->hour, 10);
  EXPECT_EQ(rowSlot(r, 12), nullptr) << "a text that is no date";
  EXPECT_EQ(rowSlot(r, 13), nullptr);
  EXPECT_EQ(rowSlot(r, 14), nullptr) << "spaces fits only char columns";
  // This column has no initial text at all, which gives NULL just as the word "null" does.
  EXPECT_EQ(rowSlot(r, 15), nullptr);
  EXPECT_NE(r->status->flags & ROWFLAG_NEW, 0);
}

// The same "spaces" column would get five blanks outside query mode; the mode is tested before any
// word is looked at.
TEST_F(RowInsertTest, QueryModeStartsEveryCellNull) {
  ASSERT_NE(load("table(column=(type=char(5) name=sp dbname=\"a\" initial=\"spaces\"))"), nullptr);
  report->stateFlags |= STATE_QUERY_MODE;
  tblAppendRow(report);
  EXPECT_EQ(rowSlot(row(0), 1), nullptr);
}

// The initial value 9 differs from the loaded ids 1 to 3, so each inserted row stands out in
// ids().
constexpr const char* kThreeRows =
    "detail(height=20)\r\n"
    "table(column=(type=long name=id dbname=\"id\" initial=\"9\"))\r\n"
    "data(1, 2, 3)\r\n";

TEST_F(RowInsertTest, InsertPositions) {
  ASSERT_NE(load(kThreeRows), nullptr);
  // The step between rows is measured, not written as 20, because the detail height is converted
  // from report units to pixels. Were it zero, the position checks below would pass without
  // proving anything.
  const int32_t height = topAt(1) - topAt(0);
  ASSERT_GT(height, 0);
  // Position 0 leaves the new row where it was appended, in slot 3, and the returned number counts
  // from 1.
  EXPECT_EQ(gfInsertRow(report, 0), 4);
  EXPECT_EQ(ids(), "1239");
  EXPECT_EQ(gfInsertRow(report, 99), 5) << "beyond the end appends";
  EXPECT_EQ(ids(), "12399");
  EXPECT_EQ(gfInsertRow(report, 1), 1);
  EXPECT_EQ(ids(), "912399");
  EXPECT_EQ(topAt(0), 0);
  EXPECT_EQ(topAt(1), height) << "the rows below move down one detail height";
  // Position 3 is slot 2: the new row takes that slot's old top, 2 * height, and the displaced row
  // moves to 3 * height.
  EXPECT_EQ(gfInsertRow(report, 3), 3);
  EXPECT_EQ(ids(), "9192399");
  EXPECT_EQ(topAt(2), 2 * height);
  EXPECT_EQ(topAt(3), 3 * height);
}

TEST_F(RowInsertTest, TheCurrentRowFollowsItsDataRowUnlessTheHostRefuses) {
  ASSERT_NE(load(kThreeRows), nullptr);
  TableRecord* table = report->table;
  // Set by hand, as gfInsertRow shifts the current row only when there is a current column and a
  // nonzero cell column count. Row 1 holds id 2.
  table->currentRow = 1;
  table->currentColumn = 0;
  table->currentCellColumnCount = 1;
  EXPECT_EQ(gfInsertRow(report, 1), 1);
  EXPECT_EQ(table->currentRow, 2);
  EXPECT_EQ(idAt(table->currentRow), 2);
  report->eventMaskB = GFMASKB_ROWFOCUSCHANGING;
  // The mask bit makes gfInsertRow ask before shifting, and the nonzero answer refuses. The rows
  // become 9, 9, 1, 2, 3 while the index stays 2, so it now points at id 1.
  report->notifyCallback = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
  EXPECT_EQ(gfInsertRow(report, 1), 1);
  EXPECT_EQ(table->currentRow, 2) << "a refused focus change leaves the index where it was";
  EXPECT_EQ(idAt(table->currentRow), 1);
}

TEST_F(RowInsertTest, InsertingIntoAnEmptyReport) {
  ASSERT_NE(load("table(column=(type=long name=id dbname=\"id\" initial=\"7\"))"), nullptr);
  // Position 5 lies beyond the single row that then exists, so the row stays in slot 0 and number
  // 1 is returned.
  EXPECT_EQ(gfInsertRow(report, 5), 1);
  EXPECT_EQ(ids(), "7");
  EXPECT_EQ(report->table->currentRow, 0);
  EXPECT_EQ(report->table->currentColumn, -1) << "no column object takes the cursor";
  // Without a table the call returns before it touches anything else in the report.
  report->table = nullptr;
  EXPECT_EQ(gfInsertRow(report, 1), -1);
}

}  // namespace
