// Row buffers and the life of rows: the growth of the row arrays, row ids,
// view-state placement, deleting into the delete buffer or freeing, and
// freeing every row and table without leaving a piece or a global block.
#include "data/row_buffers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "data/row_release.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "data/tests/row_fixture.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/group_record.h"
#include "ole/column_items.h"

namespace {

// Drives the row store through its life cycle and checks counts, slots and the pool after each
// stage. Rows come in through tblStoreValue, or by tblGrowRowArray, tblNewRowRecord and a count
// set by hand; they leave through tblDeleteRowToBuffer, which moves or frees them, or through
// tblFreeAllRows. Most leak checks follow one pattern: take livePieces as a baseline, build and
// free rows, then compare. Here the growth step is the larger of 100 and a tenth of the capacity:
// 1000 grows by 100 to 1100, then by 110 to 1210 and by 121 to 1331, which holds the 1300 rows.
TEST_F(RowStoreTest, PrimaryCapacityGrowsByATenthButAtLeastAHundred) {
  ReportObject* report = newReport({DATATYPE_LONG});
  std::vector<int32_t> capacities;
  for (int32_t row = 0; row < 1300; ++row) {
    tblStoreValue(report, row, 1, longValue(row));
    int32_t capacity = report->table->primary.capacity;
    // Records a capacity only when it differs from the last one, so the vector lists the growth
    // steps, not one entry per row.
    if (capacities.empty() || capacities.back() != capacity) capacities.push_back(capacity);
  }
  const std::vector<int32_t> expected = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1210, 1331};
  EXPECT_EQ(capacities, expected);
  const RowBuffer& primary = report->table->primary;
  // Slots beyond the count must be null after each growth, not leftover memory.
  for (int32_t slot = primary.count; slot < primary.capacity; ++slot) EXPECT_EQ(primary.rows[slot], nullptr);
}

TEST_F(RowStoreTest, DeleteBufferGrowsByTen) {
  ReportObject* report = newReport({DATATYPE_LONG});
  // An update table makes the deleted rows move to the delete buffer; without one they would be
  // freed and the buffer would stay empty.
  report->table->updateTable = static_cast<char*>(textValue("t"));
  for (int32_t row = 0; row < 25; ++row) tblStoreValue(report, row, 1, longValue(row));
  std::vector<int32_t> capacities;
  while (report->table->primary.count > 0) {
    tblDeleteRowToBuffer(report, 0, 0);
    capacities.push_back(report->table->deleted.capacity);
  }
  EXPECT_EQ(capacities.front(), 10);
  // Index 10 is the eleventh deletion, the first that no longer fits in ten slots. With 25 rows
  // the buffer ends at 30.
  EXPECT_EQ(capacities[10], 20);
  EXPECT_EQ(capacities.back(), 30);
  EXPECT_EQ(report->table->deleted.count, 25);
  // Row 0 is deleted each time, so rows arrive in their old order and the last slot holds the
  // value 24.
  EXPECT_EQ(longAt(rowSlot(report->table->deleted.rows[24], 1)), 24);
}

TEST_F(RowStoreTest, HoldsMoreThanAHundredThousandRowsWithUniqueIds) {
  ReportObject* report = newReport({DATATYPE_LONG, DATATYPE_CHAR});
  // Well beyond what a 16-bit index could count, so a narrowed row number would show up in the
  // ids, values or positions below.
  constexpr int32_t kRows = 150000;
  for (int32_t row = 0; row < kRows; ++row) {
    tblStoreValue(report, row, 1, longValue(row));
    tblStoreValue(report, row, 2, textValue(std::to_string(row)));
  }
  const RowBuffer& primary = report->table->primary;
  ASSERT_EQ(primary.count, kRows);
  EXPECT_GE(primary.capacity, kRows);
  EXPECT_EQ(report->table->rowIdCounter, kRows);
  for (int32_t row = 0; row < kRows; ++row) {
    const RowRecord* record = primary.rows[row];
    // Ids are one more than the row index as long as rows are only appended to a fresh table.
    ASSERT_EQ(record->status->rowId, row + 1);
    ASSERT_EQ(longAt(rowSlot(record, 1)), row);
    ASSERT_STREQ(static_cast<const char*>(rowSlot(record, 2)), std::to_string(row).c_str());
    ASSERT_EQ(record->status->views[0]->top, row * kDetailHeight);
  }
}

