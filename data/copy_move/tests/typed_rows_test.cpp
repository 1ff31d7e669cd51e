// Typed data blocks: conversions by value and column type under a
// comma-decimal locale, the 11-byte date record, and failing blocks that
// keep the rows that were there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/change_blob/tests/change_blob_fixture.h"
#include "data/copy_move/typed_rows.h"
#include "engine/engine_module.h"
#include "format/locale.h"
#include "platform/kernel/tests/temporary_directory.h"

// Loads typed blocks with tblLoadTypedRows and compares the raw bytes of the resulting row slots
// with the expected values. A block holds only pointers: into the fixture's descriptions and row
// pointers, and into the values of the test. Building another block overwrites the fixture's
// arrays, so just one block is usable at a time. The locale is changed for each test and put back
// afterwards, since the text conversions depend on it.
class TypedRowsTest : public ChangeBlobTest {
 public:
  void SetUp() override {
    ChangeBlobTest::SetUp();
    gfEngineRegister();
    settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\nsDecimal=,\r\nsThousand=.\r\niDate=1\r\n");
    // Has to follow the write, as this call takes up the new separators and the day-first date
    // order.
    fmtLoadLocale();
  }
  void TearDown() override {
    // Empties the [intl] section and loads the locale again, so that the comma decimal does not
    // reach later tests.
    settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n");
    fmtLoadLocale();
    ChangeBlobTest::TearDown();
  }

  // A block over `values` (per row, per column) with the value types.
  TypedDataBlock block(const std::vector<uint8_t>& types, std::vector<std::vector<const void*>>& values,
                       uint16_t flags) {
    // Every description is zero except for its type byte, the one field the loader reads.
    descriptions.assign(types.size() * TYPED_COLUMN_DESCRIPTION_SIZE, 0);
    for (std::size_t c = 0; c < types.size(); ++c) {
      descriptions[c * TYPED_COLUMN_DESCRIPTION_SIZE + TYPED_COLUMN_TYPE_OFFSET] = types[c];
    }
    rowPointers.clear();
    // Stores the address of each row's own array, so the values must outlive the block and must
    // not be resized while it is in use.
    for (auto& row : values) rowPointers.push_back(row.data());
    return TypedDataBlock{static_cast<int32_t>(types.size()), static_cast<int32_t>(values.size()),
                          rowPointers.data(), descriptions.data(), 0, flags};
  }

  void addRowsForKeeping(ReportObject* report) {
    tblStoreValue(report, 0, 1, textValue("kept"));
  }

  TemporarySettingsDirectory settings;
  std::vector<uint8_t> descriptions;
  std::vector<const void* const*> rowPointers;
};

TEST_F(TypedRowsTest, ConvertsTextsUnderTheLocaleAndDateRecords) {
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_REAL, DATATYPE_DATE, DATATYPE_NUMBER});
  // With a length of 4 the text "abcdefgh" is expected to be cut to "abcd".
  report->table->columns[1].length = 4;
  const char* longText = "abcdefgh";
  const char* amount = "1.234,5";
  // The year is in bytes 4 and 5, low byte first: 0x07E8 is 2024. The month byte counts from 1.
  const uint8_t record[11] = {0, 0, 0, 0, 0xE8, 0x07, 3, 15, 0, 0, 0};  // 2024-03-15
  int16_t small = -7;
  std::vector<std::vector<const void*>> values = {{longText, amount, amount, record, &small}};
  // Both flags are set, so a single call resets the control, stores the row and finishes the load.
  TypedDataBlock typed = block({TYPED_TEXT, TYPED_TEXT, TYPED_TEXT, TYPED_DATE, TYPED_SHORT}, values,
                               TYPED_FIRST_BLOCK | TYPED_LAST_BLOCK);
  ASSERT_EQ(tblLoadTypedRows(&typed, report), 0);
  ASSERT_EQ(report->table->primary.count, 1);
  RowRecord* row = report->table->primary.rows[0];
  EXPECT_EQ(textOf(row), "abcd");
  EXPECT_EQ(numberOf(row), 1234.5);
  float single = 0;
  std::memcpy(&single, rowSlot(row, 3), sizeof single);
  // 1234.5 has an exact float form, which allows a comparison without tolerance.
  EXPECT_EQ(single, 1234.5f);
  DateTimeValue date;
  std::memcpy(&date, rowSlot(row, 4), sizeof date);
  EXPECT_EQ(date.year, 2024);
  // Months are stored from 0, so March, 3 in the record, reads back as 2.
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 15);
  double number = 0;
  std::memcpy(&number, rowSlot(row, 5), sizeof number);
  EXPECT_EQ(number, -7.0);
}

TEST_F(TypedRowsTest, AFailingFirstBlockKeepsTheRowsThatWereThere) {
  ReportObject* report = newTable();
  report->table->columns[1].length = 10;
  addRowsForKeeping(report);
  const char* name = "x";
  const char* badDate = "not a date";
  const char* goodDate = "15.03.2024";
  double number = 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> types;
    std::vector<std::vector<const void*>> values;
    int result;
  };
  // The last case fails in its second row, after the first row has been converted completely. That
  // first row must not reach the control either.
  std::vector<Case> cases = {
      {"one column too few", {TYPED_TEXT, TYPED_DOUBLE}, {{name, &number}}, TYPED_E_COLUMN_COUNT},
      {"a double for a date", {TYPED_TEXT, TYPED_DOUBLE, TYPED_DOUBLE}, {{name, &number, &number}}, TYPED_E_TYPE},
      {"a text that is no date",
       {TYPED_TEXT, TYPED_DOUBLE, TYPED_TEXT},
       {{name, &number, goodDate}, {name, &number, badDate}},
       TYPED_E_DATE_TEXT},
  };
  for (Case& c : cases) {
    // The first-block flag asks for a reset, so "kept" survives only if the failure is found
    // before the reset.
    TypedDataBlock typed = block(c.types, c.values, TYPED_FIRST_BLOCK);
    EXPECT_EQ(tblLoadTypedRows(&typed, report), c.result) << c.what;
    ASSERT_EQ(report->table->primary.count, 1) << c.what;
    EXPECT_EQ(textOf(report->table->primary.rows[0]), "kept") << c.what;
  }
  std::vector<std::vector<const void*>> good = {{name, &number, goodDate}};
  TypedDataBlock typed = block({TYPED_TEXT, TYPED_DOUBLE, TYPED_TEXT}, good, TYPED_FIRST_BLOCK);
  ASSERT_EQ(tblLoadTypedRows(&typed, report), 0);
  ASSERT_EQ(report->table->primary.count, 1);
  // The same control now takes a good block, and the reset replaces "kept" with the new row.
  EXPECT_EQ(textOf(report->table->primary.rows[0]), "x");
  EXPECT_EQ(dateOf(report->table->primary.rows[0]), 20240315);
  // Without the first-block flag nothing is reset and the same row is appended, giving two rows.
  typed.flags = TYPED_LAST_BLOCK;
  ASSERT_EQ(tblLoadTypedRows(&typed, report), 0);
  EXPECT_EQ(report->table->primary.count, 2);
}
