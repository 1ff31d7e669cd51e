// Converted graphic selects and described selects through the ODBC driver
// on SQLite: every plain golden conversion prepares against a schema with
// its tables, as converted by the fake driver and as converted through the
// real one, and a report's select with an argument is described with the
// types of its result columns.
#include <gtest/gtest.h>

#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/sql/select_converter.h"
#include "data/sql/select_describe.h"
#include "data/sql/tests/select_golden.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/text/text_helpers.h"
#include "standins/tests/odbc_fixture.h"

namespace {

class SqliteSelectTest : public OdbcDriverTest {
 public:
  void SetUp() override {
    OdbcDriverTest::SetUp();
    std::string connect = std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + directory.file("sql.db");
    block = this->connect(newReport("", "", connect, {0}));
    ASSERT_NE(block, nullptr);
    for (const char* statement : kGoldenSchema) run(statement);
    dbiCommitTransaction(&transaction);
  }

  // Prepares `sql` for description; the database's message when it fails.
  std::string prepare(const std::string& sql) {
    std::string text = sql;
    dbiPrepare(block, text.data(), 0);
    std::string message = block->error == 0 ? "" : block->message;
    dbiCloseStatement(block);
    return message;
  }

  TemporaryDirectory directory;
  DbiBlock* block = nullptr;
};

TEST_F(SqliteSelectTest, GoldenPlainConversionsPrepare) {
  EXPECT_NE(prepare("  SELECT  a ,   FROM t  "), "");  // the database does check at prepare
  int prepared = 0;
  for (const Golden& c : selectGoldenCases()) {
    if (c.mode != GoldenDriver::PLAIN || !c.sqlite) continue;
    EXPECT_EQ(prepare(c.sql), "") << c.sql;
    block->error = 0;
    char* converted = gfSqlFromGraphicSelect(c.text.c_str(), heap, 0, block);
    EXPECT_NE(block->error, kSqlConversionFailed) << c.text;
    EXPECT_EQ(prepare(converted), "") << converted;
    shPoolFree(heap, converted);
    ++prepared;
  }
  EXPECT_GE(prepared, 12);
}

TEST_F(SqliteSelectTest, DescribesASelectsResultColumns) {
  run("create table kinds (n integer, d double, t varchar(12), day date)");
  dbiCommitTransaction(&transaction);
  TableRecord* own = control->table;
  own->transaction = block;
  own->selectText = shStrDup(heap, "select n, d,\r\n t, day from kinds\r\nwhere n = :low and t <> ':low'", 0);
  auto* arguments = static_cast<ArgumentDeclarationList*>(
      shPoolAlloc(heap, sizeof(ArgumentDeclarationList) + sizeof(ArgumentDeclaration), 0));
  arguments->count = 1;
  arguments->items[0] = {const_cast<char*>("low"), ARGKIND_NUMBER, 0};
  own->arguments = arguments;
  TableRecord* described = gfSqlDescribeSelect(control);
  ASSERT_NE(described, nullptr) << block->message;
  ASSERT_EQ(described->slotCount, 5);
  EXPECT_STREQ(described->columns[1].dbName, "n");
  EXPECT_EQ(described->columns[1].type, DATATYPE_LONG);
  EXPECT_EQ(described->columns[2].type, DATATYPE_NUMBER);
  EXPECT_EQ(described->columns[3].type, DATATYPE_CHAR);
  EXPECT_EQ(described->columns[3].length, 11);
  EXPECT_EQ(described->columns[4].type, DATATYPE_DATE);

  own->selectText = shStrDup(heap, "ZTSELECT(TABLE(NAME='kinds') COLUMN(NAME='kinds.t') COLUMN(NAME='kinds.day') "
                                   "WHERE(EXP1='kinds.day' OP='>' EXP2=':low'))", 0);
  arguments->items[0].kind = ARGKIND_DATE;
  described = gfSqlDescribeSelect(control);
  ASSERT_NE(described, nullptr) << block->message;
  ASSERT_EQ(described->slotCount, 3);
  EXPECT_EQ(described->columns[1].type, DATATYPE_CHAR);
  EXPECT_EQ(described->columns[2].type, DATATYPE_DATE);
}

}  // namespace
