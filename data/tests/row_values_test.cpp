// Storing and editing row values: sequences of stores and edits with the
// values, originals and flags they must leave, the buffers an edit can
// address, and the deep copy of a row by column type.
#include "data/row_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_set_list.h"
#include "data/tests/row_fixture.h"
#include "ole/column_items.h"

namespace {

// Runs stores and edits on row values and checks what the row remembers of them. tblStoreValue
// acts as loading, tblSetValue as editing: an edit flags the row and, unless the row is new, keeps
// the first value in an array of originals. The parameterised test replays the steps of each
// SequenceCase on row 0, compares flags, originals, change counts and values, then frees the rows
// and checks the pool. Two further tests cover edits addressed by buffer number and the deep copy
// from one row to another.
enum class Op { Store, Edit, MarkNew };

struct Step {
  Op op;
  int16_t column;
  // Also left empty for MarkNew, so that no value is allocated for a step that would not hand it
  // on.
  std::optional<int32_t> value;  // nullopt: NULL
};

// Three states must be told apart. An original that was NULL is a null pointer, so a column that
// was not edited needs a marker of its own, ROW_ORIGINAL_NOT_SAVED.
enum class Original { NotSaved, Null, Value };

struct ColumnExpect {
  int16_t column;
  std::optional<int32_t> current;
  Original original;
  // Read only when original is Value.
  int32_t originalValue;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  uint16_t flags;
  // False means that the originals array itself is absent; the original expected for each column
  // is then not compared.
  bool hasOriginals;
  std::vector<ColumnExpect> columns;
};

// Three long columns; column 2 is a key column.
const SequenceCase kSequences[] = {
    {"loaded row keeps no originals",
     {{Op::Store, 1, 5}, {Op::Store, 2, 6}},
     0,
     false,
     {{1, 5, Original::NotSaved, 0}, {2, 6, Original::NotSaved, 0}, {3, std::nullopt, Original::NotSaved, 0}}},
    {"edit of a loaded row saves the original",
     {{Op::Store, 1, 5}, {Op::Store, 2, 6}, {Op::Edit, 1, 7}},
     ROWFLAG_MODIFIED,
     true,
     {{1, 7, Original::Value, 5}, {2, 6, Original::NotSaved, 0}}},
    {"second edit frees the first and keeps the original",
     {{Op::Store, 1, 5}, {Op::Edit, 1, 7}, {Op::Edit, 1, 8}},
     ROWFLAG_MODIFIED,
     true,
     {{1, 8, Original::Value, 5}}},
    {"edit of a NULL value saves a NULL original",
     {{Op::Store, 2, 6}, {Op::Edit, 1, 7}},
     ROWFLAG_MODIFIED,
     true,
     {{1, 7, Original::Null, 0}, {2, 6, Original::NotSaved, 0}}},
    {"edit to NULL keeps the original",
     {{Op::Store, 1, 5}, {Op::Edit, 1, std::nullopt}},
     ROWFLAG_MODIFIED,
     true,
     {{1, std::nullopt, Original::Value, 5}}},
    {"key edit of a loaded row",
     {{Op::Store, 1, 5}, {Op::Store, 2, 6}, {Op::Edit, 2, 9}},
     ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED,
     true,
     {{2, 9, Original::Value, 6}}},
    {"new row saves nothing and never flags a key change",
     {{Op::Store, 1, 5}, {Op::MarkNew, 0, {}}, {Op::Edit, 1, 7}, {Op::Edit, 2, 9}, {Op::Edit, 2, 10}},
     ROWFLAG_NEW | ROWFLAG_MODIFIED,
     false,
     {{1, 7, Original::NotSaved, 0}, {2, 10, Original::NotSaved, 0}}},
    {"store over a value frees it",
     {{Op::Store, 1, 5}, {Op::Store, 1, 6}},
     0,
     false,
     {{1, 6, Original::NotSaved, 0}}},
};

// Found by the test framework through its argument type, so a failing case is reported by its
// name.
void PrintTo(const SequenceCase& sequence, std::ostream* out) { *out << sequence.name; }

class RowSequenceTest : public RowStoreTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(RowSequenceTest, LeavesValuesOriginalsAndFlags) {
  const SequenceCase& sequence = GetParam();
  ReportObject* report = newReport({DATATYPE_LONG, DATATYPE_LONG, DATATYPE_LONG});
  // Column 0 holds the row status, so index 2 is the second value column.
  report->table->columns[2].flags = TCFLAG_KEY;
  // The list must exist before the steps, as its entry's version is compared with the number of
  // changes, and before the baseline, as it outlives the rows.
  gfRowSetListFresh(report);
  uint32_t baseline = livePieces();

