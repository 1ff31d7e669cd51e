// Criteria typed in query mode, merged into a report's select and run
// through the ODBC driver on SQLite against a table with known rows: each
// criterion returns exactly the rows it means, however its text is made
// (quotes, OR 1=1, comment markers, semicolons), and the table survives.
#include <gtest/gtest.h>

#include <string>

#include "data/query/query_criteria.h"
#include "data/query/query_merge.h"
#include "data/query/query_parse.h"
#include "data/sql/select_converter.h"
#include "model/records/object_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "standins/tests/odbc_fixture.h"

namespace {

class SqliteQueryTest : public OdbcDriverTest {
 public:
  void SetUp() override {
    OdbcDriverTest::SetUp();
    std::string connect = std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + directory.file("query.db");
    block = this->connect(newReport("", "", connect, {DATATYPE_LONG, DATATYPE_CHAR, DATATYPE_DATE}));
    ASSERT_NE(block, nullptr);
    run("create table people (id integer, name varchar(30), born date)");
    run("insert into people values (1, 'O''Brien', '1990-05-01')");
    run("insert into people values (2, 'smith', '1985-01-31')");
    run("insert into people values (3, 'a; drop table people', '2000-12-24')");
    run("insert into people values (4, 'x'' or ''1''=''1', '1970-01-01')");
    run("create table hits (id integer)");
    dbiCommitTransaction(&transaction);
    TableRecord* table = control->table;
    table->transaction = block;
    table->selectText = shStrDup(heap, "select id, name, born from people", 0);
    for (int16_t column = 1; column < table->slotCount; ++column) {
      auto* object = zeroed<ColumnObject>(sizeof(ColumnObject));
      object->head.kind = KIND_COLUMN;
      table->columns[column].object = &object->head;
    }
    control->modeFlags |= MODE_NO_MESSAGE_BOXES;
  }

  // The ids the select with the criteria merged in returns, run through the
  // driver; "refused" when a criterion is refused.
  // A statement in the graphic syntax has the criteria merged in as its
  // own clauses and is converted to SQL before it runs.
  std::string idsFor(int16_t column, const char* typed) {
    TableRecord* table = control->table;
    if (table->queryCriteria != nullptr) gfQueryFreeCriteria(control, table->queryCriteria, table->slotCount);
    table->queryCriteria = gfQueryNewCriteria(control, table);
    if (gfQuerySetCriterion(control, typed, column, 0) != 0) return "refused";
    char* merged = gfQueryMergeWhere(control, table->selectText);
    std::string sql = merged;
    shPoolFree(heap, merged);
    if (sql.rfind("ZTSELECT", 0) == 0) {
      block->error = 0;
      char* converted = gfSqlFromGraphicSelect(sql.c_str(), heap, 0, block);
      EXPECT_EQ(block->error, 0) << sql;
      sql = converted;
      shPoolFree(heap, converted);
    }
    run("delete from hits");
    run("insert into hits select id from (" + sql + ")");
    dbiCommitTransaction(&transaction);
    return query("select group_concat(id, ',') from (select id from hits order by id)");
  }

  std::string query(const std::string& sql) {
    return shellOutput("sqlite3 '" + directory.file("query.db") + "' \"" + sql + "\"");
  }

  TemporaryDirectory directory;
  DbiBlock* block = nullptr;
};

TEST_F(SqliteQueryTest, CriteriaReturnExactlyTheRowsTheyMean) {
  struct Case {
    int16_t column;
    const char* typed;
    const char* ids;
  };
  const Case cases[] = {
      {1, "> 2", "3,4"},
      {1, "in (1, 4)", "1,4"},
      {1, "> (0) or (1=1", "refused"},
      {1, "1 or 1=1", "refused"},
      {1, "1; delete from people", "refused"},
      {1, "1 -- comment", "refused"},
      {1, "'1) or (1=1'", "refused"},
      {2, "O'Brien", "1"},
      {2, "\"O'Brien\"", "1"},
      {2, "x' or '1'='1", "4"},
      {2, "' or 1=1 --", ""},
      {2, "a; drop table people", "3"},
      {2, "like %; drop%", "3"},
      {2, "in (smith, \"O'Brien\")", "1,2"},
      {2, "smith' /*", ""},
      {3, "1985-01-31", "2"},
      {3, "> 1989-12-31", "1,3"},
      {3, "1990-05-01' or '1'='1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(idsFor(c.column, c.typed), c.ids) << c.typed;
  EXPECT_EQ(query("select count(*) from people"), "4");

  control->table->selectText = shStrDup(
      heap, "ZTSELECT(TABLE(NAME='people') COLUMN(NAME='people.id') COLUMN(NAME='people.name') "
            "COLUMN(NAME='people.born'))", 0);
  for (const Case& c : cases) EXPECT_EQ(idsFor(c.column, c.typed), c.ids) << "graphic: " << c.typed;
  EXPECT_EQ(query("select count(*) from people"), "4");
}

}  // namespace
