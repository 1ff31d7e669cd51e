// Copying and moving row ranges over the buffers of one control and between
// two controls: positions, flags, capacity and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "data/change_blob/tests/change_blob_fixture.h"
#include "data/copy_move/rows_copy_move.h"

// Runs gfRowsCopyMove on controls filled with one-letter rows and reads each buffer back as a
// single string, so that order and membership are checked together. The table-driven tests build a
// new control for every case because a call rearranges the rows it is given. Besides positions,
// the tests follow the status flags, the current row, the growth of the target buffer and the row
// tops after the layout. The refusals all run against the same controls, whose contents are
// compared once at the end.
class RowsCopyMoveTest : public ChangeBlobTest {
 public:
  // A control whose primary rows hold the texts "a", "b", ... with flag 0.
  ReportObject* lettered(int rows) {
    ReportObject* report = newTable();
    // Each row gets its own letter, which is what lets a string such as "cdeabfghij" show where
    // every row went. The number and date columns get no value.
    for (int i = 0; i < rows; ++i) addRow(report, std::string(1, static_cast<char>('a' + i)).c_str(), nullptr, nullptr, 0);
    return report;
  }

  // Reads slots 0 to count - 1 only, so an empty buffer gives "" and slots past the count are not
  // touched.
  static std::string texts(const RowBuffer& buffer) {
    std::string shown;
    for (int32_t r = 0; r < buffer.count; ++r) shown += textOf(buffer.rows[r]);
    return shown;
  }
};

TEST_F(RowsCopyMoveTest, MovesAndCopiesWithinAControl) {
  struct Case {
    const char* what;
    int32_t first, last, targetRow;
    int sourceBuffer, targetBuffer;
    int16_t mode;
    const char* primary;
    const char* other;  // the target buffer when it is not the primary
    uint16_t flags;     // of the first row that arrived
  };
  // The target row counts positions as they are before the rows are taken out. Moving rows 1 to 2
  // to row 6 puts "ab" in front of the old row 6, "f", which gives "cdeabfghij". The copy of rows
  // 1 to 3 to row 2 inserts "abc" after "a", as they were before the insertion. In the flags,
  // 0xC000 is new plus modified, and 0x2000 marks a row being removed.
  const Case cases[] = {
      {"a move into its own range does nothing", 3, 5, 4, 0, 0, ROWS_MOVE, "abcdefghij", "", 0},
      {"a move down", 1, 2, 6, 0, 0, ROWS_MOVE, "cdeabfghij", "", 0},
      {"a move up", 8, 9, 2, 0, 0, 0, "ahibcdefgj", "", 0},
      {"a target far beyond appends", 1, 1, 1000, 0, 0, ROWS_COPY, "abcdefghija", "", 0xC000},
      {"a last row past the end is cut", 9, 50, 1, 0, 0, ROWS_COPY, "ijabcdefghij", "", 0xC000},
      {"a copy into its own range", 1, 3, 2, 0, 0, ROWS_COPY, "aabcbcdefghij", "", 0xC000},
      {"a move to the delete buffer", 2, 3, 1, 0, 1, ROWS_MOVE, "adefghij", "bc", 0x2000},
      {"a copy to the delete buffer", 2, 3, 1, 0, 1, ROWS_COPY, "abcdefghij", "bc", 0xE000},
      {"a move to the filter buffer", 10, 10, 1, 0, 2, ROWS_MOVE, "abcdefghi", "j", 0},
  };
  for (const Case& c : cases) {
    ReportObject* report = lettered(10);
    ASSERT_EQ(gfRowsCopyMove(report, c.first, c.last, c.sourceBuffer, report, c.targetRow, c.targetBuffer, c.mode), 0)
        << c.what;
    EXPECT_EQ(texts(report->table->primary), c.primary) << c.what;
    const RowBuffer* target = tblBufferByNumber(report->table, c.targetBuffer);
    if (c.targetBuffer != ROWBUFFER_PRIMARY) {
      EXPECT_EQ(texts(*target), c.other) << c.what;
    }
    // Slot of the first row that arrived. In the primary buffer it is targetRow - 1, except that a
    // target beyond 11 (ten rows plus one) appends at slot 10, as with target 1000. The other
    // buffers start empty, so the first arrival is in slot 0.
    int32_t arrived = c.targetBuffer == ROWBUFFER_PRIMARY ? (c.targetRow > 11 ? 10 : c.targetRow - 1) : 0;
    // Moves within the primary buffer are left out because a move down lands higher than targetRow
    // - 1: rows 1 to 2 moved to row 6 end up from slot 3, not slot 5. The move up passes mode 0
    // and is still checked.
    if (c.mode != ROWS_MOVE || c.targetBuffer != 0) {
      EXPECT_EQ(target->rows[arrived]->status->flags, c.flags) << c.what;
    }
  }
}

