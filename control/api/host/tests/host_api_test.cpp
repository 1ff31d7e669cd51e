// The host's side of the window-handle API on live controls: the connection
// texts (refused outside SQL and procedure retrieval, the password never
// read back, none of them in a pool dump, a saved report file or a
// Describe answer), the event arguments and a full 32-bit reply during a
// notification, the notification masks, the library list, the record
// itself and the host's transaction block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/api/api_codes.h"
#include "control/api/host/connect_params.h"
#include "control/api/host/host_state_api.h"
#include "control/api/host/statement_api.h"
#include "control/api/host/tests/pool_dump_reader.h"
#include "control/api/host/transaction_api.h"
#include "control/buttons/button_action.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "control/window/tests/control_window_fixture.h"
#include "files/report_file/report_file_write.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Two rows of one text column, with a button in the detail band. The bands above the detail have
// no height and a row is 20 high, so row 2 starts at y 20 and its button covers x 200 to 260; the
// click test relies on these numbers.
const char kSource[] =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\" update=\"t\")\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "button(band=detail name=push x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"go\" action=\"0\")\n"
    "data(\"x\", \"y\")\n";

// Eight texts no other part of a report holds.
const char* const kTexts[8] = {"ODBC-d41f", "second-9a7c", "third-52e0", "fourth-c3b8",
                               "fifth-6d19", "logon-e7a2", "pw-0b5f-secret", "DSN=conn-83c4;PWD=inner-1f6e"};

// A file that cannot be opened gives an empty string, so callers must check for that before they
// search the result.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HostApiTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    window = control(compiled(kSource));
    report = recordOf(window);
  }

  // Needs a retrieve mode that allows connection texts, set beforehand. An ASSERT in a helper
  // leaves only the helper, so a failure here is recorded but the calling test runs on.
  void setAllTexts() {
    for (int16_t n = 1; n <= 8; ++n) ASSERT_EQ(gfApiSetConnectParam(window, n, kTexts[n - 1]), 0) << n;
  }

  HWND window = 0;
  ReportObject* report = nullptr;
};

TEST_F(HostApiTest, ConnectionTextsAreKeptOnlyForSqlAndProcedureRetrieval) {
  struct Kind {
    int16_t mode;
    bool allowed;
  };
  for (const Kind kind : {Kind{RETRIEVE_NONE, false}, Kind{RETRIEVE_SELECT, true}, Kind{RETRIEVE_PROCEDURE, true},
                          Kind{RETRIEVE_UNBOUND, false}}) {
    SCOPED_TRACE(kind.mode);
    // The mode is written straight into the record, so one control can go through all four kinds
    // without being compiled again.
    report->table->retrieveMode = kind.mode;
    const int32_t expected = kind.allowed ? 0 : GF_API_BAD_ARGUMENT;
    // Filled afresh in each pass, so that the check below can tell a buffer the getter emptied
    // from one it never touched.
    char buffer[40] = "junk";
    EXPECT_EQ(gfApiSetConnectParam6(window, "someone"), expected);
    EXPECT_EQ(gfApiGetConnectParam6(window, buffer, sizeof buffer), expected);
    EXPECT_STREQ(buffer, kind.allowed ? "someone" : "");
    // The 7 is the length of "someone" without its NUL.
    EXPECT_EQ(gfApiGetConnectParam6Length(window), kind.allowed ? 7 : GF_API_BAD_ARGUMENT);
  }
}

