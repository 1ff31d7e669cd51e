// The engine's own connection of a report (missing texts, the host's block,
// failures and their reports) and the binding of fetch columns, against a
// recording host and a recording fake driver.
#include "data/dbi/dbi_connect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/notify/notify_parent.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "engine/engine_module.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Runs gfConnect and gfDisconnect for a report with a real window, then dbiBindAndExecute for
// reports of chosen column types. ConnectTest hangs a callback on the report that records each
// notification and can attach a block, answer an error or destroy the window, while RecordingUser
// stands in for the message box. The callback is a plain function, so it finds its fixture through
// a static pointer that must be set before a notification arrives. BindTest needs no window: its
// driver answers say whether bindings are wanted and mark the block when the execute command
// comes.
struct Notification {
  uint16_t code;
  intptr_t errorArgument;
  std::string message;
};

// The strings are copies, because gfConnect has freed its message and caption by the time a test
// looks at them.
struct ShownBox {
  std::string text;
  std::string caption;
  UINT style;
};

// Takes effect while a ScopedResponder holds it. It returns IDOK at once, so no test waits for a
// click.
class RecordingUser : public Responder {
 public:
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back({text, caption, style});
    EXPECT_EQ(owner, 0);
    // Destroying the window inside the call means that gfConnect finds its control gone as soon as
    // the box returns.
    if (destroyOnBox != 0) DestroyWindow(destroyOnBox);
    return IDOK;
  }
  std::vector<ShownBox> boxes;
  HWND destroyOnBox = 0;
};

class ConnectTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
    host = this;
    report = newReport({DATATYPE_LONG});
    // A database retrieve mode is needed before gfConnect does anything; the first test sets
    // RETRIEVE_NONE to show the refusal.
    report->table->retrieveMode = RETRIEVE_SELECT;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "gfConnectTest";
    RegisterClass(&windowClass);
    report->window = CreateWindow("gfConnectTest", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    report->notifyCallback = &ConnectTest::notified;
    report->catchBuffer = &catchBuffer;
  }
  // A test may already have destroyed the window, hence the IsWindow check. The static pointer is
  // cleared after the window is gone, because the callback dereferences it.
  void TearDown() override {
    if (IsWindow(report->window)) DestroyWindow(report->window);
    host = nullptr;
    DbiTest::TearDown();
  }

  // Fills the connection slots from index 0 in list order; a null entry marks a missing text.
  // Slots past the end of the list keep what they held.
  void setTexts(std::initializer_list<const char*> texts) {
    int i = 0;
    for (const char* text : texts) report->table->connection[i++] = text ? shStrDup(heap, text, 0) : nullptr;
  }

  // The low word of lParam is the window and the next 16 bits are the code. The error number and
  // message travel in the report's eventArgs, and the message is read as a string for GFN_DBERROR
  // alone, since for another code that slot need not hold text.
  static LRESULT notified(HWND window, UINT message, WPARAM, LPARAM lParam) {
    EXPECT_EQ(message, WM_COMMAND);
    EXPECT_EQ(static_cast<HWND>(lParam & 0xFFFF), window);
    auto code = static_cast<uint16_t>((lParam >> 16) & 0xFFFF);
    ReportObject* report = host->report;
    const char* text = reinterpret_cast<const char*>(report->eventArgs[1]);
    host->notifications.push_back({code, report->eventArgs[0], code == GFN_DBERROR && text ? text : ""});
    if (code == GFN_DBERROR) {
      EXPECT_EQ(report->table->lastDbError, report->eventArgs[0]);  // kept while the host is told
      EXPECT_STREQ(report->table->lastDbErrorText, text);
    }
    // Here the callback plays the host: the block it stores in the table is the one gfConnect then
    // puts into the transaction record.
    if (code == GFN_NEEDTRANSACTION && host->attach != nullptr) report->table->transaction = host->attach;
    if (code == host->destroyOn) DestroyWindow(window);
    return code == GFN_DBERROR ? host->dbErrorReply : 0;
  }

  std::vector<uint16_t> codes() const {
    std::vector<uint16_t> result;
    for (const Notification& n : notifications) result.push_back(n.code);
    return result;
  }

  static inline ConnectTest* host = nullptr;
  ReportObject* report = nullptr;
  CATCHBUF catchBuffer;
  TransactionRecord transaction{};
  std::vector<Notification> notifications;
  DbiBlock* attach = nullptr;
  uint16_t destroyOn = 0;
  // A value other than 0 tells gfConnect that the host has dealt with the error, and no message
  // box follows.
  LRESULT dbErrorReply = 0;
  RecordingUser user;
};

