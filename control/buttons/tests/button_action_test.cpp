// Button objects on a live control: each action's messages to the control
// itself and its effect, the result the host hears afterwards, a host that
// cancels, buttons that tell the host nothing, and the Modify actions that
// leave the report's modified state alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "control/buttons/button_action.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "control/window/tests/control_window_fixture.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Sent&) const = default;
};

// Lets a failed comparison of message lists print readable entries; the stream goes back to
// decimal for the two parameters.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << "{0x" << std::hex << sent.message << std::dec << ", " << sent.wParam << ", " << sent.lParam << "}";
}

// The messages the control is sent from outside any other message of the
// window (the button's own steps, not what their handlers send on).
std::vector<Sent> spied;
WNDPROC original = nullptr;
int depth = 0;

// Set, GFM_PRINT is answered 0 without printing.
bool swallowPrint = false;

LRESULT spyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A click arrives at depth 0, what the button sends while handling it at depth 1, and what those
  // handlers send at depth 2. So depth 1 picks out the button's own steps.
  const bool outermost = depth == 1;
  if (outermost && ((message >= 0x0500 && message < 0x0600) || message == WM_SETREDRAW)) {
    spied.push_back({message, wParam, lParam});
  }
  // Comes after the recording, so a test still sees that the print message was sent.
  if (swallowPrint && message == GFM_PRINT) return 0;
  ++depth;
  const LRESULT result = CallWindowProc(original, window, message, wParam, lParam);
  --depth;
  return result;
}

// Six rows of a tab-stop column (texts "1" to "6") under a 20-pixel header,
// with `buttons` after the column; `tabs` false leaves the column out of the
// tab order. The table has a select, which query mode needs.
std::string sixRows(const std::string& buttons, bool tabs = true) {
  // Header and rows are 20 pixels high, which the click positions below rely on: row 1 begins at y
  // 20 and row 4 at y 80.
  return std::string("gridform(processing=0 units=1)\n"
                     "header(height=20)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
                     "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\n"
                     "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\"") +
         (tabs ? " tabsequence=10" : "") + ")\n" + buttons + "data(\"1\", \"2\", \"3\", \"4\", \"5\", \"6\")\n";
}

// The button covers x 200 to 260, so clicks at x 230 hit its middle.
std::string detailButton(int action, const std::string& more = "") {
  return "button(band=detail name=push x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"go\" action=\"" +
         std::to_string(action) + "\"" + more + ")\n";
}

std::string headerButton(int action) {
  return "button(band=header name=top x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"go\" action=\"" +
         std::to_string(action) + "\")\n";
}

constexpr int32_t kAnyResult = INT_MIN;

class ButtonActionTest : public ControlWindowTest {
 protected:
  // The list outlives the fixture, so it is emptied for the next test.
  ~ButtonActionTest() override { spied.clear(); }

  void open(const std::string& source) {
    // At 200 pixels the window shows the header and all six rows, 140 pixels in all, so every row
    // can be clicked.
    window = control(compiled(source), WS_CHILD | WS_VISIBLE, 300, 200);
    ASSERT_NE(window, 0u);
    report = recordOf(window);
    // 0-based: row 2 is current, which keeps it apart from the row 4 clicked in the table of
    // cases.
    report->table->currentRow = 1;
    // Set after the control exists, so its creation messages pass unseen. The old procedure is
    // kept because spyProc hands messages on to it.
    original = reinterpret_cast<WNDPROC>(SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&spyProc)));
    onNotification = [this](HWND, uint16_t code) -> LRESULT {
      // The result is argument 2 of this notification, read while it is being delivered because
      // later events may set the arguments anew.
      if (code == GFN_BUTTONCLICKED) clickedResult = gfEventArgInt(report, 2);
      return code == GFN_BUTTONCLICKING ? clickingReply : 0;
    };
  }

  // Presses and releases the left button at (x, y), from outside the window.
  void click(int x, int y) {
    const LPARAM point = MAKELPARAM(x, y);
    // Both messages are sent, not posted, so the action and its notifications are over when this
    // returns.
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessage(window, WM_LBUTTONUP, 0, point);
  }

  // Clicks the detail button of 0-based row `row`.
  void clickRow(int32_t row) { click(230, 30 + 20 * row); }

  std::vector<Sent> sentAfterClick() {
    std::vector<Sent> result;
    for (const Sent& sent : spied) {
      if (sent.message != WM_LBUTTONDOWN && sent.message != WM_LBUTTONUP) result.push_back(sent);
    }
    return result;
  }

  int32_t rows() const { return report->table->primary.count; }

  std::vector<uint16_t> buttonCodes() const {
    std::vector<uint16_t> codes;
    for (const Notification& n : heard) {
      if (n.code == GFN_BUTTONCLICKING || n.code == GFN_BUTTONCLICKED) codes.push_back(n.code);
    }
    return codes;
  }

  HWND window = 0;
  ReportObject* report = nullptr;
  // Starts at a value no case expects, so a missing notification shows up as a wrong result.
  int32_t clickedResult = 12345;  // no GFN_BUTTONCLICKED heard
  LRESULT clickingReply = 0;
};

