// A private PostgreSQL cluster for tests that reach PostgreSQL through the
// ODBC driver: each test program run starts one in a temporary directory of
// its own (reached only through a Unix socket there, so parallel runs never
// meet) and stops it again; psql reads the database back. The cluster runs as
// an unprivileged user, since the server refuses root. PostgresTest starts it
// for a test suite; a cluster that cannot start fails the tests.
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "standins/tests/odbc_fixture.h"

inline constexpr const char* kSuperuser = "gridform";
inline constexpr int kPort = 5432;  // only names the socket file inside the cluster's own directory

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
