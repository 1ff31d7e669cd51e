// The statements an update sends for each state of a row, their order, and
// the values and names written into them, recorded by the fake driver.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/row_release.h"
#include "data/update/tests/update_fixture.h"
#include "format/locale.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

using Statements = std::vector<std::string>;

class UpdateStatementsTest : public UpdateTest {
 public:
  // emp (id long key, name char(20), sal number), one loaded row (7, Ann, 1000).
  void empWithRow() {
    updatableReport({{DATATYPE_LONG, "emp.id", kKey},
                     {DATATYPE_CHAR, "emp.name", kUpdatable, 21},
                     {DATATYPE_NUMBER, "emp.sal", kUpdatable}});
    loadRow({longValue(7), textValue("Ann"), numberValue(1000)});
  }
};

struct RowStateCase {
  const char* name;
  std::function<void(UpdateStatementsTest&)> change;
  Statements expected;
  std::vector<intptr_t> counts;  // inserted, updated, deleted
};

TEST_F(UpdateStatementsTest, EachRowStateSendsItsStatements) {
  const RowStateCase cases[] = {
      {"modified columns",
       [](UpdateStatementsTest& t) {
         t.edit(0, 2, t.textValue("O'Neil"));
         t.edit(0, 3, t.numberValue(1500));
       },
       {"UPDATE emp SET name = 'O''Neil', sal = 1500 WHERE id = 7 "},
       {0, 1, 0}},
      {"deleted row", [](UpdateStatementsTest& t) { tblDeleteRowToBuffer(t.report, 0, 0); },
       {"DELETE FROM emp WHERE id = 7 "}, {0, 0, 1}},
      {"new row with a NULL", [](UpdateStatementsTest& t) { t.newRow({t.longValue(8), t.textValue("Lee"), nullptr}); },
       {"INSERT INTO emp ( id, name ) VALUES ( 8, 'Lee' )"}, {1, 0, 0}},
      {"new row deleted again",
       [](UpdateStatementsTest& t) {
         RowRecord* row = tblAllocRow(t.report);
         row->status->flags = ROWFLAG_NEW | ROWFLAG_MODIFIED | ROWFLAG_BEING_REMOVED;
         tblAppendToDeleteBuffer(t.report, row);
       },
       {}, {0, 0, 0}},
      {"key changed", [](UpdateStatementsTest& t) { t.edit(0, 1, t.longValue(9)); },
       {"DELETE FROM emp WHERE id = 7 ", "INSERT INTO emp ( id, name, sal ) VALUES ( 9, 'Ann', 1000 )"}, {0, 1, 0}},
      {"key changed, updated in place",
       [](UpdateStatementsTest& t) {
         t.report->table->flags |= TABLEFLAG_UPDATE_KEY_IN_PLACE;
         t.edit(0, 1, t.longValue(9));
       },
       {"UPDATE emp SET id = 9 WHERE id = 7 "}, {0, 1, 0}},
      {"where key and updatable columns",
       [](UpdateStatementsTest& t) {
         t.report->table->updateWhere = 1;
         t.edit(0, 2, t.textValue("Bo"));
       },
       {"UPDATE emp SET name = 'Bo' WHERE id = 7 AND name = 'Ann' AND sal = 1000 "}, {0, 1, 0}},
      {"where key and modified columns",
       [](UpdateStatementsTest& t) {
         t.report->table->updateWhere = 2;
         t.edit(0, 2, t.textValue("Bo"));
       },
       {"UPDATE emp SET name = 'Bo' WHERE id = 7 AND name = 'Ann' "}, {0, 1, 0}},
      {"NULL key",
       [](UpdateStatementsTest& t) {
         t.loadRow({nullptr, t.textValue("Nil"), nullptr});
         t.edit(1, 2, t.textValue("Bo"));
       },
       {"UPDATE emp SET name = 'Bo' WHERE id IS NULL "}, {0, 1, 0}},
      {"number beyond the general form", [](UpdateStatementsTest& t) { t.edit(0, 3, t.numberValue(-3.25e10)); },
       {"UPDATE emp SET sal = -3.25e+10 WHERE id = 7 "}, {0, 1, 0}},
      {"only a column that is not updatable",
       [](UpdateStatementsTest& t) {
         t.report->table->columns[3].flags = 0;
         t.edit(0, 3, t.numberValue(1));
       },
       {}, {0, 1, 0}},
  };
  for (const RowStateCase& c : cases) {
    SCOPED_TRACE(c.name);
    statements.clear();
    empWithRow();
    report->notifyUpdateEnd = 1;
    c.change(*this);
    ASSERT_EQ(update(), 0) << block->message;
    EXPECT_EQ(statements, c.expected);
    EXPECT_EQ(endCounts, c.counts);
    EXPECT_EQ(report->table->deleted.count, 0);  // sent and new deleted rows are gone
    for (int32_t r = 0; r < report->table->primary.count; ++r) {
      EXPECT_EQ(flagsOf(report->table->primary, r) & (ROWFLAG_NEW | ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED), 0);
      EXPECT_EQ(report->table->primary.rows[r]->status->originals, nullptr);
    }
  }
}

