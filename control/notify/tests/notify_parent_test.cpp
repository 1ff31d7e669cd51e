// Notifications of real control windows to a recording parent: who hears
// them, what the host reads and answers, the control destroyed by its host
// in the middle of one, and the guard against hearing a row change twice.
#include <gtest/gtest.h>

#include <vector>

#include "control/cursor/current_cell.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/tests/control_window_fixture.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// One call of hostRoutine. The defaulted comparison lets a test check control, id and code
// together against an expected list.
struct Heard {
  HWND control;
  WPARAM id;
  uint16_t code;
  bool operator==(const Heard&) const = default;
};

// Global because hostRoutine is a plain function that can capture nothing. The fixture's
// constructor empties it, so no test sees another's calls.
std::vector<Heard> callbackHeard;

// The notification code travels in the high word of lParam. The reply 7 differs from the 0 of an
// unheard notification, so a test can tell that the routine's answer came back.
LRESULT hostRoutine(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  EXPECT_EQ(message, static_cast<UINT>(WM_COMMAND));
  callbackHeard.push_back({control, wParam, HIWORD(static_cast<DWORD>(lParam))});
  return 7;
}

class NotifyParentTest : public ControlWindowTest {
 protected:
  NotifyParentTest() { callbackHeard.clear(); }
};

TEST_F(NotifyParentTest, TheHostReadsTheArgumentsAndItsReplyComesBackOnce) {
  HWND window = control(threeRows(), WS_CHILD | WS_VISIBLE);
  ReportObject* report = recordOf(window);
  const char name[] = "amount";
  int32_t first = 0;
  const char* text = nullptr;
  // The handler returns 0 but sets 5 through gfEventSetReply, so the 5 expected below can come
  // only from the event reply and not from the message result.
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_CELLCHANGING) return 0;
    first = gfEventArgInt(report, 1);
    text = gfEventArgText(report, 2);
    gfEventSetReply(report, 5);
    return 0;
  };
  // Empties the record, so that the full list compared at the end holds just the two notifications
  // sent here.
  heard.clear();
  gfEventSetArg(report, 1, 12);
  gfEventSetArgText(report, 2, name);
  EXPECT_EQ(gfNotifyParent(report, GFN_CELLCHANGING), 5);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(text, name) << "a pointer travels whole in its slot";
  // The argument slots are empty after the call, so a later notification does not carry the 12 or
  // the text along. The second send below checks the same for the reply 5.
  EXPECT_EQ(gfEventArgInt(report, 1), 0);
  EXPECT_EQ(gfEventArgText(report, 2), nullptr);
  EXPECT_EQ(gfNotifyParent(report, GFN_ENTER), 0) << "an unanswered notification replies 0";
  EXPECT_EQ(heard, (std::vector<Notification>{{window, GFN_CELLCHANGING}, {window, GFN_ENTER}}));
}

TEST_F(NotifyParentTest, APopupNotifiesTheWindowInItsPropertyOrNobody) {
  HWND window = control(threeRows(), WS_POPUP);
  ReportObject* report = recordOf(window);
  EXPECT_EQ(gfNotifyParent(report, GFN_ENTER), 0);
  EXPECT_TRUE(heard.empty()) << "without gfprop a popup has no receiver";
  // The same popup now has a receiver: the property holds the window handle to notify, and nothing
  // else about the control changed between the two sends.
  SetProp(window, "gfprop", reinterpret_cast<HANDLE>(parent));
  gfNotifyParent(report, GFN_ENTER);
  EXPECT_EQ(heard, (std::vector<Notification>{{window, GFN_ENTER}}));
}

TEST_F(NotifyParentTest, AHeadlessControlSpeaksOnlyThroughTheHostRoutine) {
  HWND window = control(threeRows(), WS_CHILD | GFCS_HEADLESS);
  ReportObject* report = recordOf(window);
  // Proves that a parent exists, so the silence that follows comes from the headless style and not
  // from a missing receiver.
  ASSERT_NE(GetParent(window), 0u);
  EXPECT_EQ(gfNotifyParent(report, GFN_ENTER), 0) << "without a routine nobody hears it";
  report->notifyCallback = &hostRoutine;
  EXPECT_EQ(gfNotifyParent(report, GFN_ENTER), 7);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(callbackHeard, (std::vector<Heard>{{window, static_cast<WPARAM>(GetWindowWord(window, GWW_ID)), GFN_ENTER}}));
}

TEST_F(NotifyParentTest, AWindowWithAParentPrefersItToTheHostRoutine) {
  HWND window = control(threeRows(), WS_CHILD | WS_VISIBLE);
  // Both receivers are available here. The parent's list must get the notification and the
  // routine's list must stay empty.
  recordOf(window)->notifyCallback = &hostRoutine;
  heard.clear();
  gfNotifyParent(recordOf(window), GFN_ENTER);
  EXPECT_EQ(heard, (std::vector<Notification>{{window, GFN_ENTER}}));
  EXPECT_TRUE(callbackHeard.empty());
}

