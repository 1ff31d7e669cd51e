// The DATA statement: rows filled value by value across the columns that
// take values, each literal form against each column type, and the rows
// kept as the table's data-statement rows with the primary buffer empty.
#include <gtest/gtest.h>

#include <cstring>

#include "data/row_records.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

using DataStatementTest = CompileTest;

// Each test compiles a table with a data statement and reads the stored rows back, or checks that
// a literal is refused, which shows as a null report. value() hands out the untyped slot of one
// row: rows count from 0 and columns from 1, and a null result means that the column holds nothing
// in that row. It checks no bounds, so tests assert the report, and where it matters the row
// count, before using it. The caller casts the slot to the storage type of the column, which has
// to match the declared type.
const void* value(const ReportObject* report, int row, int column) {
  return rowSlot(report->table->dataRows[row], column);
}

TEST_F(DataStatementTest, ValuesFillRowsColumnByColumn) {
  ReportObject* report = compiled(release6(
      "table(column=(type=long name=a dbname=\"a\") column=(type=char(4) name=b dbname=\"b\")"
      " column=(type=number name=c dbname=\"c\"))\r\n"
      "data(1, \"x\", 1.5, 2 \"y\" -2.5 3, \"z\", 3e2, 4)"));
  ASSERT_NE(report, nullptr);
  const TableRecord* table = report->table;
  ASSERT_EQ(table->dataRowCount, 4) << "seven values over three columns: two rows, then one of one value";
  EXPECT_EQ(table->primary.count, 0);
  EXPECT_EQ(table->primary.rows, nullptr);
  EXPECT_EQ(*static_cast<const int32_t*>(value(report, 0, 1)), 1);
  EXPECT_STREQ(static_cast<const char*>(value(report, 0, 2)), "x");
  EXPECT_EQ(*static_cast<const double*>(value(report, 1, 3)), -2.5);
  EXPECT_EQ(*static_cast<const double*>(value(report, 2, 3)), 300.0);
  EXPECT_EQ(*static_cast<const int32_t*>(value(report, 3, 1)), 4);
  // The last row ends after its first value, so its other columns stay null instead of getting a
  // zero or an empty text.
  EXPECT_EQ(value(report, 3, 2), nullptr);
  EXPECT_EQ(value(report, 3, 3), nullptr);
  for (int row = 0; row < table->dataRowCount; ++row) {
    const RowStatus* status = table->dataRows[row]->status;
    // Row ids start at 1 while the row array starts at 0.
    EXPECT_EQ(status->rowId, row + 1);
    EXPECT_EQ(status->views, nullptr) << "no view shows the definition's rows";
  }
  EXPECT_EQ(table->dataStorage, 0);
}

TEST_F(DataStatementTest, ComputedAndBlobColumnsTakeNoValue) {
  // The values skip the blob in column 1 and the computed column 3, so 1 and "one" land in columns
  // 2 and 4 as declared. After linking, b is read as column 3 and column 4 is empty.
  ReportObject* report = compiled(release6(
      "table(column=(type=blob name=p dbname=\"p\") column=(type=long name=a dbname=\"a\")"
      " column=(name=twice compute=\"a * 2\") column=(type=char(3) name=b dbname=\"b\") data.storage=disk)\r\n"
      "data(1 \"one\" 2 \"two\")"));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->table->dataRowCount, 2);
  EXPECT_EQ(value(report, 0, 1), nullptr);
  EXPECT_EQ(*static_cast<const int32_t*>(value(report, 1, 2)), 2);
  EXPECT_STREQ(static_cast<const char*>(value(report, 1, 3)), "two") << "linking closed the computed column's gap";
  EXPECT_EQ(value(report, 1, 4), nullptr);
  EXPECT_EQ(report->table->dataStorage, 1) << "the data storage comes back after the statement";

  // With no column to take a value, an empty list is valid and produces no rows.
  ReportObject* none = compiled(release6("table(column=(type=blob name=p dbname=\"p\"))\r\ndata()"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->table->dataRowCount, 0);
}