// Deletes first, then the old rows of changed keys, then the primary
// buffer's rows in order, then the filter buffer's.
TEST_F(UpdateStatementsTest, StatementsGoInBufferOrder) {
  empWithRow();
  loadRow({longValue(5), textValue("Cy"), nullptr});
  loadRow({longValue(6), textValue("Di"), nullptr});
  loadRow({longValue(4), textValue("Ed"), nullptr});
  tblDeleteRowToBuffer(report, 1, 0);  // 5
  edit(1, 1, longValue(60));            // 6 becomes 60
  edit(0, 2, textValue("Ann B"));
  newRow({longValue(8), textValue("Lee"), nullptr});
  edit(2, 3, numberValue(10));
  TableRecord* table = report->table;  // row 4 goes to the filter buffer
  table->filtered.rows = static_cast<RowRecord**>(shPoolAlloc(heap, sizeof(RowRecord*), kRowTag));
  table->filtered.rows[0] = table->primary.rows[2];
  table->filtered.count = table->filtered.capacity = 1;
  table->primary.rows[2] = table->primary.rows[3];
  table->primary.count = 3;

  ASSERT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements, (Statements{"DELETE FROM emp WHERE id = 5 ", "DELETE FROM emp WHERE id = 6 ",
                                    "UPDATE emp SET name = 'Ann B' WHERE id = 7 ",
                                    "INSERT INTO emp ( id, name ) VALUES ( 60, 'Di' )",
                                    "INSERT INTO emp ( id, name ) VALUES ( 8, 'Lee' )",
                                    "UPDATE emp SET sal = 10 WHERE id = 4 "}));
}

// With a comma as the locale's decimal separator, number literals still
// reach the driver with a point.
TEST_F(UpdateStatementsTest, ALocaleCommaBecomesAPoint) {
  TemporarySettingsDirectory settings;
  settings.write("WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
  fmtLoadLocale();
  empWithRow();
  edit(0, 3, numberValue(1234.5));
  EXPECT_EQ(update(), 0);
  settings.write("WIN.INI", "[intl]\r\n");
  fmtLoadLocale();
  EXPECT_EQ(statements, Statements{"UPDATE emp SET sal = 1234.5 WHERE id = 7 "});
}

// A double is written as the shortest text that reads back as the same
// double, as a literal and as text bound to a parameter.
TEST_F(UpdateStatementsTest, DoublesAreWrittenAsTextThatReadsBackTheSame) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.2345678901234568e+17, "123456789012345680"},  // seventeen digits
      {0.1 + 0.2, "0.30000000000000004"},
      {123456789.12345679, "123456789.12345679"},
      {-3.25e10, "-3.25e+10"},
      {1e-300, "1e-300"},
      {-1.7976931348623157e+308, "-1.7976931348623157e+308"},
      {2147483647, "2147483647"},
      {0.5, "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    statements.clear();
    bindings.clear();
    empWithRow();
    edit(0, 3, numberValue(c.value));
    ASSERT_EQ(update(), 0) << block->message;
    EXPECT_EQ(statements, Statements{std::string("UPDATE emp SET sal = ") + c.text + " WHERE id = 7 "});
    statements.clear();
    empWithRow();
    capabilities[DBI_CMD_PARAMETER_MODE] = 1;
    capabilities[DBI_CMD_NUMBERS_AS_TEXT] = 1;
    edit(0, 3, numberValue(c.value));
    ASSERT_EQ(update(), 0) << block->message;
    capabilities.clear();
    EXPECT_EQ(bindings, Statements{std::string(":1=") + c.text + " :2=7"});
  }
}

// A number that is not finite has no literal a database reads as it: the
// update fails through the database error path before anything is sent,
// and the row keeps its change.
TEST_F(UpdateStatementsTest, NumbersThatAreNotFiniteFailTheUpdate) {
  for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    for (intptr_t mode : {0, 1}) {
      SCOPED_TRACE(std::to_string(value) + " mode " + std::to_string(mode));
      statements.clear();
      reportedMessage.clear();
      empWithRow();
      report->notifyDbError = 1;
      capabilities[DBI_CMD_PARAMETER_MODE] = mode;
      edit(0, 3, numberValue(value));
      EXPECT_EQ(update(), -1);
      EXPECT_TRUE(statements.empty()) << statements.front();
      EXPECT_NE(reportedMessage.find("emp.sal is not a finite number"), std::string::npos) << reportedMessage;
      EXPECT_NE(flagsOf(report->table->primary, 0) & ROWFLAG_MODIFIED, 0);
    }
  }
  capabilities.clear();
}