  int32_t changes = 0;
  for (const Step& step : sequence.steps) {
    void* value = step.value ? longValue(*step.value) : nullptr;
    if (step.op == Op::MarkNew) {
      // Needs a store before it, since row 0 does not exist until then. Marking is not a change of
      // a value and skips the count below.
      report->table->primary.rows[0]->status->flags |= ROWFLAG_NEW;
      continue;
    }
    void* stored = step.op == Op::Store ? tblStoreValue(report, 0, step.column, value)
                                        : tblSetValue(report, 0, step.column, value);
    // The row takes over the very piece it is given, so the caller must not free it after a
    // successful call.
    EXPECT_EQ(stored, value);
    ++changes;
  }

  ASSERT_EQ(report->table->primary.count, 1);
  RowRecord* row = report->table->primary.rows[0];
  RowStatus* status = row->status;
  EXPECT_EQ(status->flags, sequence.flags);
  EXPECT_EQ(status->originals != nullptr, sequence.hasOriginals);
  // Stores and edits both count, and so does each repeat. The sequence for a new row has one store
  // and three edits, which makes 4.
  EXPECT_EQ(status->changeCount, changes);
  EXPECT_EQ(report->rowSetList->entries[0].currentVersion, changes);
  for (const ColumnExpect& expect : sequence.columns) {
    SCOPED_TRACE(expect.column);
    const void* current = rowSlot(row, expect.column);
    if (expect.current) {
      ASSERT_NE(current, nullptr);
      EXPECT_EQ(longAt(current), *expect.current);
    } else {
      EXPECT_EQ(current, nullptr);
    }
    // Without the array there is nothing to index; reading originals here would go through a null
    // pointer.
    if (!sequence.hasOriginals) continue;
    void* original = status->originals[expect.column];
    switch (expect.original) {
      case Original::NotSaved:
        EXPECT_EQ(original, ROW_ORIGINAL_NOT_SAVED);
        break;
      case Original::Null:
        EXPECT_EQ(original, nullptr);
        break;
      case Original::Value:
        ASSERT_NE(original, nullptr);
        // The marker is not null either, so it has to be ruled out before longAt reads through the
        // pointer.
        ASSERT_NE(original, ROW_ORIGINAL_NOT_SAVED);
        EXPECT_EQ(longAt(original), expect.originalValue);
        break;
    }
  }

  // Every replaced value was freed on the way, and the rest goes with the rows.
  tblFreeAllRows(report, 0);
  EXPECT_EQ(livePieces(), baseline);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RowSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // Names of parameterised tests may hold only letters, digits and
                             // underscores: "edit to NULL keeps the original" becomes
                             // edit_to_NULL_keeps_the_original. The cast is needed because isalnum
                             // is undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(RowStoreTest, EditAddressesTheBufferByNumber) {
  ReportObject* report = newReport({DATATYPE_LONG});
  TableRecord* table = report->table;
  for (int32_t row = 0; row < 3; ++row) tblStoreValue(report, row, 1, longValue(row));
  // Row 1 to the delete buffer, row 2 (now row 1) to the filter buffer.
  table->updateTable = static_cast<char*>(textValue("t"));
  tblDeleteRowToBuffer(report, 1, 0);
  tblGrowRowArray(report, &table->filtered, 0);
  // Moves the row by its pointer. Clearing the primary slot and lowering the count keep the row in
  // one buffer only; left in both, it would be reached twice when rows are freed.
  table->filtered.rows[table->filtered.count++] = table->primary.rows[1];
  table->primary.rows[1] = nullptr;
  --table->primary.count;