TEST_F(RowStoreTest, RowIdsStartAgainAfterAllRowsAreFreed) {
  ReportObject* report = newReport({DATATYPE_LONG});
  for (int32_t row = 0; row < 3; ++row) tblStoreValue(report, row, 1, nullptr);
  // The second number is the row index that must fit, not a count. Neither this call nor
  // tblNewRowRecord raises the buffer's count, so the test sets it itself; tblFreeAllRows would
  // otherwise not know of the row.
  tblGrowRowArray(report, &report->table->filtered, 0);
  tblNewRowRecord(report, report->table->filtered.rows, 0);
  report->table->filtered.count = 1;
  // The counter belongs to the table, not to a buffer: three primary rows took 1 to 3, so the
  // first filtered row gets 4.
  EXPECT_EQ(report->table->filtered.rows[0]->status->rowId, 4);

  tblFreeAllRows(report, 0);
  EXPECT_EQ(report->table->rowIdCounter, 0);
  EXPECT_EQ(report->table->filtered.rows, nullptr);
  tblStoreValue(report, 0, 1, nullptr);
  EXPECT_EQ(report->table->primary.rows[0]->status->rowId, 1);
}

TEST_F(RowStoreTest, NewRowsStackInRowsAcrossLines) {
  ReportObject* report = newReport({DATATYPE_LONG});
  report->rowsAcross = 3;
  for (int32_t row = 0; row < 7; ++row) tblStoreValue(report, row, 1, nullptr);
  std::vector<int32_t> tops;
  for (int32_t row = 0; row < 7; ++row) tops.push_back(report->table->primary.rows[row]->status->views[0]->top);
  // The top is the row index divided by three, rounded down, times the detail height of 20: row 5
  // gives 1 * 20, row 6 gives 2 * 20.
  EXPECT_EQ(tops, (std::vector<int32_t>{0, 0, 0, 20, 20, 20, 40}));
  EXPECT_EQ(report->table->primary.rows[6]->status->views[0]->height, kDetailHeight);
}

