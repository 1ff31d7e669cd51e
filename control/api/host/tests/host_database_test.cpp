// The host's side of the control's statements against a real SQLite
// database through the ODBC driver: the database error readable during its
// notification and gone after it, the statement being executed readable
// and replaceable during its preview, and a cancel through the API and
// through the cancel button, which rolls back what the transaction did.
#include <gtest/gtest.h>

#include <string>

#include "control/api/api_codes.h"
#include "control/api/host/statement_api.h"
#include "control/api/host/tests/pool_dump_reader.h"
#include "control/api/host/transaction_api.h"
#include "control/api/item_setters.h"
#include "control/notify/notify_codes.h"
#include "control/window/catch_frames.h"
#include "control/window/tests/sqlite_control_fixture.h"
#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "data/update/update_run.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

class HostDatabaseTest : public SqliteControlTest {
 protected:
  HostDatabaseTest() {
    openKeyedTable(3);  // a cancel button
  }

  // Runs `sql` on the connection without committing it.
  void runUncommitted(const char* sql) {
    std::string text = sql;
    ASSERT_EQ(dbiExecuteImmediate(&transaction, text.data()), 1) << transaction.block->message;
    dbiCloseStatement(transaction.block);
  }
};

TEST_F(HostDatabaseTest, TheDatabaseErrorIsReadableDuringItsNotificationOnly) {
  ASSERT_NE(report->table->transaction, nullptr);
  report->notifyDbError = 1;
  int32_t code = 0;
  std::string text;
  int32_t length = -1;
  bool statementShown = false;
  onNotification = [&](HWND, uint16_t heardCode) -> LRESULT {
    if (heardCode != GFN_DBERROR) return 0;
    char buffer[512] = "";
    code = gfApiGetDbError(window, buffer, sizeof buffer);
    text = buffer;
    length = gfApiGetDbErrorLength(window);
    statementShown = GFSQLGETSYNTAX(window) != nullptr;
    return 1;
  };
  ASSERT_EQ(gfApiSetItemString(window, 2, 1, "x"), 0) << "row 2 takes row 1's key";
  EXPECT_LT(gfUpdate(report, 0, 1), 0);
  EXPECT_NE(code, 0);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(length, static_cast<int32_t>(text.size()));
  EXPECT_TRUE(statementShown) << "the failed statement";

  char after[64] = "junk";
  EXPECT_EQ(gfApiGetDbError(window, after, sizeof after), 0);
  EXPECT_STREQ(after, "");
  EXPECT_EQ(gfApiGetDbErrorLength(window), 0);
}

TEST_F(HostDatabaseTest, ThePreviewShowsTheStatementAndTakesTheHostsTextWhenItFits) {
  ASSERT_NE(report->table->transaction, nullptr);
  report->notifySqlPreview = 1;
  std::string shown;
  int32_t row = 0;
  int32_t buffer = -1;
  int32_t tooLong = 0;
  int32_t replaced = -1;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_SQLPREVIEW) return 0;
    shown = GFSQLGETSYNTAX(window);
    row = gfApiGetSqlRow(window);
    buffer = gfApiGetSqlBuffer(window);
    tooLong = gfApiSetSqlSyntax(window, std::string(100000, ' ').c_str());
    replaced = gfApiSetSqlSyntax(window, "UPDATE t SET n = 42 WHERE a = 'y'");
    return 0;
  };
  const int32_t value = 5;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &value), 0);
  EXPECT_EQ(gfUpdate(report, 0, 1), 0);
  ASSERT_EQ(dbiCommitTransaction(&transaction), 1);
  EXPECT_EQ(shown.rfind("UPDATE", 0), 0u) << shown;
  EXPECT_EQ(row, 1);
  EXPECT_EQ(buffer, 0);
  EXPECT_EQ(tooLong, GF_API_BAD_ARGUMENT) << "a text past the capacity is refused";
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(sqlite("select a, n from t order by a"), "x|1\ny|42") << "the host's statement ran instead";
  EXPECT_EQ(GFSQLGETSYNTAX(window), nullptr) << "no statement after the update";
}

TEST_F(HostDatabaseTest, CancelClosesTheControlsOwnStatement) {
  DbiBlock* block = report->table->transaction;
  ASSERT_NE(block, nullptr);
  report->table->blockInUse = block;
  char select[] = "select a from t";
  ASSERT_EQ(dbiPrepare(block, select, 1), 0) << block->message;
  dbiExecute(block, 1);
  ASSERT_EQ(block->error, 0) << block->message;
  EXPECT_EQ(gfApiDbCancel(window), 1);
  EXPECT_NE(report->table->cancelRequested, 0);
  runUncommitted("insert into t values ('z', 3)");  // the connection is free again
  ASSERT_EQ(dbiRollbackTransaction(&transaction), 1);
}

TEST_F(HostDatabaseTest, TheCancelButtonRollsTheTransactionBack) {
  ASSERT_NE(report->table->transaction, nullptr);
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "through the control's own block" : "on the host's block");
    report->table->blockInUse = own ? report->table->transaction : nullptr;
    runUncommitted("insert into t values ('z', 3)");
    clickButton();
    // A commit now would write the row had the button not rolled it back.
    ASSERT_EQ(dbiCommitTransaction(&transaction), 1);
    EXPECT_EQ(sqlite("select count(*) from t"), "2");
  }
  runUncommitted("insert into t values ('w', 4)");
  ASSERT_EQ(dbiCommitTransaction(&transaction), 1);
  EXPECT_EQ(sqlite("select count(*) from t"), "3") << "the connection still works";
}

TEST_F(HostDatabaseTest, APoolDumpLeavesOutTheConnectionsCopiesOfTheTexts) {
  DbiBlock* block = report->table->transaction;
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->parameters, nullptr) << "the block keeps its own copy of the connection string";
  const std::string connect = block->parameters;
  const std::string dumped = dumpedPool(window);
  EXPECT_FALSE(dumped.empty());
  EXPECT_EQ(dumped.find(connect), std::string::npos);
  EXPECT_EQ(block->parameters, connect) << "back after the dump";
  runUncommitted("insert into t values ('z', 3)");  // the connection still works
}

// A host that destroys the control while the control's own connection is
// writing (here in the preview of the second statement) leaves the database
// free for others at once: the connection is handed back with the control,
// and what was sent is not committed.
TEST_F(HostDatabaseTest, AControlDestroyedDuringItsOwnUpdateLeavesTheDatabaseFree) {
  report->table->transaction = nullptr;
  gfDisconnect(&transaction);  // the update connects on its own
  report->notifySqlPreview = 1;
  const int32_t three = 3, four = 4;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &three), 0);
  ASSERT_EQ(gfApiSetItemLong(window, 2, 2, &four), 0);
  int previews = 0;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code == GFN_SQLPREVIEW && ++previews == 2) DestroyWindow(window);
    return 0;
  };
  const bool finished = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] { gfUpdate(report, 0, 1); });
  EXPECT_FALSE(finished) << "the update unwinds to the caller's catch point";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(sqlite("insert into t values ('z', 3); select a, n from t order by a"), "x|1\ny|2\nz|3");
}

}  // namespace