TEST_F(HostApiTest, EachTripleReadsAndReplacesItsOwnTextAndThePasswordIsNeverReadBack) {
  report->table->retrieveMode = RETRIEVE_SELECT;
  char buffer[40] = "junk";
  EXPECT_EQ(gfApiGetConnectParam2(window, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "") << "empty when none";
  EXPECT_EQ(gfApiGetConnectParam2Length(window), 0);

  setAllTexts();
  // Read from the record and not through the getters, because text 7 has no getter that answers.
  // Parameter n sits at index n - 1.
  for (int16_t n = 1; n <= 8; ++n) EXPECT_STREQ(report->table->connection[n - 1], kTexts[n - 1]) << n;
  EXPECT_EQ(gfApiGetConnectParam1(window, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, kTexts[0]);
  EXPECT_EQ(gfApiGetConnectParam8(window, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, kTexts[7]);
  EXPECT_EQ(gfApiGetConnectParam5Length(window), static_cast<int32_t>(std::strlen(kTexts[4])));
  // Six bytes hold five characters and the NUL, so "third-52e0" comes back as "third".
  char small[6] = "";
  EXPECT_EQ(gfApiGetConnectParam3(window, small, sizeof small), 0);
  EXPECT_STREQ(small, "third") << "cut to the buffer";

  // The buffer still holds text 8 from the read above, so the empty string checked next shows that
  // the refusal itself cleared it.
  EXPECT_EQ(gfApiGetConnectParam7(window, buffer, sizeof buffer), GF_API_BAD_ARGUMENT);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(gfApiGetConnectParam7Length(window), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetConnectParam7(window, "new-password"), 0) << "the password may still be set";
  EXPECT_STREQ(report->table->connection[6], "new-password");

  EXPECT_EQ(gfApiSetConnectParam4(window, "replaced"), 0);
  EXPECT_EQ(gfApiGetConnectParam4(window, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "replaced");
  EXPECT_EQ(gfApiSetConnectParam4(window, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetConnectParam4(window, nullptr, 10), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetConnectParam4(window, buffer, 0), GF_API_BAD_ARGUMENT);
  // Only the general getter can be given a number out of range; 9 is the first one past the table.
  EXPECT_EQ(gfApiGetConnectParam(window, 9, buffer, sizeof buffer), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetConnectParam1(parent, "x"), GF_API_BAD_ARGUMENT) << "no control";
}

TEST_F(HostApiTest, NoConnectionTextReachesADumpASavedReportFileOrDescribe) {
  report->table->retrieveMode = RETRIEVE_SELECT;
  // The old password's bytes stay in the pool after it is replaced.
  ASSERT_EQ(gfApiSetConnectParam7(window, "pw-old-77d1"), 0);
  // This replaces the old password as well, so the searches below cover both a text in use and one
  // that was overwritten.
  setAllTexts();
  const std::string dumped = dumpedPool(window);

  TemporaryDirectory directory;
  const std::string saved = directory.file("saved.gfr");
  const std::string source = describe(window, "gridform.syntax");
  // The return values differ: gfSaveFile answers 1 on success, the two calls after it 0. All three
  // work on the same path, and the file is searched only once they are done.
  ASSERT_EQ(gfSaveFile(saved.c_str(), source.c_str(), report), 1);
  ASSERT_EQ(gfSaveReportData(saved.c_str(), window), 0);
  ASSERT_EQ(gfSaveObjects(saved.c_str(), window), 0);

  std::string described;
  for (const char* request : {"gridform.syntax", "gridform.table.select", "gridform.table.updatetable",
                              "gridform.table.procedure", "gridform.table.arguments", "gridform.data"}) {
    described += describe(window, request) + "\n";
  }
  const std::string places[] = {dumped, contents(saved), described};
  // An empty dump or file would pass every search below without proving anything.
  ASSERT_FALSE(places[0].empty());
  ASSERT_FALSE(places[1].empty());
  for (const std::string& place : places) {
    for (const char* text : kTexts) EXPECT_EQ(place.find(text), std::string::npos) << text;
    EXPECT_EQ(place.find("pw-old-77d1"), std::string::npos);
  }
  // Leaving the texts out of the dump must not cost the control its own copy, which it still needs
  // to connect.
  EXPECT_STREQ(report->table->connection[6], kTexts[6]) << "the texts are back after the dump";
}

TEST_F(HostApiTest, TheHostReadsTheArgumentsAndGivesAFullReplyDuringANotification) {
  // Taken once, before any notification, and used inside the handler: the slots stay at the same
  // address and only their contents change.
  intptr_t* arguments = gfApiGetEventArgs(window);
  ASSERT_EQ(arguments, report->eventArgs);
  EXPECT_EQ(gfApiGetEventArgs(parent), nullptr);
  // Row -1 cannot come from the button, so a handler that never ran shows up as a failure.
  intptr_t rowHeard = -1;
  std::string nameHeard;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_BUTTONCLICKING) return 0;
    rowHeard = arguments[0];
    // Copied into a string at once, because the slots are zero again by the time the test looks at
    // them.
    nameHeard = reinterpret_cast<const char*>(arguments[1]);
    // 0x10002 is 65538; cut to 16 bits it would arrive as 2, so the check at the end can tell a
    // whole reply from a shortened one. The handler itself returns 0, so the value can only come
    // from gfApiSetReply.
    EXPECT_EQ(gfApiSetReply(window, 0x10002), 0);
    return 0;
  };
  // The point (230, 30) lies on the button of the second row: x is between 200 and 260, y between
  // 20 and 40. Press and release must both land there to make a click.
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 30));
  SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(230, 30));
  EXPECT_EQ(rowHeard, 2);
  EXPECT_EQ(nameHeard, "push");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(arguments[i], 0) << "cleared after the notification";
  EXPECT_EQ(gfButtonAction(report, report->buttonEventObject), 0x10002)
      << "the reply reaches the sender whole, beyond 16 bits";
  EXPECT_EQ(gfApiSetReply(parent, 1), GF_API_BAD_ARGUMENT);
}

