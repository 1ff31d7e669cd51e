// Enable and redraw handling: enabling reaches every child, and a layout
// asked for while redraw is off waits until redraw is on again.
#include "control/events/window_state.h"

#include <gtest/gtest.h>

#include "control/events/tests/handler_window_fixture.h"
#include "model/records/band_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"

namespace {

// Drives the control through window calls and reads the outcome from the child windows and the
// ReportObject record. Both tests compile the same three-row report and show it at 200 by 100. The
// redraw test depends on its order: redraw goes off before the row height changes, so the new
// layout can only appear once redraw returns.
class WindowStateTest : public HandlerWindowTest {};

constexpr char kRows[] =
    "gridform(units=1)\r\ndetail(height=10)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "data(1, 2, 3)\r\n";

TEST_F(WindowStateTest, EnablingPassesToEveryChild) {
  ReportObject* report = compiled(kRows);
  HWND window = show(report, 200, 100);
  HWND first = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 10, 10, window, 0, 0, nullptr);
  HWND second = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 10, 10, window, 0, 0, nullptr);
  // Disabling comes first, so that the later TRUE checks prove a change and not the state the
  // children were created in.
  EnableWindow(window, FALSE);
  EXPECT_FALSE(IsWindowEnabled(first));
  EXPECT_FALSE(IsWindowEnabled(second));
  EnableWindow(window, TRUE);
  EXPECT_TRUE(IsWindowEnabled(first));
  EXPECT_TRUE(IsWindowEnabled(second));
}

TEST_F(WindowStateTest, ALayoutAskedForWhileRedrawIsOffRunsWhenRedrawComesBack) {
  ReportObject* report = compiled(kRows);
  HWND window = show(report, 200, 100);
  // Three rows of height 10 give 30; with height 20 the final check expects 60.
  ASSERT_EQ(report->layout.layoutHeight, 30);
  SendMessage(window, WM_SETREDRAW, FALSE, 0);
  EXPECT_NE(report->stateFlags & STATE_REDRAW_OFF, 0u);
  report->detail->height = 20;
  // Held back, the call leaves the height at 0 and records the request in PAGEFLAG_PENDING, which
  // gfWinSetRedraw reads later.
  gfLayoutRecalc(report, 0);
  EXPECT_EQ(report->layout.layoutHeight, 0) << "held back";
  EXPECT_NE(report->layout.flags & PAGEFLAG_PENDING, 0);
  SendMessage(window, WM_SETREDRAW, TRUE, 0);
  EXPECT_EQ(report->stateFlags & STATE_REDRAW_OFF, 0u);
  EXPECT_EQ(report->layout.flags & PAGEFLAG_PENDING, 0);
  EXPECT_EQ(report->layout.layoutHeight, 60) << "laid out once redraw is on";
}

}  // namespace
