// The ODBC driver on PostgreSQL through Debian's PostgreSQL ODBC driver, in
// the private cluster of the test program run; read back with psql.
#include <gtest/gtest.h>

#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_hooks.h"
#include "standins/tests/odbc_fixture.h"
#include "standins/tests/postgres_cluster.h"

namespace {

TEST_F(PostgresTest, StatementsRowCountsCommitAndRollback) {
  ASSERT_NE(connect(newReport(kSuperuser, "", cluster->connectString(), {0, 0})), nullptr);
  checkTransactions([](const std::string& sql) { return cluster->psql(sql); });
  EXPECT_EQ(fetchBound(), "1:one\n2:O'Brien");

  DbiBlock* block = transaction.block;
  run("create table serials (id serial primary key, name varchar(8))");
  run("insert into serials (name) values ('a')");
  run("insert into serials (name) values ('b')");
  int32_t identity = 0;
  EXPECT_NE(dbiIdentityValue(block, &identity, sizeof identity, DTC_LONG, const_cast<char*>("serials"),
                             const_cast<char*>("id"), 0),
            0);
  EXPECT_EQ(identity, 2);
  EXPECT_EQ(decimalIdentity("serials", 0), "2");
  EXPECT_EQ(decimalIdentity("serials", 3), "2.000");
  dbiRollbackTransaction(&transaction);
}

// The log-on texts never appear in what a failed connection reports.
TEST_F(PostgresTest, AFailedLogOnHidesTheLogOnTexts) {
  ReportObject* report = newReport("nosuchrole", "Hunter2secret", cluster->connectString());
  report->notifyDbError = 0;
  EXPECT_EQ(gfConnect(report, &transaction), nullptr);
  EXPECT_EQ(report->table->lastDbError, 0);  // cleared once reported
  EXPECT_EQ(transaction.block, nullptr);

  DbiBlock* block = dbiCreateDriverBlock(heap, "ODBC", "", "", "", cluster->connectString().c_str());
  ASSERT_NE(block, nullptr);
  dbiConnectBlock(block, "", "nosuchrole", "Hunter2secret", nullptr);
  std::string message = block->message;
  EXPECT_NE(block->error, 0);
  EXPECT_EQ(block->driverHandle, 0u);
  EXPECT_EQ(message.find("nosuchrole"), std::string::npos) << message;
  EXPECT_EQ(message.find("Hunter2secret"), std::string::npos) << message;
  EXPECT_NE(message.find("***"), std::string::npos) << message;  // the server named the role; it is masked
  dbiReleaseBlock(block);
}

}  // namespace
