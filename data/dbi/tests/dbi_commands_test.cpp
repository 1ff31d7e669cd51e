// The calling rule and the command wrappers against a recording fake driver,
// and the exported procedure list.
#include "data/dbi/dbi_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dbi/dbi_exports.h"
#include "data/dbi/dbi_results.h"
#include "data/dbi/dbi_text.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Drives the command wrappers and exported routines against a fake driver. Each test assigns
// `answer`, which plays the driver by setting fields of the block, and then checks the block, the
// returned value and the recorded command numbers. A derived fixture answers command 73 with a
// procedure directory built from a list of owner and name pairs. Further tests cover showing and
// centring a real window and freeing result lists. Comparing livePieces before and after a call
// shows whether heap pieces were left behind.
class DbiCommandsTest : public DbiTest {};

// A driver that sets nothing must not leave the previous command's failure
// or answer standing.
TEST_F(DbiCommandsTest, EachCommandStartsWithAClearedErrorAndResult) {
  answer = [](DbiBlock* b) {
    if (b->command == DBI_CMD_PREPARE) {
      b->error = -5;
      b->result = 99;
    }
  };
  EXPECT_EQ(dbiPrepare(block, const_cast<char*>("select 1"), 1), -5);
  // The fake driver sets nothing for this command, so the zeros can only come from clearing the -5
  // and 99 of the prepare.
  EXPECT_EQ(dbiCommit(block), 0);
  EXPECT_EQ(block->result, 0);
  EXPECT_EQ(gfSqlDispatch(block), 77);  // the dispatcher's own answer is passed on
  EXPECT_EQ(dbiDispatch(block), 77);
}

TEST_F(DbiCommandsTest, ABlockWithoutDispatcherFailsEveryCommand) {
  block->dispatcher = nullptr;
  EXPECT_NE(dbiCommit(block), 0);
  // With nobody to send to, the calling rule itself must supply both the error and the message.
  EXPECT_STRNE(block->message, "");
  EXPECT_TRUE(sent.empty());
}

TEST_F(DbiCommandsTest, HardErrorsAndTheFetchPair) {
  struct Case {
    int32_t fetchError;
    int hard;
    std::vector<uint16_t> expected;
  };
  // Errors 0, 1 and 2 let the fetch go on to command 102; -1 and 3 are hard and end it after
  // command 25.
  const Case cases[] = {
      {0, 0, {25, 102}}, {1, 0, {25, 102}}, {2, 0, {25, 102}}, {-1, 1, {25}}, {3, 1, {25}},
  };
  for (const Case& c : cases) {
    sent.clear();
    answer = [&](DbiBlock* b) {
      if (b->command == DBI_CMD_FETCH) b->error = c.fetchError;
    };
    dbiFetch(block, 1);
    EXPECT_EQ(commands(), c.expected) << c.fetchError;
    // Put back by hand, because after a soft error command 102 has followed and started with a
    // cleared error.
    block->error = c.fetchError;
    EXPECT_EQ(dbiHardError(block), c.hard);
  }
  sent.clear();
  // A second argument of 0 leaves out command 25.
  dbiFetch(block, 0);
  EXPECT_EQ(commands(), std::vector<uint16_t>{102});
}

TEST_F(DbiCommandsTest, FlagsSuppressCommands) {
  char buffer[32] = "stale";
  block->noQuoting = 1;
  dbiQuoteIdentifier(block, const_cast<char*>("name"), buffer);
  // The old content must go even though no driver is asked; the empty `sent` below covers this
  // call as well.
  EXPECT_STREQ(buffer, "");
  block->skipFlag = 1;
  // Values other than 0 make it visible that a suppressed command still clears both fields.
  block->error = 5;
  block->result = 6;
  for (uint16_t command : {89, 90, 215}) dbiSkippableCommand(block, command);
  EXPECT_EQ(block->error, 0);
  EXPECT_EQ(block->result, 0);
  EXPECT_TRUE(sent.empty());
  block->skipFlag = 0;
  dbiSkippableCommand(block, 90);
  EXPECT_EQ(commands(), std::vector<uint16_t>{90});
}