const Sent kRedrawOff{WM_SETREDRAW, FALSE, 0};
const Sent kRedrawOn{WM_SETREDRAW, TRUE, 0};
const Sent kTabCount{GFM_TABCOUNT, 0, 0};

TEST_F(ButtonActionTest, EachActionSendsItsMessagesAndReportsItsResult) {
  struct ActionCase {
    const char* what;
    std::string button;
    bool header;  // the button is in the header, where it acts on the current row
    std::vector<Sent> sent;
    int32_t result;
    int32_t rowsAfter;
  };
  // The click lands on row 4 for detail buttons while row 2 is current, so a message carrying 4
  // shows the button's own row was used, and a header button's 2 or 0 the current one. Six rows
  // become five after a delete and seven after an insert or append.
  const ActionCase cases[] = {
      {"none", detailButton(0), false, {}, 0, 6},
      {"retrieve outside a transaction", detailButton(1), false, {{GFM_RETRIEVE, 1, 0}}, -1, 6},
      {"retrieve without the flag", detailButton(2), false, {{GFM_RETRIEVE, 0, 0}}, -1, 6},
      {"cancel without a transaction", detailButton(3), false, {}, 0, 6},
      {"next page", detailButton(4), false, {{GFM_SCROLLNEXTPAGE, 0, 0}}, kAnyResult, 6},
      {"prior page", detailButton(5), false, {{GFM_SCROLLPRIORPAGE, 0, 0}}, kAnyResult, 6},
      {"first page", detailButton(6), false, {{GFM_SCROLLTOROW, 0, 1}}, kAnyResult, 6},
      {"last page whatever the row count", detailButton(7), false, {{GFM_SCROLLTOROW, 0, 99999999}}, kAnyResult, 6},
      {"sort asks for no text, which is refused", detailButton(8), false, {{GFM_SETSORT, 0, 0}}, 0, 6},
      {"filter asks for no text, which is refused", detailButton(9), false, {{GFM_SETFILTER, 0, 0}}, 0, 6},
      {"delete the button's own row", detailButton(10), false, {kTabCount, {GFM_DELETEROW, 0, 4}}, kAnyResult, 5},
      {"delete the current row from the header", headerButton(10), true, {kTabCount, {GFM_DELETEROW, 0, 0}},
       kAnyResult, 5},
      {"append a row",
       detailButton(11),
       false,
       {kTabCount, kRedrawOff, {GFM_INSERTROW, 0, 0}, {GFM_SCROLLTOROW, 0, 7}, {GFM_SCROLLFIRSTCOLUMN, 0, 0}, kRedrawOn},
       7,
       7},
      {"insert before the button's row",
       detailButton(12),
       false,
       {kTabCount, kRedrawOff, {GFM_INSERTROW, 0, 4}, {GFM_SCROLLTOROW, 0, 4}, {GFM_SCROLLFIRSTCOLUMN, 0, 0}, kRedrawOn},
       4,
       7},
      {"insert before the current row from the header",
       headerButton(12),
       true,
       {kTabCount, {GFM_GETROW, 0, 0}, kRedrawOff, {GFM_INSERTROW, 0, 2}, {GFM_SCROLLTOROW, 0, 2},
        {GFM_SCROLLFIRSTCOLUMN, 0, 0}, kRedrawOn},
       2,
       7},
      {"update without a transaction", detailButton(13), false, {kTabCount}, 0, 6},
      {"print without a default printer", detailButton(15), false, {}, 0, 6},
      {"preview without a default printer", detailButton(16), false, {}, 0, 6},
      {"rulers outside print preview", detailButton(17), false, {}, 0, 6},
      {"an action past the table", detailButton(21), false, {}, 0, 6},
      {"a negative action", detailButton(-1), false, {}, 0, 6},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new control for every case, so no row added or deleted earlier carries over.
    open(sixRows(c.button));
    // Opening the control may itself cause messages and notifications; only the click's are
    // wanted.
    spied.clear();
    heard.clear();
    if (c.header) {
      click(230, 10);
    } else {
      // 0-based row 3, at y 30 + 20 * 3 = 90, halfway down row 4.
      clickRow(3);
    }
    EXPECT_EQ(sentAfterClick(), c.sent);
    // Both are expected even for actions that do nothing, since the notifications depend on the
    // event flag and the host's reply, not on the action.
    EXPECT_EQ(buttonCodes(), (std::vector<uint16_t>{GFN_BUTTONCLICKING, GFN_BUTTONCLICKED}));
    if (c.result != kAnyResult) {
      EXPECT_EQ(clickedResult, c.result);
    }
    EXPECT_EQ(rows(), c.rowsAfter);
  }
}

