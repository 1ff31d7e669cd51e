// The ODBC driver on SQLite through Debian's SQLite ODBC driver, the
// embedded database that needs no server; read back with sqlite3.
#include <gtest/gtest.h>

#include <string>

#include "data/dbi/dbi_commands.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/containers/list.h"
#include "runtime/values/date_time_value.h"
#include "standins/tests/odbc_fixture.h"

namespace {

// Drives the ODBC driver against a SQLite file in the test's own temporary directory and checks
// the outcome from two sides. Statements go in through the fixture's connection and the engine's
// dbi routines; what reached the file is read back by a separate sqlite3 process. That process
// sees committed work only, so a test commits before reading back, or leaves the commit out to
// show that the row is gone. Each test gets a fresh fixture object and thus an empty database.
class SqliteTest : public OdbcDriverTest {
 public:
  std::string connectString() const {
    return std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + directory.file("report.db");
  }
  // The statement stands between double quotes in a shell command, so it must not hold a double
  // quote, dollar sign or backquote itself.
  std::string sqlite(const std::string& sql) const {
    return shellOutput("sqlite3 '" + directory.file("report.db") + "' \"" + sql + "\"");
  }
  TemporaryDirectory directory;
};

TEST_F(SqliteTest, StatementsRowCountsCommitAndRollback) {
  ASSERT_NE(connect(newReport("", "", connectString(), {0, 0})), nullptr);
  checkTransactions([this](const std::string& sql) { return sqlite(sql); });
  EXPECT_EQ(fetchBound(), "1:one\n2:O'Brien");
}

TEST_F(SqliteTest, DescribesLiteralsAndQuotes) {
  DbiBlock* block = connect(newReport("", "", connectString()));
  ASSERT_NE(block, nullptr);
  run("create table kinds (n integer, d double, t varchar(12), day date)");
  char text[] = "select n, d, t, day from kinds";
  ASSERT_EQ(dbiPrepare(block, text, 0), 0) << block->message;
  ShList* described = dbiExecute(block, 0);
  ASSERT_EQ(block->error, 0) << block->message;
  ASSERT_EQ(shListCount(described), 4u);
  // The list keeps its own reading position: each shListNext below moves one column on, so these
  // checks must stay in the order of the select list.
  auto* first = static_cast<DescribedColumn*>(shListFirst(described));
  EXPECT_STREQ(first->name, "n");
  EXPECT_EQ(first->dataType, DTC_LONG);
  EXPECT_EQ(static_cast<DescribedColumn*>(shListNext(described))->dataType, DTC_NUMBER);
  auto* third = static_cast<DescribedColumn*>(shListNext(described));
  EXPECT_EQ(third->dataType, DTC_CHAR);
  EXPECT_EQ(third->length, 12);
  EXPECT_EQ(static_cast<DescribedColumn*>(shListNext(described))->dataType, DTC_DATE);
  dbiCloseStatement(block);

  // Years count from 1900 and months from 0, so 124, 1, 29 is 29 February 2024; kNoTimePart as the
  // hour asks for a literal without a time.
  DateTimeValue day{0, 124, 1, 29, kNoTimePart, 0, 0, 0};
  std::string literal = dbiFormatString(block, &day);
  EXPECT_EQ(literal, "'2024-02-29'");
  EXPECT_EQ(run("insert into kinds (n, day) values (1, " + literal + ")"), 1);
  dbiCommitTransaction(&transaction);
  EXPECT_EQ(sqlite("select day from kinds"), "2024-02-29");

  char quoted[kDbiQuotedNameSize];
  dbiQuoteIdentifier(block, const_cast<char*>("odd\"name"), quoted);
  // The inner quote is doubled and the whole enclosed: 8 characters become 11.
  EXPECT_STREQ(quoted, "\"odd\"\"name\"");
  std::string quotes(128, '"');  // doubled, it would not fit the buffer
  dbiQuoteIdentifier(block, quotes.data(), quoted);
  // The driver writes nothing when it refuses a name, and the buffer still held the answer before,
  // so this also checks that it is emptied first.
  EXPECT_STREQ(quoted, "");
}

// The driver opens no second block on a connection (it answers commands 52
// and 203 with an error), so both routines give none and the connection
// goes on as before.
TEST_F(SqliteTest, NoSecondBlockIsOpenedAndTheConnectionGoesOn) {
  DbiBlock* block = connect(newReport("", "", connectString()));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(dbiOpenSecondBlock(block), nullptr);
  EXPECT_EQ(dbiOpenOfferedSecondBlock(block), nullptr);
  run("create table notes (n integer)");
  EXPECT_EQ(run("insert into notes values (1)"), 1);
  dbiCommitTransaction(&transaction);
  EXPECT_EQ(sqlite("select count(*) from notes"), "1");
}

TEST_F(SqliteTest, DisconnectingDropsWhatWasNotCommitted) {
  ASSERT_NE(connect(newReport("", "", connectString())), nullptr);
  run("create table notes (n integer)");
  // Committing the table by itself leaves only the row to the rollback; otherwise the table would
  // vanish too and the count below would fail.
  dbiCommitTransaction(&transaction);
  EXPECT_EQ(run("insert into notes values (1)"), 1);
  EXPECT_EQ(gfDisconnect(&transaction), 1);
  EXPECT_EQ(transaction.block, nullptr);
  EXPECT_EQ(sqlite("select count(*) from notes"), "0");
}

TEST_F(SqliteTest, ADecimalIdentityComesBackInTheEngineDecimalForm) {
  ASSERT_NE(connect(newReport("", "", connectString())), nullptr);
  run("create table serials (id integer primary key, name varchar(8))");
  run("insert into serials (name) values ('a')");
  run("insert into serials (name) values ('b')");
  // SQLite numbers the rows 1 and 2, so the last identity is 2; the second argument sets the
  // decimal places.
  EXPECT_EQ(decimalIdentity("serials", 0), "2");
  EXPECT_EQ(decimalIdentity("serials", 2), "2.00");
}

TEST_F(SqliteTest, AFailedStatementReportsTheDatabaseMessage) {
  DbiBlock* block = connect(newReport("", "", connectString()));
  ASSERT_NE(block, nullptr);
  char text[] = "select * from missing_table";
  char* statement = text;
  EXPECT_EQ(dbiExecuteImmediate(&transaction, statement), 0);
  EXPECT_NE(block->error, 0);
  EXPECT_NE(std::string(block->message).find("missing_table"), std::string::npos) << block->message;
  EXPECT_EQ(dbiCommitTransaction(&transaction), 1);  // the next command starts clean
}

}  // namespace