TEST_F(DbiCommandsTest, WrappersSetTheirFields) {
  answer = [](DbiBlock* b) {
    if (b->command == DBI_CMD_QUOTE_IDENTIFIER) std::strcpy(static_cast<char*>(b->pointer), "[n]");
    if (b->command == DBI_CMD_ROWS_AFFECTED) b->result = 3;
    if (b->command == DBI_CMD_PARAMETER_MODE) b->result = 0x10002;
    // Copies the flag as the driver sees it during the command: it is 1 then and 0 again after
    // dbiPointerCommand returns.
    if (b->command == 205) b->result = b->innerCall;
  };
  char buffer[32] = "old";
  dbiQuoteIdentifier(block, const_cast<char*>("n"), buffer);
  EXPECT_STREQ(buffer, "[n]");
  EXPECT_EQ(dbiRowsAffected(block), 3);
  // 0x10002 cut to 16 bits is 2.
  EXPECT_EQ(dbiCapability(block, DBI_CMD_PARAMETER_MODE), 2);  // low 16 bits
  dbiPointerCommand(block, 205, nullptr);
  EXPECT_EQ(block->result, 1);
  EXPECT_EQ(block->innerCall, 0);

  char number[256] = "1234,5";
  sent.clear();
  // With 0 as the fifth argument the decimal comma is turned into a point without asking the
  // driver; with 1, below, the command is sent.
  dbiNumericLiteral(block, number, sizeof number, ',', 0, 1);
  EXPECT_STREQ(number, "1234.5");
  EXPECT_TRUE(sent.empty());
  dbiNumericLiteral(block, number, sizeof number, '.', 1, 1);
  EXPECT_EQ(commands(), std::vector<uint16_t>{DBI_CMD_NUMERIC_LITERAL});
  EXPECT_EQ(block->mode, 1);
  EXPECT_EQ(block->size, 256);

  sent.clear();
  // Command 100 must hand back the block itself without reaching the driver.
  EXPECT_EQ(dbiHandleCommand(block, 100), block);
  EXPECT_TRUE(sent.empty());
  answer = [](DbiBlock* b) {
    if (b->command == 2) b->error = -1;
  };
  // Command 2 fails here, so the answer is 1 and no command follows the pair 58 and 2.
  EXPECT_EQ(dbiRunInOwnTransaction(block, const_cast<char*>("x")), 1);
  EXPECT_EQ(commands(), (std::vector<uint16_t>{58, 2}));
}

// A procedure directory the fake driver answers command 73 with.
class ProcedureListTest : public DbiCommandsTest {
 public:
  void SetUp() override {
    DbiCommandsTest::SetUp();
    // The log-on name decides which owners the list leaves out.
    block->logonName = shStrDup(heap, "me", 0);
    answer = [this](DbiBlock* b) {
      if (b->command != DBI_CMD_PROCEDURE_DIRECTORY) return;
      if (failWith != 0) {
        b->error = failWith;
        return;
      }
      // A new directory is built for each command, since DBI_PUBPROCLIST frees the one it
      // receives.
      ShList* list = shListCreate(heap, 0);
      for (const auto& [owner, name] : procedures) {
        auto* entry = zeroed<ProcedureDirectoryEntry>();
        std::strcpy(entry->name, name.c_str());
        // An empty owner in the test data stands for an entry whose owner pointer is null.
        entry->owner = owner.empty() ? nullptr : shStrDup(heap, owner.c_str(), 0);
        entry->remark = shStrDup(heap, "remark", 0);
        shListAppend(list, entry);
      }
      b->result = reinterpret_cast<intptr_t>(list);
    };
  }

  // Read when the command arrives, so a test fills it after SetUp and before the call.
  std::vector<std::pair<std::string, std::string>> procedures;
  // Any value but 0 makes command 73 fail with it and give no directory.
  int32_t failWith = 0;
};