TEST_F(ButtonActionTest, DeletingFromTheDetailTakesTheButtonsRowAndFromTheHeaderTheCurrentOne) {
  open(sixRows(detailButton(10) + headerButton(10)));
  clickRow(3);
  // Rows read 1, 2, 3, 5, 6 now, so the fourth, index 3, holds 5.
  EXPECT_EQ(text(report, 3, 1), "5") << "row 4 went although row 2 is current";
  EXPECT_EQ(text(report, 1, 1), "2");
  // Set again so that the second delete has a known target whatever the first did to the current
  // row.
  report->table->currentRow = 1;
  click(230, 10);
  EXPECT_EQ(text(report, 1, 1), "3") << "the current row went";
}

TEST_F(ButtonActionTest, RowEditsWithoutATabStopReportMinusTwoAndChangeNothing) {
  // Update is here too: there is no transaction, which alone would give 0, so -2 shows that the
  // tab count is tested first.
  for (const int action : {10, 11, 12, 13}) {
    SCOPED_TRACE(action);
    open(sixRows(detailButton(action), false));
    clickRow(2);
    EXPECT_EQ(clickedResult, -2);
    EXPECT_EQ(rows(), 6);
  }
}

TEST_F(ButtonActionTest, AHostThatRefusesTheClickStopsTheActionAndHearsNoMore) {
  open(sixRows(detailButton(11)));
  clickingReply = 7;
  clickRow(1);
  // The click leaves its button here, and the direct call below needs it.
  ASSERT_NE(report->buttonEventObject, nullptr);
  EXPECT_EQ(buttonCodes(), std::vector<uint16_t>{GFN_BUTTONCLICKING});
  EXPECT_EQ(rows(), 6);
  // Called directly because the click itself does not hand back the action's return value.
  EXPECT_EQ(gfButtonAction(report, report->buttonEventObject), 7) << "the refusal is returned";
}

TEST_F(ButtonActionTest, AButtonThatSuppressesEventsTellsTheHostNothingAndStillActs) {
  open(sixRows(detailButton(11, " suppresseventprocessing=yes")));
  clickRow(1);
  EXPECT_EQ(buttonCodes(), std::vector<uint16_t>{});
  EXPECT_EQ(rows(), 7);
}

// Records the dialogs shown and leaves each alone, so that it is cancelled.
struct DialogWatcher : Responder {
  void dialog(HWND window) override {
    char caption[64] = "";
    GetWindowText(window, caption, sizeof caption);
    seen.push_back(caption);
  }
  std::vector<std::string> seen;
};

TEST_F(ButtonActionTest, APrintButtonOfAReportFromOutsideShowsThePrintDialogFirst) {
  TemporaryDirectory settings;
  setSettingsDirectory(settings.path());
  // Without a default printer the action would stop at 0 before sending either message.
  ASSERT_TRUE(installDefaultPrinter(settings.file("out.pdf").c_str()));
  swallowPrint = true;
  for (const bool outside : {false, true}) {
    SCOPED_TRACE(outside ? "from outside" : "trusted");
    open(sixRows(detailButton(15)));
    report->untrustedContent = outside ? 1 : 0;
    spied.clear();
    DialogWatcher person;
    {
      // In a block of its own, so that the watcher stops answering before the checks.
      ScopedResponder answering(person);
      clickRow(1);
    }
    const Sent expected{outside ? GFM_PRINTSETUP : GFM_PRINT, 0, 0};
    EXPECT_EQ(sentAfterClick(), std::vector<Sent>{expected});
    EXPECT_EQ(person.seen.size(), outside ? 1u : 0u) << "the print dialog, which the person cancels";
    EXPECT_EQ(report->printCurrentPage, 0) << "no job runs";
  }
  // Shared by all tests in the program, so it must not stay set.
  swallowPrint = false;
  setSettingsDirectory("");
}

TEST_F(ButtonActionTest, QueryModeOnAndOffLeavesTheModifiedStateAsItWas) {
  open(sixRows(detailButton(18)));
  // Compared with its own earlier answer, because the rule is that the state does not change, not
  // that it has one particular value.
  const std::string before = describe(window, "gridform.syntax.modified");
  clickRow(0);
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(describe(window, "gridform.syntax.modified"), before);
  // In query mode the detail shows criteria rows: press the button again
  // directly, as its mnemonic would.
  gfButtonAction(report, report->buttonEventObject);
  // The same action 18 reads the state and switches back, so the second press ends query mode.
  EXPECT_EQ(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(describe(window, "gridform.syntax.modified"), before);
}

}  // namespace
