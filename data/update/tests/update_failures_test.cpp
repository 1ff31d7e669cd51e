// How an update ends when the report cannot update, the host stops or skips
// a statement, a statement changes no row or fails, and what the rows keep
// for the next try; settling the rows afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/row_release.h"
#include "data/update/tests/update_fixture.h"
#include "data/update/update_reset.h"

namespace {

constexpr uint16_t kPreview = 0x90F;
constexpr uint16_t kDbError = 0x600;

class UpdateFailuresTest : public UpdateTest {
 public:
  // emp (id key, name) with rows 7 Ann and 8 Bob, both renamed, and a
  // deleted row 5.
  void twoEditsAndADelete() {
    updatableReport({{DATATYPE_LONG, "emp.id", kKey}, {DATATYPE_CHAR, "emp.name", kUpdatable, 21}});
    loadRow({longValue(5), textValue("Cy")});
    loadRow({longValue(7), textValue("Ann")});
    loadRow({longValue(8), textValue("Bob")});
    tblDeleteRowToBuffer(report, 0, 0);
    edit(0, 2, textValue("Ann B"));
    edit(1, 2, textValue("Bob B"));
    report->notifyDbError = 1;
    report->notifyUpdateEnd = 1;
  }
  bool modified(int32_t row) { return (flagsOf(report->table->primary, row) & ROWFLAG_MODIFIED) != 0; }
  bool sentFlag(RowBuffer& buffer, int32_t row) { return (flagsOf(buffer, row) & ROWFLAG_SENT) != 0; }
};

TEST_F(UpdateFailuresTest, AReportWithoutUpdateTableSendsNothing) {
  twoEditsAndADelete();
  report->table->updateTable = nullptr;
  EXPECT_EQ(update(), -1);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(notifications.empty());
}

TEST_F(UpdateFailuresTest, TheHostRefusingTheStartSendsNothing) {
  twoEditsAndADelete();
  report->notifyUpdateStart = 1;
  replies[0x400] = 1;
  EXPECT_EQ(update(), -1);
  EXPECT_TRUE(statements.empty());
  EXPECT_EQ(notifications, std::vector<uint16_t>{0x400});
}

// A statement that changes no row, or more rows than one key names, fails
// the update with its message; no later statement is sent and every row
// keeps its flags and originals.
TEST_F(UpdateFailuresTest, NoRowOrSeveralRowsChangedFailTheUpdate) {
  const std::pair<int32_t, const char*> outcomes[] = {{0, "Row changed between retrieve and update."},
                                                      {-1, "Key is not unique."}};
  for (const auto& [rows, text] : outcomes) {
    SCOPED_TRACE(text);
    statements.clear();
    notifications.clear();
    twoEditsAndADelete();
    rowsAffected = rows;
    EXPECT_EQ(update(), -1);
    EXPECT_EQ(statements, std::vector<std::string>{"DELETE FROM emp WHERE id = 5 "});
    EXPECT_EQ(reportedMessage, std::string(text) +
                                   "\r\n\r\nChanges sent before this statement stay in the host's transaction.\r\n\r\n"
                                   "DELETE FROM emp WHERE id = 5 ");
    EXPECT_EQ(notifications, (std::vector<uint16_t>{kDbError, 0x401}));
    EXPECT_EQ(endCounts, (std::vector<intptr_t>{0, 0, 0}));
    EXPECT_EQ(report->table->deleted.count, 1);
    EXPECT_FALSE(sentFlag(report->table->deleted, 0));
    EXPECT_TRUE(modified(0));
    EXPECT_TRUE(modified(1));
    EXPECT_NE(report->table->primary.rows[0]->status->originals, nullptr);
    EXPECT_EQ(report->table->lastDbError, 0);  // only while the host hears of it
  }
}

// On the host's connection the update cannot roll back: what went through
// before the failing statement is settled, so that trying again sends only
// what is left.
TEST_F(UpdateFailuresTest, ARetryOnTheHostsConnectionSendsOnlyWhatIsLeft) {
  twoEditsAndADelete();
  failingRun = 3;  // the UPDATE of row 8
  EXPECT_EQ(update(), -1);
  EXPECT_EQ(statements.size(), 3u);
  std::vector<uint16_t> sentCommands = commands();
  EXPECT_EQ(sentCommands.back(), DBI_CMD_CLOSE_STATEMENT);  // never a rollback of the host's transaction
  EXPECT_EQ(std::count(sentCommands.begin(), sentCommands.end(), DBI_CMD_ROLLBACK), 0);
  EXPECT_EQ(report->table->deleted.count, 0);
  EXPECT_FALSE(modified(0));
  EXPECT_TRUE(modified(1));

  statements.clear();
  failingRun = 0;
  EXPECT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements, std::vector<std::string>{"UPDATE emp SET name = 'Bob B' WHERE id = 8 "});
}