const char* const kNoTransaction =
    "Database transaction information not available.\r\n\r\nCall SetTrans or SetTransObject function.";

TEST_F(ConnectTest, OnlyDatabaseRetrieveModesConnect) {
  report->table->retrieveMode = RETRIEVE_NONE;
  EXPECT_EQ(gfConnect(report, &transaction), nullptr);
  EXPECT_TRUE(notifications.empty());
}

// The text at index 5 is null, and one gap is enough to make gfConnect ask the host. Success
// returns the caller's own transaction record, now holding the report and the attached block.
TEST_F(ConnectTest, TheHostAttachesABlockWhenTextsAreMissing) {
  setTexts({"ODBC", "2", "3", "4", "5", nullptr, "7"});
  attach = block;
  ScopedResponder scoped(user);
  EXPECT_EQ(gfConnect(report, &transaction), &transaction);
  EXPECT_EQ(transaction.control, report);
  EXPECT_EQ(transaction.block, block);
  EXPECT_EQ(codes(), std::vector<uint16_t>{GFN_NEEDTRANSACTION});
  EXPECT_TRUE(user.boxes.empty());
  EXPECT_EQ(gfDisconnect(&transaction), 1);
  EXPECT_TRUE(sent.empty());  // the host's block is never logged off or released
  EXPECT_EQ(transaction.block, nullptr);
}

TEST_F(ConnectTest, MissingTextsReportTheTransactionMessage) {
  struct Case {
    bool notify;
    LRESULT reply;
    bool quiet;
    const char* title;
    std::vector<uint16_t> codes;
    std::size_t boxes;
  };
  const Case cases[] = {
      {false, 0, false, nullptr, {GFN_NEEDTRANSACTION}, 1},
      {true, 0, false, "My report", {GFN_NEEDTRANSACTION, GFN_DBERROR}, 1},
      {true, 1, false, nullptr, {GFN_NEEDTRANSACTION, GFN_DBERROR}, 0},  // the host answered
      {false, 0, true, nullptr, {GFN_NEEDTRANSACTION}, 0},               // a quiet control
  };
  setTexts({"ODBC", "2", "3", "4", "5", "6", "7"});
  // Since attach stays null, the host leaves the request unanswered and each case goes on to the
  // error report.
  report->table->connection[2] = nullptr;
  for (const Case& c : cases) {
    notifications.clear();
    // A fresh recorder per case hides the fixture's member of the same name, so the box count
    // starts at zero.
    RecordingUser user;
    ScopedResponder scoped(user);
    report->notifyDbError = c.notify ? 1 : 0;
    dbErrorReply = c.reply;
    report->modeFlags = c.quiet ? MODE_NO_MESSAGE_BOXES : 0;
    report->messageTitle = c.title ? shStrDup(heap, c.title, 0) : nullptr;
    // Counted after the title is duplicated, so that piece, which the report keeps, does not look
    // like a leak.
    uint32_t before = livePieces();
    EXPECT_EQ(gfConnect(report, &transaction), nullptr);
    EXPECT_EQ(codes(), c.codes);
    if (c.notify) {
      EXPECT_EQ(notifications.back().errorArgument, -1);
      EXPECT_EQ(notifications.back().message, kNoTransaction);
    }
    ASSERT_EQ(user.boxes.size(), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(user.boxes[0].text, kNoTransaction);
      EXPECT_EQ(user.boxes[0].caption, c.title ? c.title : "Gridform Error");
      EXPECT_EQ(user.boxes[0].style, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);
    }
    EXPECT_EQ(report->table->lastDbError, 0);
    EXPECT_EQ(report->table->lastDbErrorText, nullptr);
    EXPECT_EQ(livePieces(), before);  // message and caption freed
    EXPECT_EQ(report->catchBuffer, &catchBuffer);
  }
}