// Names from the report go out as the driver quotes them; a name the driver
// does not quote must be a plain identifier, or nothing is sent.
TEST_F(UpdateStatementsTest, NamesAreQuotedOrRefused) {
  updatableReport({{DATATYPE_LONG, "emp.id", kKey}, {DATATYPE_CHAR, "emp.we\"ird", kUpdatable, 21}});
  loadRow({longValue(7), textValue("x")});
  edit(0, 2, textValue("y'); DROP TABLE emp; --"));
  report->notifyDbError = 1;
  quoteNames = true;
  ASSERT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements, Statements{"UPDATE \"emp\" SET \"we\"ird\" = 'y''); DROP TABLE emp; --' WHERE \"id\" = 7 "});

  quoteNames = false;
  statements.clear();
  edit(0, 2, textValue("z"));
  EXPECT_EQ(update(), -1);
  EXPECT_TRUE(statements.empty());
  EXPECT_NE(reportedMessage.find("column name cannot be written into a statement safely"), std::string::npos)
      << reportedMessage;
  EXPECT_EQ(flagsOf(report->table->primary, 0) & ROWFLAG_MODIFIED, ROWFLAG_MODIFIED);

  report->table->updateTable = shStrDup(heap, "emp; drop table emp", 0);
  report->table->columns[2].dbName = shStrDup(heap, "emp.name", 0);
  EXPECT_EQ(update(), -1);
  EXPECT_TRUE(statements.empty());
  EXPECT_NE(reportedMessage.find("update table name"), std::string::npos) << reportedMessage;
}

// With a timestamp column the WHERE clause holds the key and tsequal, and
// the driver's new timestamp replaces the row's.
TEST_F(UpdateStatementsTest, TimestampGoesIntoTheWhereClauseAndComesBack) {
  updatableReport({{DATATYPE_LONG, "emp.id", kKey},
                   {DATATYPE_CHAR, "emp.name", kUpdatable, 21},
                   {DATATYPE_TIMESTAMP, "emp.timestamp", 0}});
  report->table->updateWhere = 2;
  char stamp[32] = "0x00ff";
  loadRow({longValue(7), textValue("Ann"), copyOf(stamp, sizeof stamp)});
  edit(0, 2, textValue("Bo"));
  newTimestamp = "0x0100";
  ASSERT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements, Statements{"UPDATE emp SET name = 'Bo' WHERE id = 7  AND tsequal(timestamp, 0x00ff) "});
  EXPECT_STREQ(static_cast<const char*>(rowSlot(report->table->primary.rows[0], 3)), "0x0100");

  // A timestamp text that is no plain token goes in quotes, quotes doubled.
  statements.clear();
  std::strcpy(stamp, "1' OR '1'='1");
  tblStoreValue(report, 0, 3, copyOf(stamp, sizeof stamp));
  edit(0, 2, textValue("Cy"));
  ASSERT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements,
            Statements{"UPDATE emp SET name = 'Cy' WHERE id = 7  AND tsequal(timestamp, '1'' OR ''1''=''1') "});
}

// With parameters, consecutive INSERTs of new rows share one prepared
// statement, closed at the end of the pass; NULL binds with length -1. A
// pass over a buffer with rows ends with a close even when it sent nothing.
TEST_F(UpdateStatementsTest, ParametersBindValuesAndReuseTheStatement) {
  for (intptr_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    statements.clear();
    bindings.clear();
    sent.clear();
    empWithRow();
    capabilities[DBI_CMD_PARAMETER_MODE] = mode;
    capabilities[DBI_CMD_NUMBERS_AS_TEXT] = 1;
    newRow({longValue(8), textValue("Lee"), nullptr});
    newRow({longValue(9), textValue("O'Hara"), numberValue(2.5)});
    edit(0, 2, textValue("Bo"));
    ASSERT_EQ(update(), 0) << block->message;
    std::string marks = mode == 1 ? ":1, :2, :3" : "?, ?, ?";
    EXPECT_EQ(statements, (Statements{std::string("UPDATE emp SET name = ") + (mode == 1 ? ":1" : "?") +
                                          " WHERE id = " + (mode == 1 ? ":2" : "?") + " ",
                                      "INSERT INTO emp ( id, name, sal ) VALUES ( " + marks + " )"}));
    EXPECT_EQ(bindings, (Statements{":1=Bo :2=7", ":1=8 :2=Lee :3=NULL", ":1=9 :2=O'Hara :3=2.5"}));
    std::vector<uint16_t> statementCommands;
    for (uint16_t command : commands()) {
      if (command >= DBI_CMD_PREPARE_PARAMETERS && command <= DBI_CMD_CLOSE_PARAMETERS) statementCommands.push_back(command);
    }
    EXPECT_EQ(statementCommands, (std::vector<uint16_t>{246, 243, 244, 245, 243, 244, 245, 244, 245, 246}));
  }
}

}  // namespace
