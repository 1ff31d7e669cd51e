// The control's focus within its family of windows: passing it on to the
// in-place edit child and back tells the host nothing; entering and leaving
// the family does, once each.
#include "control/events/focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/events/tests/handler_window_fixture.h"
#include "control/notify/notify_parent.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

class FocusTest : public HandlerWindowTest {
 protected:
  static std::vector<uint16_t> focusNotifications() {
    std::vector<uint16_t> codes;
    for (const Notification& note : notifications) {
      if (note.code == GFN_GETFOCUS || note.code == GFN_LOSEFOCUS) codes.push_back(note.code);
    }
    return codes;
  }
};

TEST_F(FocusTest, MovesInsideTheControlsFamilySendNoFocusNotifications) {
  ReportObject* report = compiled("gridform(units=1)\r\ndetail(height=12)\r\n");
  HWND window = show(report, 200, 100);
  HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, window, 0, 0, nullptr);
  report->editWindow = edit;

  SetFocus(window);
  EXPECT_EQ(GetFocus(), edit) << "the focus goes on to the edit child";
  EXPECT_NE(report->hasInputFocus, 0);
  EXPECT_EQ(focusNotifications(), std::vector<uint16_t>{GFN_GETFOCUS}) << "and no GFN_LOSEFOCUS on the way";

  SetFocus(window);
  EXPECT_EQ(focusNotifications(), std::vector<uint16_t>{GFN_GETFOCUS}) << "back from the edit child";

  report->editWindow = 0;
  SetFocus(window);
  EXPECT_EQ(GetFocus(), window);
  SetFocus(parent);
  EXPECT_EQ(report->hasInputFocus, 0);
  EXPECT_EQ(focusNotifications(), (std::vector<uint16_t>{GFN_GETFOCUS, GFN_LOSEFOCUS})) << "leaving the family";
}

}  // namespace