// A host that cleared a notification's event-mask bit does not hear it, and
// hears it again once the bit is set; codes without a bit are always sent.
TEST_F(NotifyParentTest, ANotificationWhoseMaskBitIsClearIsNotSent) {
  struct Case {
    uint16_t code;
    bool second;
    uint32_t bit;
  };
  // `second` selects the mask that holds the bit: eventMaskB when true, eventMask when false.
  // GFN_MOVED has bit 0, whose complement is a full mask, so it must be heard in both halves of
  // the loop.
  const Case cases[] = {
      {GFN_RESIZE, false, GFMASK_RESIZE},
      {GFN_PRINTMARGINCHANGED, false, GFMASK_PRINTMARGINCHANGED},
      {GFN_LOSEFOCUS, false, GFMASK_LOSEFOCUS},
      {GFN_GETFOCUS, true, GFMASKB_GETFOCUS},
      {GFN_TABOUT, true, GFMASKB_TABOUT},
      {GFN_MOVED, false, 0},
  };
  HWND window = control(threeRows(), WS_CHILD | WS_VISIBLE);
  ReportObject* report = recordOf(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Just the tested bit is cleared and the other mask stays full, so a code looked up in the
    // wrong mask would be heard and fail the case.
    report->eventMask = c.second ? 0xFFFFFFFFu : ~c.bit;
    report->eventMaskB = static_cast<uint16_t>(c.second ? ~c.bit : 0xFFFF);
    heard.clear();
    gfNotifyParent(report, c.code);
    EXPECT_EQ(heard.empty(), c.bit != 0);
    report->eventMask = 0xFFFFFFFFu;
    report->eventMaskB = 0xFFFF;
    heard.clear();
    gfNotifyParent(report, c.code);
    EXPECT_EQ(heard, (std::vector<Notification>{{window, c.code}}));
  }
  // The loop called gfNotifyParent directly. This part goes through a real WM_SIZE, so the mask
  // must also hold on the window's own path.
  report->eventMask = ~GFMASK_RESIZE;
  heard.clear();
  SendMessage(window, WM_SIZE, 0, MAKELPARAM(200, 100));
  EXPECT_TRUE(heard.empty()) << "resizing does not tell a host that masked it";
}

// The host destroys the control while it hears `code` during `message`:
// the message ends with -1 and nothing is heard afterwards. Run under ASan
// this also shows that the freed record is never read again.
TEST_F(NotifyParentTest, AControlDestroyedByItsHostEndsTheMessage) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint16_t code;
  };
  // The first two cases send the same message and kill the control at different moments of the row
  // change; the others cover a cell change and a resize.
  const Case cases[] = {
      {"before the row changes", GFM_SCROLLNEXTROW, 0, 0, GFN_ROWFOCUSCHANGING},
      {"after the row changed", GFM_SCROLLNEXTROW, 0, 0, GFN_ROWFOCUSCHANGED},
      {"when the cell changed", GFM_SCROLLTOROW, 0, 3, GFN_CELLCHANGING},
      {"when resized", WM_SIZE, 0, MAKELPARAM(200, 100), GFN_RESIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND window = control(threeRows(), WS_CHILD | WS_VISIBLE);
    heard.clear();
    onNotification = [&](HWND control, uint16_t code) -> LRESULT {
      if (code == c.code) DestroyWindow(control);
      return 0;
    };
    EXPECT_EQ(SendMessage(window, c.message, c.wParam, c.lParam), -1);
    EXPECT_FALSE(IsWindow(window));
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().code, c.code) << "nothing is sent after the control died";
    // Disarmed before the next control is created, which might otherwise meet a handler that still
    // destroys on this case's code.
    onNotification = nullptr;
  }
}

TEST_F(NotifyParentTest, ARowChangeMadeWhileTheHostHearsOneIsNotAnnouncedAgain) {
  HWND window = control(threeRows(), WS_CHILD | WS_VISIBLE);
  ReportObject* report = recordOf(window);
  bool nested = false;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    // `nested` limits the handler to one inner move. It stays true, so the last move of the test
    // runs without nesting.
    if (code == GFN_ROWFOCUSCHANGED && !nested) {
      nested = true;
      gfSetCurrentCell(report, 2, 0, 1);
    }
    return 0;
  };
  heard.clear();
  // The outer call moves to row 1; while the host hears of it, the handler moves on to row 2. The
  // inner move must stick, so currentRow ends at 2, yet one GFN_ROWFOCUSCHANGED is heard.
  gfSetCurrentCell(report, 1, 0, 1);
  EXPECT_EQ(report->table->currentRow, 2);
  int rowChanges = 0;
  // Counts a single code because a move sends other notifications too, and those of the inner move
  // are not held back by the guard.
  for (const Notification& notification : heard) rowChanges += notification.code == GFN_ROWFOCUSCHANGED ? 1 : 0;
  EXPECT_EQ(rowChanges, 1);
  heard.clear();
  // An undisturbed move sends three notifications. A guard left set would drop GFN_ROWFOCUSCHANGED
  // and leave two.
  gfSetCurrentCell(report, 0, 0, 1);
  EXPECT_EQ(heard.size(), 3u) << "the guard is cleared afterwards";
}

}  // namespace