// A changed key whose old row was deleted in the host's transaction before
// its INSERT failed is inserted, not deleted again, on the next try.
TEST_F(UpdateFailuresTest, AHalfSentKeyChangeIsInsertedOnTheNextTry) {
  updatableReport({{DATATYPE_LONG, "emp.id", kKey}, {DATATYPE_CHAR, "emp.name", kUpdatable, 21}});
  loadRow({longValue(7), textValue("Ann")});
  edit(0, 1, longValue(9));
  failingRun = 2;
  EXPECT_EQ(update(), -1);
  statements.clear();
  failingRun = 0;
  EXPECT_EQ(update(), 0) << block->message;
  EXPECT_EQ(statements, std::vector<std::string>{"INSERT INTO emp ( id, name ) VALUES ( 9, 'Ann' )"});
}

// Blob values are not written by the statements, and nothing writes them
// yet: a row whose blob changed fails the update rather than being counted
// as written.
TEST_F(UpdateFailuresTest, AChangedBlobFailsTheUpdate) {
  updatableReport({{DATATYPE_LONG, "emp.id", kKey},
                   {DATATYPE_CHAR, "emp.name", kUpdatable, 21},
                   {DATATYPE_BLOB, "emp.photo", kUpdatable}});
  loadRow({longValue(7), textValue("Ann"), nullptr});
  edit(0, 2, textValue("Bo"));
  report->table->primary.rows[0]->status->originals[3] = nullptr;  // the photo was NULL and is changed
  report->notifyDbError = 1;
  EXPECT_EQ(update(), -1);
  EXPECT_EQ(statements, std::vector<std::string>{"UPDATE emp SET name = 'Bo' WHERE id = 7 "});
  EXPECT_EQ(reportedMessage.rfind("Changed blob columns cannot be written by an update.", 0), 0u) << reportedMessage;
  EXPECT_TRUE(modified(0));
}

// Reply 0 runs the statement, 1 stops the update with a message, and any
// other reply skips the statement: the row is neither counted nor settled.
TEST_F(UpdateFailuresTest, PreviewRepliesRunStopOrSkip) {
  twoEditsAndADelete();
  report->notifySqlPreview = 1;
  replies[kPreview] = 0;
  EXPECT_EQ(update(1), 0);
  EXPECT_EQ(statements.size(), 3u);
  EXPECT_EQ(endCounts, (std::vector<intptr_t>{0, 2, 1}));

  twoEditsAndADelete();
  report->notifySqlPreview = 1;
  statements.clear();
  notifications.clear();
  replies[kPreview] = 1;
  EXPECT_EQ(update(), -1);
  EXPECT_TRUE(statements.empty());
  EXPECT_EQ(runs, 3);
  EXPECT_NE(reportedMessage.find("The update was stopped before this statement."), std::string::npos);
  EXPECT_TRUE(modified(0) && modified(1));
  EXPECT_EQ(report->table->deleted.count, 1);

  twoEditsAndADelete();
  report->notifySqlPreview = 1;
  statements.clear();
  replies[kPreview] = 2;
  EXPECT_EQ(update(), 0);
  EXPECT_TRUE(statements.empty());
  EXPECT_EQ(endCounts, (std::vector<intptr_t>{0, 0, 0}));
  EXPECT_TRUE(modified(0) && modified(1));
  EXPECT_FALSE(sentFlag(report->table->primary, 0));
  EXPECT_EQ(report->table->deleted.count, 1);
}

// After a successful update that deleted rows the delete buffer is empty, so
// the next update sends no DELETE again; with keep flags the rows keep
// their flags (sent ones marked) until the host resets them.
TEST_F(UpdateFailuresTest, SettlingReleasesSentDeletesAndClearsFlags) {
  twoEditsAndADelete();
  ASSERT_EQ(update(), 0);
  statements.clear();
  ASSERT_EQ(update(), 0);
  EXPECT_TRUE(statements.empty());

  twoEditsAndADelete();
  ASSERT_EQ(update(1), 0);
  EXPECT_TRUE(sentFlag(report->table->deleted, 0));
  EXPECT_TRUE(sentFlag(report->table->primary, 0) && modified(0));
  gfResetUpdateControl(report);
  EXPECT_EQ(report->table->deleted.count, 0);
  EXPECT_EQ(report->table->deleted.rows, nullptr);
  EXPECT_FALSE(modified(0) || modified(1));
  EXPECT_EQ(report->table->primary.rows[1]->status->originals, nullptr);
  EXPECT_EQ(gfResetUpdate(0), -5);
}

}  // namespace