// A blob item whose temporary storage element is a real file.
OleColumnItem* newItem(RowStoreTest& test, const std::string& path) {
  std::ofstream(path) << "data";
  auto* item = static_cast<OleColumnItem*>(shPoolAlloc(test.heap, sizeof(OleColumnItem), RowStoreTest::kRowTag));
  item->storageFile = static_cast<char*>(test.textValue(path));
  // Minus one marks an item that has not been told its place; the delete tests read row to see
  // which items were told.
  item->row = -1;
  item->buffer = -1;
  return item;
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// Adds rows with blob items whose files exist on disk, so a test can see by the missing file that
// an item was really released. The paths are kept as plain strings beside the items, because an
// item and its file name are gone from the pool by the time the file is looked for.
class RowDeleteTest : public RowStoreTest {
 protected:
  // Rows 0..3 with their index in column 1 and a blob item in column 2.
  ReportObject* reportWithItems(bool updatable) {
    ReportObject* report = newReport({DATATYPE_LONG, DATATYPE_BLOB});
    if (updatable) report->table->updateTable = static_cast<char*>(textValue("t"));
    for (int32_t row = 0; row < 4; ++row) {
      tblStoreValue(report, row, 1, longValue(row));
      paths.push_back(::testing::TempDir() + "rows_item_" + std::to_string(row));
      tblStoreValue(report, row, 2, newItem(*this, paths.back()));
    }
    return report;
  }
  // Removes the files of rows that a test left in place. Files already deleted make std::remove
  // fail, which is ignored.
  void TearDown() override {
    for (const std::string& path : paths) std::remove(path.c_str());
    RowStoreTest::TearDown();
  }
  std::vector<std::string> paths;
};

TEST_F(RowDeleteTest, LoadedRowOfAnUpdatableTableMovesToTheDeleteBufferWithoutItems) {
  ReportObject* report = reportWithItems(true);
  TableRecord* table = report->table;
  // The pointer is kept to show that deletion hands over the same row record and does not copy it.
  RowRecord* moved = table->primary.rows[1];
  tblDeleteRowToBuffer(report, 1, 0);

  ASSERT_EQ(table->deleted.count, 1);
  EXPECT_EQ(table->deleted.rows[0], moved);
  EXPECT_EQ(longAt(rowSlot(moved, 1)), 1);
  // The item is dropped on the move while the plain value stays, so a row in the delete buffer has
  // a null in its blob column.
  EXPECT_EQ(rowSlot(moved, 2), nullptr);
  EXPECT_FALSE(fileExists(paths[1]));
  ASSERT_EQ(table->primary.count, 3);
  // The rows behind the gap move up by one, and the slot vacated at the end must be null.
  EXPECT_EQ(table->primary.rows[3], nullptr);
  for (int32_t row = 0; row < 3; ++row) {
    // Row 0 is untouched; slots 1 and 2 now hold the former rows 2 and 3.
    EXPECT_EQ(longAt(rowSlot(table->primary.rows[row], 1)), row < 1 ? row : row + 1);
  }
  // The rows that moved up know their new index; the one that stayed was not told.
  EXPECT_EQ(static_cast<OleColumnItem*>(rowSlot(table->primary.rows[1], 2))->row, 1);
  EXPECT_EQ(static_cast<OleColumnItem*>(rowSlot(table->primary.rows[2], 2))->row, 2);
  EXPECT_EQ(static_cast<OleColumnItem*>(rowSlot(table->primary.rows[0], 2))->row, -1);
}

TEST_F(RowDeleteTest, NewRowsAndRowsOfTablesWithoutUpdateAreFreed) {
  struct Case {
    bool updatable;
    bool newRow;
  };
  // Each case has one reason for freeing: a new row in an updatable table, then a loaded row in a
  // table without an update table.
  for (Case deletion : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(deletion.updatable);
    ReportObject* report = reportWithItems(deletion.updatable);
    if (deletion.newRow) report->table->primary.rows[2]->status->flags |= ROWFLAG_NEW;
    uint32_t before = livePieces();
    tblDeleteRowToBuffer(report, 2, 0);
    EXPECT_EQ(report->table->deleted.count, 0);
    EXPECT_EQ(report->table->primary.count, 3);
    EXPECT_FALSE(fileExists(paths[2]));
    // The row, its view-state array and view state, its value, its item and
    // the item's file name.
    EXPECT_EQ(livePieces(), before - 6);
    tblFreeAllRows(report, 0);
    // The next round adds its own four paths, and paths[2] has to mean that round's row. The file
    // names are the same in both rounds, so TearDown still finds the files.
    paths.clear();
  }
}

TEST_F(RowDeleteTest, KeepSlotLeavesTheGapAndNullsAFreedRow) {
  ReportObject* report = reportWithItems(false);
  // With the last argument 1 the rows do not close up: the count stays 4, row 1 keeps its index,
  // and code walking the buffer has to expect a null slot.
  tblDeleteRowToBuffer(report, 0, 1);
  EXPECT_EQ(report->table->primary.count, 4);
  EXPECT_EQ(report->table->primary.rows[0], nullptr);
  EXPECT_EQ(longAt(rowSlot(report->table->primary.rows[1], 1)), 1);
}

// Group values hung on view states go with them, strings and cumulative
// holders by reference.
TEST_F(RowStoreTest, FreeingRowViewsReleasesGroupValuesByKind) {
  ReportObject* report = newReport({DATATYPE_LONG});
  // One group without columns of its own is enough to give each view state a groupValues slot,
  // which is filled below.
  auto* group = zeroed<GroupRecord>(groupRecordSize(0));
  report->groups = group;
  report->groupCount = 1;
  ExprNode* sum = zeroed<ExprNode>();
  sum->type = NODE_SUM;
  ExprNode* firstText = zeroed<ExprNode>();
  firstText->type = NODE_FIRST + 1;  // of a string argument
  ExprNode* cumulative = zeroed<ExprNode>();
  cumulative->type = NODE_CUMSUM;
  // The record ends in an open array, so its size is the offset of that array plus three pointers.
  // The values block below is sized the same way.
  auto* list = zeroed<AggregateList>(offsetof(AggregateList, slots) + 3 * sizeof(ExprNode*));
  list->count = 3;
  list->slots[0] = sum;
  list->slots[1] = firstText;
  list->slots[2] = cumulative;
  group->aggregates = list;
  // Makes the row set list before the baseline is taken, so that the list itself is not counted as
  // a leak.
  gfRowSetListFresh(report);
  uint32_t baseline = livePieces();

  auto* text = static_cast<RefString*>(shPoolAlloc(heap, sizeof(RefString) + 2, kRowTag));
  // Two rows will point to the same string and the same holder, hence two references each. The
  // number in the first slot is separate for each row.
  text->references = 2;
  auto* holder = static_cast<CumulativeSumHolder*>(shPoolAlloc(heap, sizeof(CumulativeSumHolder), kRowTag));
  holder->references = 2;
  for (int32_t row = 0; row < 2; ++row) {
    tblStoreValue(report, row, 1, longValue(row));
    auto* values = static_cast<AggregateValues*>(
        shPoolAlloc(heap, offsetof(AggregateValues, values) + 3 * sizeof(void*), kRowTag));
    values->count = 3;
    values->shares = 0;
    // The order must match the aggregate list: the node type in slot n tells how the value in slot
    // n is released.
    values->values[0] = numberValue(row);
    values->values[1] = text;
    values->values[2] = holder;
    report->table->primary.rows[row]->status->views[0]->groupValues[0] = values;
  }

  tblFreeRowViews(report, report->table->primary.rows, 0);
  // Freeing the views of row 0 gives up one reference; the one left belongs to row 1 and goes with
  // tblFreeAllRows, after which the pieces themselves are gone.
  EXPECT_EQ(text->references, 1);
  EXPECT_EQ(holder->references, 1);
  tblFreeAllRows(report, 0);
  EXPECT_EQ(livePieces(), baseline);
}

// A view state is freed with its row even when no live window names it: a
// report without a window, or a sharing control already gone.
TEST_F(RowStoreTest, ViewStatesOfWindowlessAndDeadViewsAreFreed) {
  ReportObject* report = newReport({DATATYPE_LONG});
  // Two views are claimed though the report has no window and nothing shares its rows, so each row
  // gets a second view state without a control behind it.
  report->table->viewCount = 2;
  gfRowSetListFresh(report);
  uint32_t baseline = livePieces();
  tblGrowRowArray(report, &report->table->primary, 0);
  tblNewRowRecord(report, report->table->primary.rows, 0);
  report->table->primary.count = 1;
  report->table->primary.rows[0]->status->views[1]->owningWindow = 0x4321;  // never a window
  tblFreeAllRows(report, 0);
  EXPECT_EQ(livePieces(), baseline);
}

TEST_F(RowStoreTest, FreeingEveryBufferLeavesOnlyTheFreshRowSetList) {
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_NUMBER});
  TableRecord* table = report->table;
  table->updateTable = static_cast<char*>(textValue("t"));
  gfRowSetListFresh(report);
  uint32_t baseline = livePieces();
  for (int32_t row = 0; row < 500; ++row) {
    tblStoreValue(report, row, 1, textValue("row " + std::to_string(row)));
    tblStoreValue(report, row, 2, numberValue(row));
  }
  // Edits rows 0, 7, 14 and so on, 72 in number, each of which then owns a saved original besides
  // its value.
  for (int32_t row = 0; row < 500; row += 7) tblSetValue(report, row, 1, textValue("edited"));
  // Deleting at index 3 forty times removes the original rows 3 to 42, six of them edited, so the
  // delete buffer holds rows with and without originals.
  for (int count = 0; count < 40; ++count) tblDeleteRowToBuffer(report, 3, 0);
  // Nine is the highest index needed, which makes room for the ten rows created next.
  tblGrowRowArray(report, &table->filtered, 9);
  for (int32_t row = 0; row < 10; ++row) tblNewRowRecord(report, table->filtered.rows, row);
  table->filtered.count = 10;
  // Set by hand to a value other than zero so that its reset can be seen below.
  table->primary.nestedRowCounter = 4;

  tblFreeAllRows(report, 0);
  EXPECT_EQ(livePieces(), baseline);
  EXPECT_EQ(table->primary.count + table->primary.capacity + table->primary.nestedRowCounter, 0);
  EXPECT_EQ(table->deleted.count + table->deleted.capacity, 0);
  EXPECT_EQ(table->filtered.count + table->filtered.capacity, 0);
  ASSERT_NE(report->rowSetList, nullptr);
  // The list is still there with one entry at version 0, although the stores and edits above had
  // raised its version.
  EXPECT_EQ(report->rowSetList->count, 1);
  EXPECT_EQ(report->rowSetList->entries[0].currentVersion, 0);
}