TEST_F(RowsCopyMoveTest, RowsLeavingTheDeleteBufferLoseTheRemovedFlag) {
  ReportObject* report = lettered(3);
  ASSERT_EQ(gfRowsCopyMove(report, 1, 2, 0, report, 1, 1, ROWS_MOVE), 0);
  // Only "c" is left in the primary buffer, so row 2 is count + 1 and the two rows are appended
  // behind it.
  ASSERT_EQ(gfRowsCopyMove(report, 1, 2, 1, report, 2, 0, ROWS_MOVE), 0);
  EXPECT_EQ(texts(report->table->primary), "cab");
  EXPECT_EQ(report->table->primary.rows[1]->status->flags, 0);
  EXPECT_EQ(report->table->deleted.count, 0);
}

TEST_F(RowsCopyMoveTest, CopiesAndMovesBetweenControlsWithDateAndDatetime) {
  ReportObject* source = lettered(3);
  // The third column is a datetime here and a date in the source, the one difference of types that
  // is accepted.
  ReportObject* target = newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATETIME});
  rowSlot(source->table->primary.rows[0], 3) = dateValue(2024, 2, 29);
  ASSERT_EQ(gfRowsCopyMove(source, 1, 2, 0, target, 1, 0, ROWS_MOVE), 0);
  EXPECT_EQ(texts(source->table->primary), "c");
  EXPECT_EQ(texts(target->table->primary), "ab");
  EXPECT_EQ(dateOf(target->table->primary.rows[0]), 20240229);
  EXPECT_EQ(target->table->primary.rows[0]->status->flags, ROWFLAG_NEW | ROWFLAG_MODIFIED);
  // "c" has closed up into slot 0, and the slots behind the new count must be null rather than
  // keep old record pointers.
  EXPECT_EQ(source->table->primary.rows[1], nullptr);
}

TEST_F(RowsCopyMoveTest, GrowsTheTargetForManyRows) {
  ReportObject* source = lettered(1);
  for (int i = 0; i < 299; ++i) addRow(source, "x", nullptr, nullptr, 0);
  ReportObject* target = newTable();
  ASSERT_EQ(gfRowsCopyMove(source, 1, 300, 0, target, 1, 1, ROWS_COPY), 0);
  EXPECT_EQ(target->table->deleted.count, 300);
  // The capacity has to stay at least one slot above the 300 rows.
  EXPECT_GE(target->table->deleted.capacity, 301);
}

TEST_F(RowsCopyMoveTest, RefusalsChangeNothing) {
  ReportObject* report = lettered(4);
  ReportObject* fewer = newReport({DATATYPE_CHAR, DATATYPE_NUMBER});
  // Same column count as the source but a long in place of the number, so the refusal comes from
  // the type and not from the count.
  ReportObject* other = newReport({DATATYPE_CHAR, DATATYPE_LONG, DATATYPE_DATE});
  EXPECT_EQ(gfRowsCopyMove(report, 1, 2, 3, report, 1, 0, ROWS_MOVE), -5);
  EXPECT_EQ(gfRowsCopyMove(report, 1, 2, 0, report, 1, -1, ROWS_MOVE), -5);
  EXPECT_EQ(gfRowsCopyMove(report, 3, 2, 0, report, 1, 0, ROWS_MOVE), -5);
  EXPECT_EQ(gfRowsCopyMove(report, 0, 2, 0, report, 1, 0, ROWS_MOVE), -5);
  EXPECT_EQ(gfRowsCopyMove(report, 1, 2, 0, fewer, 1, 0, ROWS_MOVE), -2);
  EXPECT_EQ(gfRowsCopyMove(report, 1, 2, 0, other, 1, 0, ROWS_MOVE), -5);
  EXPECT_EQ(gfRowsCopyMove(nullptr, 1, 2, 0, report, 1, 0, ROWS_MOVE), -5);
  // Checked after all the calls, so a refusal that had already taken out or inserted a row would
  // show here.
  EXPECT_EQ(texts(report->table->primary), "abcd");
  EXPECT_EQ(fewer->table->primary.count, 0);
}