  EXPECT_NE(tblSetBufferValue(report, ROWBUFFER_DELETE, 0, 1, longValue(10)), nullptr);
  EXPECT_NE(tblSetBufferValue(report, ROWBUFFER_FILTER, 0, 1, longValue(20)), nullptr);
  EXPECT_EQ(longAt(rowSlot(table->deleted.rows[0], 1)), 10);
  // A row in the delete buffer is edited like a loaded one: 10 replaces the value and the 1 it was
  // loaded with is saved.
  EXPECT_EQ(longAt(table->deleted.rows[0]->status->originals[1]), 1);
  EXPECT_EQ(longAt(rowSlot(table->filtered.rows[0], 1)), 20);
  // Each buffer has a row 0, so this shows that the two edits did not reach the primary one.
  EXPECT_EQ(longAt(rowSlot(table->primary.rows[0], 1)), 0);

  void* ignored = longValue(30);
  // There is no buffer 3. The call returns null and leaves the value with the caller, who still
  // has to free it.
  EXPECT_EQ(tblSetBufferValue(report, 3, 0, 1, ignored), nullptr);
  EXPECT_EQ(longAt(ignored), 30);
  shPoolFree(heap, ignored);
}

TEST_F(RowStoreTest, CopyDuplicatesEveryCopyableTypeAndFreesWhatTheTargetHeld) {
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATE, DATATYPE_TIMESTAMP,
                                    DATATYPE_BLOB, DATATYPE_DECIMAL, DATATYPE_REAL, DATATYPE_LONG, DATATYPE_ULONG,
                                    9});
  TableRecord* table = report->table;
  unsigned char bytes[32];
  // Distinct bytes other than zero, so a copy that stops short or starts at the wrong place does
  // not compare equal.
  for (unsigned index = 0; index < sizeof(bytes); ++index) bytes[index] = static_cast<unsigned char>(index + 1);
  tblStoreValue(report, 0, 1, textValue("abc"));
  tblStoreValue(report, 0, 2, numberValue(2.5));
  tblStoreValue(report, 0, 3, copyOf(bytes, 12));
  tblStoreValue(report, 0, 4, copyOf(bytes, 32));
  tblStoreValue(report, 0, 5, zeroed<OleColumnItem>());
  tblStoreValue(report, 0, 6, copyOf(bytes, 16));
  tblStoreValue(report, 0, 7, copyOf(bytes, 4));
  tblStoreValue(report, 0, 8, longValue(-8));
  tblStoreValue(report, 0, 9, copyOf(bytes, 4));
  tblStoreValue(report, 0, 10, copyOf(bytes, 2));
  for (int16_t column = 1; column <= 10; ++column) {
    // The type does not matter for these values, as they are there to be freed; the blob column
    // alone needs a real item, because items are released differently.
    tblStoreValue(report, 1, column, column == 5 ? zeroed<OleColumnItem>() : longValue(99));
  }
  int32_t changesBefore = table->primary.rows[1]->status->changeCount;
  uint32_t piecesBefore = livePieces();

  // The target comes first: row 1 receives the values of row 0.
  tblCopyRowValues(report, table->primary.rows, 1, table->primary.rows, 0);

  const RowRecord* source = table->primary.rows[0];
  const RowRecord* copy = table->primary.rows[1];
  // Bytes compared per column, where 0 means that the column is not copied and must end up null.
  // That holds for the blob and for the last column with its type 9. The text counts 4 bytes,
  // "abc" and its terminator.
  const uint32_t sizes[] = {4, 8, 12, 32, 0, 16, 4, 4, 4, 0};
  for (int16_t column = 1; column <= 10; ++column) {
    SCOPED_TRACE(column);
    uint32_t size = sizes[column - 1];
    if (size == 0) {
      EXPECT_EQ(rowSlot(copy, column), nullptr);
      continue;
    }
    // Equal content at a different address: shared pieces would be freed twice when both rows go.
    ASSERT_NE(rowSlot(copy, column), rowSlot(source, column));
    EXPECT_EQ(std::memcmp(rowSlot(copy, column), rowSlot(source, column), size), 0);
  }
  // The copy counts as one change of the target row, however many columns it fills.
  EXPECT_EQ(table->primary.rows[1]->status->changeCount, changesBefore + 1);
  // Ten old values went, eight copies came.
  EXPECT_EQ(livePieces(), piecesBefore - 2);
}

}  // namespace