TEST_F(HostApiTest, TheNotifyMasksDecideWhatTheHostHears) {
  auto doubleClicks = [&] {
    // Emptied on each call, so the count covers this double click alone and not those sent before.
    heard.clear();
    SendMessage(window, WM_RBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    return std::count(heard.begin(), heard.end(), Notification{window, GFN_RBUTTONDBLCLK});
  };
  EXPECT_EQ(doubleClicks(), 1);
  // All bits but one are set, so silence can only come from the missing double-click bit. The last
  // argument has different halves to show which word goes to which mask.
  EXPECT_EQ(gfApiSetNotifyMask(window, 0xFFFFFFFFu & ~GFMASK_RBUTTONDBLCLK, 0xBBBBAAAAu), 0);
  EXPECT_EQ(report->eventMaskA, 0xAAAA);
  EXPECT_EQ(report->eventMaskB, 0xBBBB);
  EXPECT_EQ(doubleClicks(), 0);
  EXPECT_EQ(gfApiSetNotifyMask(window, 0xFFFFFFFFu, 0xFFFFFFFFu), 0);
  EXPECT_EQ(doubleClicks(), 1);
  EXPECT_EQ(gfApiSetNotifyMask(parent, 0, 0), GF_API_BAD_ARGUMENT);
}

TEST_F(HostApiTest, TheLibraryListIsReplacedWithACopyAndMarksProgramFiles) {
  const char* first[] = {"/lib/Reports.GFL", "/lib/Host.EXE"};
  ASSERT_EQ(gfApiSetLibraryList(report, first, 2), 0);
  ASSERT_EQ(report->libraryCount, 2);
  EXPECT_STREQ(report->libraries[0], "/lib/reports.gfl") << "a lower-cased copy: files are found whatever their case";
  EXPECT_NE(report->libraries[0], first[0]) << "a copy";
  // The list has one entry more than its count, a null that ends it; freeing the list depends on
  // it.
  EXPECT_EQ(report->libraries[2], nullptr);
  // The program file is the second name, yet the pointer is to the start of the whole list and not
  // to that entry.
  EXPECT_EQ(report->programLibraries, report->libraries);

  const char* second[] = {"/lib/other.gfl"};
  ASSERT_EQ(gfApiSetLibraryList(report, second, 1), 0);
  EXPECT_EQ(report->libraryCount, 1);
  EXPECT_STREQ(report->libraries[0], second[0]);
  // The new list names no program file, so the pointer left by the first list must be gone with
  // it.
  EXPECT_EQ(report->programLibraries, nullptr);

  EXPECT_EQ(gfApiSetLibraryList(nullptr, second, 1), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetLibraryList(report, nullptr, 1), GF_API_BAD_ARGUMENT);
  // A zeroed record has no report tag and is refused before its list or heap is looked at.
  ReportObject impostor{};
  EXPECT_EQ(gfApiSetLibraryList(&impostor, second, 1), GF_API_BAD_ARGUMENT) << "no report tag";
}

TEST_F(HostApiTest, TheRecordAndOutsideAStatementNothingToReadOrChange) {
  EXPECT_EQ(gfApiGetReportObject(window), report);
  EXPECT_EQ(gfApiGetReportObject(parent), nullptr);

  char text[32] = "junk";
  // 0 here is the error code, meaning no error, and not just a sign that the call worked.
  EXPECT_EQ(gfApiGetDbError(window, text, sizeof text), 0) << "outside a database-error notification";
  EXPECT_STREQ(text, "");
  EXPECT_EQ(gfApiGetDbErrorLength(window), 0);
  EXPECT_EQ(gfApiGetDbError(window, nullptr, 10), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetDbError(parent, text, sizeof text), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(GFSQLGETSYNTAX(window), nullptr);
  EXPECT_EQ(GFSQLGETSYNTAX(parent), nullptr);
  // Refused because the record has no statement text to write over, however short the new text is.
  EXPECT_EQ(gfApiSetSqlSyntax(window, "select 1"), GF_API_BAD_ARGUMENT) << "no statement being executed";
  EXPECT_EQ(gfApiGetSqlRow(window), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetSqlBuffer(window), GF_API_BAD_ARGUMENT);
}

TEST_F(HostApiTest, TheHostBlockReachesTheInnerReportAndGoesWithTheReset) {
  ReportObject* inner = compiled(kSource);
  report->crosstabReport = inner;
  // The address of a local serves as a distinct non-null value. It must not be followed, which
  // holds while the table does not fetch on demand: the reset would otherwise cancel first and
  // read the block's error.
  auto* host = reinterpret_cast<DbiBlock*>(&inner);  // only compared, never used
  EXPECT_EQ(gfApiSetTransObject(window, host), 0);
  EXPECT_EQ(report->table->transaction, host);
  EXPECT_EQ(inner->table->transaction, host);
  // Set by hand, since no statement runs here, so that the reset has something to clear.
  report->table->blockInUse = host;
  EXPECT_EQ(gfApiResetTransObject(window), 0);
  EXPECT_EQ(report->table->transaction, nullptr);
  EXPECT_EQ(report->table->blockInUse, nullptr);
  EXPECT_EQ(inner->table->transaction, nullptr);
  // Detached before its pool is destroyed, so that the control does not keep a pointer to freed
  // memory.
  report->crosstabReport = nullptr;
  shPoolDestroy(inner->heap);

  // The reset cleared blockInUse, so the cancel finds no block to act on, which is a different
  // answer from that for a window that is no control.
  EXPECT_EQ(gfApiDbCancel(window), GF_API_NO_CELL) << "no block of the control's own";
  EXPECT_EQ(gfApiDbCancel(parent), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetTransObject(parent, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiResetTransObject(parent), GF_API_BAD_ARGUMENT);
}

}  // namespace