// A host that destroys the control while it is told of the failure, or while
// the message box is up, ends the operation at the control's catch point.
TEST_F(ConnectTest, AControlDestroyedDuringTheReportUnwinds) {
  setTexts({"ODBC", nullptr, "3", "4", "5", "6", "7"});
  report->notifyDbError = 1;
  destroyOn = GFN_DBERROR;
  // gfConnect does not return normally here; catchPoint yields the code with which the operation
  // was unwound.
  int code = catchPoint(catchBuffer, [&] { gfConnect(report, &transaction); });
  EXPECT_EQ(code, GFN_DBERROR) << "gone during the notification: its own code";

  // The first half destroyed the window, so the second needs a new one. Switching off the error
  // notification lets control reach the message box, where the window is destroyed this time.
  report->window = CreateWindow("gfConnectTest", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  destroyOn = 0;
  report->notifyDbError = 0;
  ScopedResponder scoped(user);
  user.destroyOnBox = report->window;
  code = catchPoint(catchBuffer, [&] { gfConnect(report, &transaction); });
  EXPECT_EQ(code, GF_UNWIND_CONTROL_GONE) << "gone during the message box";
  EXPECT_NE(code, GFN_DBERROR);
  EXPECT_EQ(user.boxes.size(), 1u);
}

TEST_F(ConnectTest, ADriverThatCannotBeLoadedCannotConnect) {
  TemporaryDirectory empty;
  setDriverDirectory(empty.path());
  // The first seven texts are present, so the null eighth does not count as missing: the host gets
  // GFN_DBERROR without being asked for a transaction first.
  setTexts({"ODBC", "2", "3", "4", "5", "someone", "hunter2", nullptr});
  report->notifyDbError = 1;
  ScopedResponder scoped(user);
  EXPECT_EQ(gfConnect(report, &transaction), nullptr);
  EXPECT_EQ(transaction.block, nullptr);
  EXPECT_EQ(codes(), std::vector<uint16_t>{GFN_DBERROR});
  ASSERT_EQ(user.boxes.size(), 1u);
  EXPECT_EQ(user.boxes[0].text, "Cannot connect!\r\n\r\nThe database driver could not be loaded.");
  EXPECT_EQ(notifications[0].errorArgument, -1);
  // The base fixture does not reset the driver directory, so it must be put back before the
  // temporary one disappears.
  setDriverDirectory("");
}

// The bind list of dbiBindAndExecute per column type.
class BindTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    answer = [this](DbiBlock* b) {
      if (b->command == DBI_CMD_WANTS_BINDINGS) b->result = wantsBindings;
      if (b->command == DBI_CMD_EXECUTE) b->error = 4;  // shows whether command 22 was sent
    };
  }
  // Copies the entries out so that they can be checked by index. The walk keeps its position in
  // the list itself, as shListNext is given nothing else.
  std::vector<FetchColumnBinding> bindings() {
    std::vector<FetchColumnBinding> list;
    for (void* item = shListFirst(block->descriptionList); item; item = shListNext(block->descriptionList)) {
      list.push_back(*static_cast<FetchColumnBinding*>(item));
    }
    return list;
  }
  intptr_t wantsBindings = 1;
};

