// Second blocks for a second statement on a connection, as the driver's
// answers choose them: none, a new block of the same driver and texts, or a
// shared one (which no hook gives here); and the answers of commands 7 and
// 106, which reach the caller whether or not the block asks for caching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "data/dbi/dbi_hooks.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "runtime/text/text_helpers.h"

namespace {

class SecondBlockTest : public DbiDriverTest {
 public:
  void SetUp() override {
    DbiDriverTest::SetUp();
    install("ztODB60w.so");
    std::strcpy(block->dbmsName, "ODBC");
    block->connection2 = shStrDup(heap, "two", 0);
    block->connection4 = shStrDup(heap, "four", 0);
    block->parameters = shStrDup(heap, "DSN=x", 0);
    block->connection5 = shStrDup(heap, "five", 0);
    block->logonName = shStrDup(heap, "ann", 0);
  }
};

TEST_F(SecondBlockTest, TheDriversAnswersChooseTheSecondBlock) {
  using Open = DbiBlock* (*)(DbiBlock*);
  struct Case {
    const char* what;
    Open open;
    uint16_t failing;   // the command answered with an error, or 0
    uint16_t nonZero;   // the command answered with result 1, or 0
    uint16_t nonZero2;  // a second command answered with result 1, or 0
    std::vector<uint16_t> sent;
    bool made;
    uint16_t lastOnSecond;
  };
  const Case cases[] = {
      {"52 refuses", dbiOpenSecondBlock, 52, 0, 0, {52}, false, 0},
      {"112 shares: no hook shares", dbiOpenSecondBlock, 0, 112, 0, {52, 112}, false, 0},
      {"112 does not share: a new block", dbiOpenSecondBlock, 0, 0, 0, {52, 112}, true, DBI_CMD_SECOND_OPENED},
      {"203 offers none", dbiOpenOfferedSecondBlock, 0, 0, 0, {203}, false, 0},
      {"204 shares: no hook shares", dbiOpenOfferedSecondBlock, 0, 203, 204, {203, 204}, false, 0},
      {"204 does not share: a new block", dbiOpenOfferedSecondBlock, 0, 203, 0, {203, 204}, true, DBI_CMD_LOGON},
  };
  for (const Case& c : cases) {
    sent.clear();
    answer = [&c](DbiBlock* asked) {
      if (asked->command == c.failing) asked->error = -1;
      if (asked->command == c.nonZero || asked->command == c.nonZero2) asked->result = 1;
    };
    DbiBlock* second = c.open(block);
    EXPECT_EQ(commands(), c.sent) << c.what;
    EXPECT_EQ(second != nullptr, c.made) << c.what;
    if (second == nullptr) continue;
    // The same driver, connection texts and log-on texts, logged on.
    EXPECT_NE(second->dispatcher, nullptr) << c.what;
    EXPECT_NE(second, block);
    EXPECT_STREQ(second->dbmsName, "ODBC");
    EXPECT_STREQ(second->connection2, "two");
    EXPECT_STREQ(second->connection4, "four");
    EXPECT_STREQ(second->parameters, "DSN=x");
    EXPECT_STREQ(second->connection5, "five");
    EXPECT_STREQ(second->logonName, "ann");
    EXPECT_EQ(second->connection3, nullptr);
    EXPECT_EQ(second->command, c.lastOnSecond) << c.what;
    dbiReleaseBlock(second);
  }
}

TEST_F(SecondBlockTest, WithoutItsDriverNoSecondBlockIsMade) {
  std::strcpy(block->dbmsName, "XYZ");
  for (auto open : {dbiOpenSecondBlock, dbiOpenOfferedSecondBlock}) {
    answer = [](DbiBlock* asked) {
      if (asked->command == DBI_CMD_SECOND_OFFERED) asked->result = 1;
    };
    EXPECT_EQ(open(block), nullptr);
  }
}

TEST_F(SecondBlockTest, AnswersOfCommandsSevenAndOneHundredSixReachTheCaller) {
  answer = [](DbiBlock* asked) { asked->result = 40 + asked->command; };
  for (int32_t cache : {0, 1}) {
    block->cacheFlag = cache;
    EXPECT_EQ(dbiAskDriver(block, DBI_CMD_CACHED_ANSWER), 47) << cache;
    EXPECT_EQ(block->text, nullptr);
    EXPECT_EQ(dbiAskDriverValue(block, 9), 146) << cache;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->pointer), 9u);
  }
}

}  // namespace
