// The ODBC driver on PostgreSQL through Debian's PostgreSQL ODBC driver, in a
// private cluster that each test program run starts in a temporary directory
// of its own (reached only through a Unix socket there, so parallel runs
// never meet) and stops again; read back with psql. The cluster runs as an
// unprivileged user, since the server refuses root. A cluster that cannot
// start fails the tests.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_hooks.h"
#include "standins/tests/odbc_fixture.h"

namespace {

constexpr const char* kSuperuser = "gridform";
constexpr int kPort = 5432;  // only names the socket file inside the cluster's own directory

class PostgresCluster {
 public:
  // Creates and starts the cluster; false with the reason in `failure`.
  bool start() {
    std::string pattern = "/tmp/gridform-pg-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return fail("no temporary directory");
    directory_ = pattern;
    if (!findServer()) return fail("no PostgreSQL server programs under /usr/lib/postgresql");
    if (geteuid() == 0) {
      const passwd* user = getpwnam("nobody");
      const group* users = getgrnam("nogroup");
      if (user == nullptr || users == nullptr) return fail("no unprivileged user to run the server as");
      if (chown(directory_.c_str(), user->pw_uid, users->gr_gid) != 0) return fail("cannot hand the directory over");
      serverCommand_ = "setpriv --reuid=" + std::to_string(user->pw_uid) + " --regid=" + std::to_string(users->gr_gid) +
                " --clear-groups ";
    }
    serverCommand_ = "cd " + directory_ + " && " + serverCommand_;  // a working directory the server's user may enter
    std::string data = directory_ + "/data";
    if (!shell(serverCommand_ + bin_ + "/initdb -D " + data + " -U " + kSuperuser +
               " -A trust -E UTF8 --no-locale --no-sync --no-instructions > " + directory_ + "/initdb.log 2>&1")) {
      return fail("initdb failed: " + log("initdb.log"));
    }
    std::string options = "-k " + directory_ + " -p " + std::to_string(kPort) +
                          " -c listen_addresses= -c fsync=off -c full_page_writes=off";
    if (!shell(serverCommand_ + bin_ + "/pg_ctl -D " + data + " -l " + directory_ + "/server.log -w -t 60 -o '" + options +
               "' start > /dev/null 2>&1")) {
      return fail("the server did not start: " + log("server.log"));
    }
    started_ = true;
    return true;
  }

  void stop() {
    if (started_) shell(serverCommand_ + bin_ + "/pg_ctl -D " + directory_ + "/data -m immediate -w stop > /dev/null 2>&1");
    started_ = false;
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }

  std::string connectString() const {
    return std::string("DRIVER=") + GF_POSTGRES_ODBC_DRIVER + ";Servername=" + directory_ +
           ";Port=" + std::to_string(kPort) + ";Database=postgres";
  }

  std::string psql(const std::string& sql) const {
    return shellOutput(bin_ + "/psql -X -q -t -A -h " + directory_ + " -p " + std::to_string(kPort) + " -U " +
                       kSuperuser + " -d postgres -c \"" + sql + "\"");
  }

  const std::string& failure() const { return failure_; }

 private:
  bool findServer() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
      std::string candidate = entry.path().string() + "/bin";
      if (std::filesystem::exists(candidate + "/pg_ctl") && candidate > bin_) bin_ = candidate;
    }
    return !bin_.empty();
  }
  static bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }
  std::string log(const std::string& name) const {
    std::error_code ignored;
    std::string path = directory_ + "/" + name;
    if (!std::filesystem::exists(path, ignored)) return "(no log)";
    FILE* file = std::fopen(path.c_str(), "r");
    std::string text;
    char chunk[256];
    while (file && std::fgets(chunk, sizeof chunk, file)) text += chunk;
    if (file) std::fclose(file);
    return text;
  }
  bool fail(const std::string& reason) {
    failure_ = reason;
    return false;
  }

  std::string directory_;
  std::string bin_;
  std::string serverCommand_;  // runs what follows in the cluster directory as the server's user
  std::string failure_;
  bool started_ = false;
};

class PostgresTest : public OdbcDriverTest {
 public:
  static void SetUpTestSuite() {
    cluster = new PostgresCluster;
    clusterStarted = cluster->start();
  }
  static void TearDownTestSuite() {
    cluster->stop();
    delete cluster;
    cluster = nullptr;
  }
  void SetUp() override {
    OdbcDriverTest::SetUp();
    ASSERT_TRUE(clusterStarted) << "PostgreSQL could not be started: " << cluster->failure();
  }

  static inline PostgresCluster* cluster = nullptr;
  static inline bool clusterStarted = false;
};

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