TEST_F(BindTest, EachBindableTypeGetsItsBufferAndCode) {
  // Columns are numbered from 1: columns[1] is the char column, columns[7] the decimal,
  // columns[11] the blob. Of the 13, the blob, the destroyed 12 and the computed 13 drop out,
  // leaving ten bindings.
  ReportObject* report = newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATETIME, DATATYPE_DATE, DATATYPE_TIME,
                                    DATATYPE_TIMESTAMP, DATATYPE_DECIMAL, DATATYPE_REAL, DATATYPE_LONG,
                                    DATATYPE_ULONG, DATATYPE_BLOB, DATATYPE_LONG, DATATYPE_LONG});
  TableRecord* table = report->table;
  table->columns[1].length = 21;
  table->columns[7].scale = 3;
  table->columns[12].flags = TCFLAG_DESTROYED;
  table->columns[13].computeText = shStrDup(heap, "a + 1", 0);
  struct Expected {
    int32_t length;
    DriverTypeCode code;
    int16_t precision;
  };
  // Each row is buffer length, type code, precision. The char column of length 21 gets 22 bytes,
  // and the decimal's scale of 3 arrives in the precision field.
  const Expected expected[] = {{22, 1, 0},  {44, 3, 0},  {30, 9, 0},  {30, 7, 0},  {30, 8, 0},
                               {32, 18, 0}, {88, 4, 3},  {44, 21, 0}, {44, 22, 0}, {44, 20, 0}};
  dbiBindAndExecute(report, block, 1, 14, 1);
  // With columns bound, the execute command is not sent from here, so the error stays 0.
  EXPECT_EQ(commands(), std::vector<uint16_t>{DBI_CMD_WANTS_BINDINGS});
  EXPECT_EQ(block->error, 0);
  std::vector<FetchColumnBinding> list = bindings();
  ASSERT_EQ(list.size(), std::size(expected));  // blob, destroyed and computed columns skipped
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].bufferLength, expected[i].length) << i;
    EXPECT_EQ(list[i].typeCode, expected[i].code) << i;
    EXPECT_EQ(list[i].precision, expected[i].precision) << i;
    EXPECT_EQ(list[i].indicatorSize, 4) << i;
    EXPECT_EQ(list[i].buffer, nullptr) << i;
  }
}

TEST_F(BindTest, ExecutesAtOnceWhenNothingIsBound) {
  struct Case {
    std::initializer_list<uint8_t> types;
    intptr_t wants;
    int flag;
    int16_t style;
    std::vector<uint16_t> commands;
    std::size_t bindings;
  };
  // A flag of 0 or a processing style of 4 skips even the question to the driver. In the last case
  // the first long is bound, the OLE column is added and stops the walk, and the third column is
  // never reached: two entries, then execute.
  const Case cases[] = {
      {{DATATYPE_LONG}, 0, 1, 0, {DBI_CMD_WANTS_BINDINGS, DBI_CMD_EXECUTE}, 0},
      {{DATATYPE_LONG}, 1, 0, 0, {DBI_CMD_EXECUTE}, 0},
      {{DATATYPE_LONG}, 1, 1, 4, {DBI_CMD_EXECUTE}, 0},  // crosstab
      {{DATATYPE_BLOB}, 1, 1, 0, {DBI_CMD_WANTS_BINDINGS, DBI_CMD_EXECUTE}, 0},
      {{DATATYPE_LONG, DATATYPE_OLE, DATATYPE_LONG}, 1, 1, 0, {DBI_CMD_WANTS_BINDINGS, DBI_CMD_EXECUTE}, 2},
  };
  for (const Case& c : cases) {
    sent.clear();
    // The block is shared by the cases, so entries left from the previous one would spoil the
    // count.
    block->descriptionList = nullptr;
    ReportObject* report = newReport(c.types);
    report->processing = c.style;
    wantsBindings = c.wants;
    dbiBindAndExecute(report, block, 1, report->table->slotCount, c.flag);
    EXPECT_EQ(commands(), c.commands);
    EXPECT_EQ(sent.back().number, c.commands.back() == DBI_CMD_EXECUTE ? 1 : 0);
    EXPECT_EQ(block->error, 4);
    EXPECT_EQ(shListCount(block->descriptionList), c.bindings);  // an unbindable column ends the list, kept in it
  }
}

}  // namespace