// The current row stays on the row it was on as rows leave and enter the
// primary buffer; one inside a moved range goes to the row before it.
TEST_F(RowsCopyMoveTest, TheCurrentRowFollowsItsRow) {
  struct Case {
    const char* what;
    int32_t current;  // 0-based, before
    int32_t first, last, targetRow;
    int targetBuffer;
    int16_t mode;
    int16_t currentColumn;
    char expected;  // the current row's text after
  };
  // For example, with the current row on "d" (slot 3), moving rows 1 to 2 to row 6 leaves "d" in
  // slot 1. When "d" to "f" leave with the current row on "e", it goes to "c". With a range at the
  // top there is no row before it, and the first remaining row, "c", becomes current.
  const Case cases[] = {
      {"rows before it move below it", 3, 1, 2, 6, 0, ROWS_MOVE, 0, 'd'},
      {"rows below it move above it", 5, 8, 9, 2, 0, ROWS_MOVE, -1, 'f'},
      {"rows after it move further down", 1, 3, 4, 8, 0, ROWS_MOVE, 0, 'b'},
      {"rows before it leave the buffer", 6, 1, 3, 1, 1, ROWS_MOVE, 0, 'g'},
      {"rows copied before it", 4, 8, 10, 1, 0, ROWS_COPY, -1, 'e'},
      {"rows copied after it", 4, 1, 2, 9, 0, ROWS_COPY, 0, 'e'},
      {"it is inside the moved range", 4, 4, 6, 1, 2, ROWS_MOVE, 0, 'c'},
      {"it is the first of a range at the top", 0, 1, 2, 1, 1, ROWS_MOVE, 0, 'c'},
  };
  for (const Case& c : cases) {
    ReportObject* report = lettered(10);
    report->table->currentRow = c.current;
    report->table->currentColumn = c.currentColumn;
    ASSERT_EQ(gfRowsCopyMove(report, c.first, c.last, 0, report, c.targetRow, c.targetBuffer, c.mode), 0) << c.what;
    const TableRecord* table = report->table;
    // Both bounds are asserted before the current row is used as an index into the row array.
    ASSERT_GE(table->currentRow, 0) << c.what;
    ASSERT_LT(table->currentRow, table->primary.count) << c.what;
    EXPECT_EQ(textOf(table->primary.rows[table->currentRow]), std::string(1, c.expected)) << c.what;
    EXPECT_EQ(table->currentColumn, -1) << c.what << ": a report without tab stops has no current column";
  }
}

TEST_F(RowsCopyMoveTest, RowsMovedIntoAnotherControlShiftItsCurrentRowAndLayOutBothAgain) {
  ReportObject* source = lettered(4);
  ReportObject* target = lettered(3);
  target->table->currentRow = 1;  // "b"
  source->table->currentRow = 3;  // "d"
  ASSERT_EQ(gfRowsCopyMove(source, 1, 2, 0, target, 1, 0, ROWS_MOVE), 0);
  EXPECT_EQ(texts(target->table->primary), "ababc");
  // Two rows arrive above "b", moving it from slot 1 to 3, while "d" in the source goes from slot
  // 3 to 1.
  EXPECT_EQ(target->table->currentRow, 3);
  EXPECT_EQ(source->table->currentRow, 1);
  for (ReportObject* report : {source, target}) {
    const RowBuffer& rows = report->table->primary;
    // The call leaves redraw at its default, so both controls are laid out again and their rows
    // must stack without gaps from 0.
    for (int32_t r = 0; r < rows.count; ++r) {
      EXPECT_EQ(rows.rows[r]->status->views[0]->top, r * kDetailHeight) << texts(rows) << " row " << r;
    }
  }
}