TEST_F(ProcedureListTest, OwnersOtherThanTheLogOnNameArePrepended) {
  // "ME" differs from the log-on name "me" only in case and must keep its prefix; the null owner
  // yields the bare name.
  procedures = {{"me", "mine"}, {"dbo", "theirs"}, {"", "plain"}, {"ME", "upper"}};
  uint32_t before = livePieces();
  char buffer[100];
  EXPECT_EQ(DBI_PUBPROCLIST(block, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "mine\r\ndbo.theirs\r\nplain\r\nME.upper\r\n");
  EXPECT_EQ(livePieces(), before);  // the directory was freed
}

TEST_F(ProcedureListTest, StopsBeforeALineThatDoesNotFitWithItsNul) {
  procedures = {{"me", "abcd"}, {"me", "efgh"}};  // 6 + 6 bytes of lines
  char buffer[13];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(DBI_PUBPROCLIST(block, buffer, 12), kDbiProcListFull);  // an exact fit leaves no room for the NUL
  EXPECT_STREQ(buffer, "abcd\r\n");
  // One byte more than the 12 bytes of lines makes room for the NUL.
  EXPECT_EQ(DBI_PUBPROCLIST(block, buffer, 13), 0);
  EXPECT_STREQ(buffer, "abcd\r\nefgh\r\n");
}

// Owners count toward what is written: lines of names alone would fit, the
// written lines do not.
TEST_F(ProcedureListTest, CountsTheOwnersItWrites) {
  // Each written line, such as "owner.a\r\n", takes 9 bytes, so two need 18 and only one fits in
  // 12. The names alone would take 6.
  procedures = {{"owner", "a"}, {"owner", "b"}};
  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(DBI_PUBPROCLIST(block, buffer, 12), kDbiProcListFull);
  EXPECT_STREQ(buffer, "owner.a\r\n");
  // The buffer is larger than the size passed, so a write beyond byte 11 would show here.
  EXPECT_EQ(buffer[12], '#');
}

TEST_F(ProcedureListTest, NullArgumentsAndFailures) {
  char buffer[16] = "x";
  EXPECT_EQ(DBI_PUBPROCLIST(nullptr, buffer, 16), 0);
  EXPECT_EQ(DBI_PUBPROCLIST(block, nullptr, 16), 0);
  EXPECT_TRUE(sent.empty());
  failWith = 0x12345;
  // Only the low 16 bits of 0x12345 come back.
  EXPECT_EQ(DBI_PUBPROCLIST(block, buffer, 16), 0x2345);
  // The "x" is gone: a failing command leaves an empty text in the buffer.
  EXPECT_STREQ(buffer, "");
  DBI_DELETEPROCDIR(heap, nullptr);
}

TEST_F(DbiCommandsTest, DialogBoxRecordIsSentAndFreed) {
  int16_t seen[6] = {};
  answer = [&](DbiBlock* b) {
    // The record has to be copied while the command runs, because DBI_DIALOGBOX frees it before
    // returning.
    if (b->command == DBI_CMD_DIALOG_BOX) std::memcpy(seen, b->pointer, sizeof seen);
  };
  uint32_t before = livePieces();
  DBI_DIALOGBOX(block, 3, 4);
  EXPECT_EQ(seen[0], 3);
  EXPECT_EQ(seen[1], 4);
  // The OR is 0 only if all four remaining values are 0.
  EXPECT_EQ(seen[2] | seen[3] | seen[4] | seen[5], 0);
  EXPECT_EQ(livePieces(), before);
  EXPECT_EQ(DBI_SECURITYPOPUP(block), 77);
  EXPECT_EQ(DBI_PUBPROCRPCSYNTAX(1, 2, 3, 4), 0);
}

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(DbiWindowTest, ShowWindowWithoutTheControlLibraryAndCentring) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = plainProc;
  windowClass.lpszClassName = "gfDbiTest";
  RegisterClass(&windowClass);
  // Odd sizes bring out the rounding: half of 101 counts as 50 and half of 51 as 25. Without
  // WS_VISIBLE the window starts hidden.
  HWND window = CreateWindow("gfDbiTest", "", WS_POPUP, 0, 0, 101, 51, 0, 0, 0, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  DBI_ZTC_SHOWWINDOW(window, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(window));
  dbiCenterWindow(window);
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 50);
  EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 25);
  EXPECT_EQ(rect.right - rect.left, 101);
  DestroyWindow(window);
}

}  // namespace

namespace {

class DbiResultsTest : public DbiTest {};

TEST_F(DbiResultsTest, StringListAndDriverResultsAreFreedWhole) {
  // Counted before anything is built; the last check expects the same number after all three kinds
  // of result are freed.
  uint32_t before = livePieces();
  dbiStringListAppend(block, "first");
  dbiStringListAppend(block, "second");
  ASSERT_EQ(shListCount(block->stringList), 2u);
  EXPECT_STREQ(static_cast<char*>(shListLast(block->stringList)), "second");
  dbiFreeStringList(block);
  EXPECT_EQ(block->stringList, nullptr);

  ShList* list = shListCreate(heap, 0);
  for (const char* name : {"Orders", "items"}) {
    auto* entry = zeroed<DbiListResultEntry>();
    entry->name = shStrDup(heap, name, 0);
    entry->owner = shStrDup(heap, "dbo", 0);
    shListAppend(list, entry);
  }
  block->pointer = list;
  // Differs from "items" in case and names the second entry, so the search must ignore case and
  // pass over "Orders".
  block->tableArgument = const_cast<char*>("ITEMS");
  dbiFindListResult(block);
  ASSERT_NE(block->result, 0);
  EXPECT_STREQ(reinterpret_cast<DbiListResultEntry*>(block->result)->name, "items");
  block->tableArgument = const_cast<char*>("none");
  dbiFindListResult(block);
  // A failed search must also remove the entry found before.
  EXPECT_EQ(block->result, 0);
  dbiFreeListResult(block);

  HashTable* table = shHashCreate(7, [](void* item) -> const void* { return static_cast<DbiHashResultEntry*>(item)->name; },
                                  0, 0, heap, 0);
  // The owner stays null, so freeing must cope with a missing text.
  auto* entry = zeroed<DbiHashResultEntry>();
  entry->name = shStrDup(heap, "t", 0);
  entry->remark = shStrDup(heap, "r", 0);
  shHashInsert(table, entry);
  block->pointer = table;
  dbiFreeHashResult(block);
  EXPECT_EQ(livePieces(), before);
}

}  // namespace