TEST_F(RowStoreTest, FreeingTheRowTagLeavesNoGlobalBlock) {
  // Taken with the pool already created, unlike blocksBefore, which SetUp took before that.
  std::size_t before = globalLiveBlockCount();
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_LONG});
  for (int32_t row = 0; row < 20000; ++row) {
    tblStoreValue(report, row, 1, textValue("x"));
    tblStoreValue(report, row, 2, longValue(row));
  }
  EXPECT_GT(globalLiveBlockCount(), before + 10);
  shPoolFreeTag(heap, kRowTag);
  // The report and its table were allocated under this tag, so neither may be touched from here
  // on.
  shPoolFreeTag(heap, kDefinitionTag);
  // What is left is the heap itself and at most the one spare block it keeps.
  EXPECT_LE(globalLiveBlockCount(), blocksBefore + 2);
}

TEST_F(RowStoreTest, CrossTableFreesRowsAndDefinitionAndColumnTablesTheirValues) {
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_LONG});
  // Counted before the names and texts are added, so the frees below must account for those as
  // well as for the rows.
  uint32_t baseline = livePieces();
  TableRecord* table = report->table;
  table->selectText = static_cast<char*>(textValue("select a, b from t"));
  table->columns[1].name = static_cast<char*>(textValue("a"));
  table->columns[1].dbName = static_cast<char*>(textValue("t.a"));
  table->columns[2].initial = static_cast<char*>(textValue("0"));
  table->flags = 0x10;
  for (int32_t row = 0; row < 5; ++row) tblStoreValue(report, row, 2, longValue(row));

  // Frees the rows but keeps the table: report->table is still read on the next lines, with its
  // flags cleared.
  gfCrossFreeRows(report);
  EXPECT_EQ(table->primary.count, 0);
  EXPECT_EQ(table->flags, 0);
  gfCrossFreeTable(report);
  EXPECT_EQ(report->table, nullptr);
  // The table record itself was part of the baseline.
  EXPECT_EQ(livePieces(), baseline - 1);

  auto* columns = static_cast<ColumnDescriptorTable*>(
      shPoolAlloc(heap, offsetof(ColumnDescriptorTable, entries) + 2 * sizeof(ColumnDescriptor), kRowTag));
  columns->count = 2;
  columns->entries[0] = {1, -1, textValue("arg")};
  // A null value must be passed over while the table is freed.
  columns->entries[1] = {2, -1, nullptr};
  // Works although report->table is null by now; the table, and the value of its first entry, come
  // from the report's pool.
  tblFreeColumnTable(report, columns);
  EXPECT_EQ(livePieces(), baseline - 1);
}

}  // namespace