// Which literal each column type takes: the acceptance matrix.
TEST_F(DataStatementTest, LiteralFormsAgainstColumnTypes) {
  // One row of the matrix: a column type and, for each literal form, whether a column of that type
  // takes it.
  struct TypeCase {
    const char* type;
    bool text, number, date, time, dateTime;
  };
  const TypeCase types[] = {
      {"char(9)", true, false, false, false, false},   {"number", false, true, false, false, false},
      {"decimal(2)", false, true, false, false, false}, {"real", false, true, false, false, false},
      {"long", false, true, false, false, false},      {"ulong", false, true, false, false, false},
      {"date", false, false, true, false, true},       {"time", false, false, false, true, false},
      {"datetime", false, false, true, true, true},
  };
  struct Literal {
    const char* text;
    // Points at the TypeCase flag that answers for this literal, so type.*accepted looks up the
    // cell of the matrix without a switch over the forms.
    bool TypeCase::*accepted;
  };
  const Literal literals[] = {{"\"word\"", &TypeCase::text},         {"12", &TypeCase::number},
                              {"1.25", &TypeCase::number},           {"2024-02-29", &TypeCase::date},
                              {"13:14:15", &TypeCase::time},         {"2024-02-29 13:14:15", &TypeCase::dateTime}};
  // Runs the 9 types against 6 literals, each pair in a compile of its own so that one refusal
  // can't hide another. The less obvious cells: whole-number columns take 1.25, a date column
  // takes a date with a time but a time column doesn't, and a datetime column takes a date, a time
  // or both.
  for (const TypeCase& type : types) {
    for (const Literal& literal : literals) {
      const std::string source = release6("table(column=(type=" + std::string(type.type) + " dbname=\"x\"))\r\ndata(" +
                                          literal.text + ")");
      EXPECT_EQ(compile(source) != nullptr, type.*literal.accepted) << type.type << " " << literal.text;
    }
    EXPECT_NE(compile(release6("table(column=(type=" + std::string(type.type) + " dbname=\"x\"))\r\ndata(null)")), nullptr)
        << "null fits every column";
  }
}

TEST_F(DataStatementTest, StoredFormsOfEachType) {
  ReportObject* report = compiled(release6(
      "table(column=(type=decimal(2) dbname=\"d\") column=(type=real dbname=\"r\") column=(type=ulong dbname=\"u\")"
      " column=(type=date dbname=\"day\") column=(type=datetime dbname=\"at\") column=(type=time dbname=\"t\")"
      " column=(type=long dbname=\"l\"))\r\n"
      "data(1.005, 0.5, 4294967295, 2024-02-29 13:14:15, 2024-02-29, 06:07:08.25, -7.9)"));
  ASSERT_NE(report, nullptr);
  char decimal[DEC_TEXT_SIZE];
  // The digit past the scale is a 5 and rounds up, so 1.005 at two places becomes 1.01.
  EXPECT_STREQ(shDecToText(decimal, static_cast<const DEC*>(value(report, 0, 1))), "1.01") << "rounded to the scale";
  // 0.5 has an exact binary form, which makes comparing floats with == valid here.
  EXPECT_EQ(*static_cast<const float*>(value(report, 0, 2)), 0.5f);
  // The largest 32-bit unsigned value; it would not fit a signed long.
  EXPECT_EQ(*static_cast<const uint32_t*>(value(report, 0, 3)), 4294967295u);
  const auto* day = static_cast<const DateTimeValue*>(value(report, 0, 4));
  // Years are stored from 1900 and months from 0, while days are stored as written: 2024-02-29
  // becomes 124, 1 and 29.
  EXPECT_EQ(day->year, 124);
  EXPECT_EQ(day->month, 1);
  EXPECT_EQ(day->day, 29);
  EXPECT_EQ(day->hour, kNoTimePart) << "a date column keeps the date part only";
  const auto* at = static_cast<const DateTimeValue*>(value(report, 0, 5));
  // A date without a time in a datetime column means midnight, so the hour is 0 and not the
  // no-time marker that the date column holds.
  EXPECT_EQ(at->hour, 0);
  EXPECT_EQ(at->day, 29);
  const auto* time = static_cast<const DateTimeValue*>(value(report, 0, 6));
  // The reverse of the date column: a time column marks its date part as absent. The fraction .25
  // is held as 250000 microseconds.
  EXPECT_EQ(time->year, kNoDatePart);
  EXPECT_EQ(time->hour, 6);
  EXPECT_EQ(time->second, 8);
  EXPECT_EQ(time->microseconds, 250000u);
  // The fraction is cut off toward zero; rounding would give -8.
  EXPECT_EQ(*static_cast<const int32_t*>(value(report, 0, 7)), -7);
}

TEST_F(DataStatementTest, ErrorsAndEnds) {
  const char* table = "table(column=(type=long dbname=\"a\") column=(type=char(3) dbname=\"b\"))\r\n";
  const char* broken[] = {
      "data(1, 2)",         // a number for a text column
      "data(\"1\")",        // a text for a number column
      "data(1, \"x\", nil)",  // a word other than null
      "data(1, \"x\", - \"y\")",  // a minus before a text
      "data(2024-13-01)",    // a date that does not parse
      "data(1 + 2)",          // an operator ends the values, and ")" must follow
  };
  // The table has a long column and then a char column, so a literal is judged by the column whose
  // turn it is, not by its place in the source alone.
  for (const char* statement : broken) EXPECT_EQ(compile(release6(std::string(table) + statement)), nullptr) << statement;
  // null is accepted in any letter case and takes up a column like other values: four values over
  // two columns make two full rows.
  ReportObject* report = compiled(release6(std::string(table) + "data(1, \"x\", NULL, Null)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->table->dataRowCount, 2);
}

}  // namespace
