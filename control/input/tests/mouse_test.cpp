// The left button on a live control: clicks that move the current cell and
// clicks that must not, the host eating a click, buttons pressed and
// released, a row-selection drag that ends outside the control, a drag
// abandoned when its button is found up, and hosts that destroy the control
// while hearing of the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/edit/edit_place.h"
#include "control/input/tests/input_fixture.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Sends mouse messages straight to the control where client coordinates are enough, and scripts
// mouse input where the capture matters. Rows are 20 high, so the y of a point gives its row, 50
// being row 2 counted from 0. Event arguments and the clicked cell are read inside the host's
// handler, since they are cleared once the notification is over. Afterwards the tests check the
// current cell and the drag state in the record or, when the host destroyed the control, just the
// result and the window handle.
const std::string kButton =
    "button(band=detail name=push x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"&&a &b\")\n";

// A point inside the button of a row counted from 0: x 230 lies between 200 and 260, and row 2
// gives y = 10 + 40 = 50, the middle of the row.
LPARAM buttonPoint(int32_t row) { return MAKELPARAM(230, 10 + 20 * row); }

POINT onScreen(HWND window, LPARAM point) {
  // LOWORD and HIWORD are unsigned; the casts restore the sign of a point left of or above the
  // client area.
  POINT p{static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point))};
  ClientToScreen(window, &p);
  return p;
}

TEST_F(InputTest, AClickMovesTheCurrentCellUnlessTheColumnIsProtectedOrTheHostEatsIt) {
  struct ClickCase {
    const char* what;
    std::string columnB;
    LRESULT clickedReply;
    LPARAM point;
    Cell end;
  };
  const ClickCase cases[] = {
      {"an enterable cell", "", 0, cellPoint(3, 2), {3, 2}},
      {"a protected column", "protect=\"1\"", 0, cellPoint(3, 1), {0, 0}},
      {"a click the host eats", "", 1, cellPoint(3, 2), {0, 0}},
      {"below the last row", "", 0, MAKELPARAM(25, 150), {0, 0}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    open(sixRows("", c.columnB));
    place({0, 0});
    // Neither a row nor the 0 of a click below the rows, so a click that was not heard shows as
    // -1.
    int32_t clickedRow = -1;
    std::string clickedName;
    onNotification = [&](HWND, uint16_t code) -> LRESULT {
      if (code != GFN_CLICKED) return 0;
      clickedRow = gfEventArgInt(report, 3);
      // A null argument becomes an empty text, since a std::string cannot be made from null.
      clickedName = gfEventArgText(report, 4) != nullptr ? gfEventArgText(report, 4) : "";
      return c.clickedReply;
    };
    // The result is 0 even when the host eats the click; its reply shows in the current cell
    // staying put.
    EXPECT_EQ(SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, c.point), 0);
    SendMessage(window, WM_LBUTTONUP, 0, c.point);
    EXPECT_EQ(current(), c.end);
    // Six rows of 20 end at y 120, so the click at 150 reports row 0 and the name gridform. Rows
    // are told from 1, so row index 3 is heard as 4. The protected column is still reported to the
    // host although the cell does not move.
    const bool onRow = HIWORD(c.point) < 120;
    EXPECT_EQ(clickedRow, onRow ? 4 : 0);
    EXPECT_EQ(clickedName, onRow ? (c.point == cellPoint(3, 1) ? "b" : "c") : "gridform");
    onNotification = nullptr;
    DestroyWindow(window);
  }
}

TEST_F(InputTest, ReleasingOverThePressedButtonRunsItsActionAndElsewhereForgetsIt) {
  open(sixRows("", "", kButton));
  std::vector<int32_t> rows;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code == GFN_BUTTONCLICKING || code == GFN_BUTTONCLICKED) rows.push_back(gfEventArgInt(report, 1));
    return 0;
  };
  place({0, 0});
  // The press records the button and its row, and the release is matched against both.
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, buttonPoint(2));
  ASSERT_NE(report->buttonEventObject, nullptr);
  EXPECT_EQ(report->buttonEventObject->kind, KIND_BUTTON);
  SendMessage(window, WM_LBUTTONUP, 0, buttonPoint(2));
  // The literal values pin the codes hosts depend on, so renumbering the constants fails here.
  EXPECT_EQ(heardOf({GFN_BUTTONCLICKING, GFN_BUTTONCLICKED}), (std::vector<uint16_t>{0x933, 0x934}));
  EXPECT_EQ(rows, (std::vector<int32_t>{3, 3})) << "the button's row, from 1";

  place({0, 0});
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, buttonPoint(2));
  SendMessage(window, WM_LBUTTONUP, 0, buttonPoint(4));
  EXPECT_EQ(heardOf({GFN_BUTTONCLICKING, GFN_BUTTONCLICKED}), std::vector<uint16_t>{})
      << "the same button in another row is another button event";
  SendMessage(window, WM_LBUTTONUP, 0, cellPoint(1, 1));
  EXPECT_EQ(report->buttonEventObject, nullptr) << "a release over no button forgets the pressed one";
}

TEST_F(InputTest, ARowSelectionDragReleasedOutsideTheControlStillEnds) {
  open(sixRows());
  report->windowStyle |= GFCS_ROW_HIGHLIGHT;
  place({0, 0});
  // Scripted input takes screen points and reaches the control once the pending messages are
  // pumped.
  userPressMouse(onScreen(window, cellPoint(1, 0)));
  pumpPendingMessages();
  EXPECT_EQ(GetCapture(), window);
  EXPECT_NE(report->controlFlags & CTLFLAG_MOUSE_CAPTURE, 0u);
  EXPECT_NE(report->dragScrollTimer, 0u);
  EXPECT_EQ(current().row, 1);
  userMoveMouse(onScreen(window, cellPoint(4, 0)));
  pumpPendingMessages();
  EXPECT_EQ(current().row, 4) << "the row under the pointer becomes current";
  heard.clear();
  // This client point lies outside the control; the mouse capture is what still brings the release
  // to it.
  userReleaseMouse(onScreen(window, MAKELPARAM(600, 400)));
  pumpPendingMessages();
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(report->controlFlags & CTLFLAG_MOUSE_CAPTURE, 0u);
  EXPECT_EQ(report->dragScrollTimer, 0u);
  // The list was cleared after the move, so this single GFN_ROWMOVED comes from the release.
  EXPECT_EQ(heardOf({GFN_ROWMOVED}), std::vector<uint16_t>{GFN_ROWMOVED});
  EXPECT_EQ(current().row, 4);
}

TEST_F(InputTest, AMoveWithoutTheButtonAbandonsTheDrag) {
  open(sixRows());
  report->windowStyle |= GFCS_ROW_HIGHLIGHT;
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(1, 0));
  ASSERT_EQ(GetCapture(), window);
  // Set by hand so that the same move is seen to end other kinds of drag too; both must start
  // nonzero for their reset to show.
  report->viewFlags |= VIEW_SPLIT_DRAG;
  report->resizeMode = 9;
  // A wParam of 0 lacks MK_LBUTTON, which tells the control that the button came up without its
  // hearing the release.
  SendMessage(window, WM_MOUSEMOVE, 0, cellPoint(3, 0));
  EXPECT_EQ(report->controlFlags & CTLFLAG_MOUSE_CAPTURE, 0u);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(report->viewFlags & VIEW_SPLIT_DRAG, 0);
  EXPECT_EQ(report->resizeMode, 0);
  EXPECT_EQ(report->dragScrollTimer, 0u);
  EXPECT_EQ(current().row, 1) << "an abandoned row selection does not follow the pointer";
}

TEST_F(InputTest, MouseNotificationsTellThePointAndTheRowUnderItOnlyWhileTheHostHearsThem) {
  struct NotifyCase {
    UINT message;
    uint16_t code;
    bool named;  // argument 4 names the object
  };
  const NotifyCase cases[] = {
      {WM_MOUSEMOVE, GFN_MOUSEMOVE, false},
      {WM_RBUTTONDBLCLK, GFN_RBUTTONDBLCLK, false},
      {WM_LBUTTONDBLCLK, GFN_DOUBLECLICKED, true},
  };
  open(sixRows());
  for (const NotifyCase& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<int32_t> seen;
    std::string name;
    onNotification = [&](HWND, uint16_t code) -> LRESULT {
      if (code != c.code) return 0;
      seen = {gfEventArgInt(report, 1), gfEventArgInt(report, 2), gfEventArgInt(report, 3),
              static_cast<int32_t>(SendMessage(window, GFM_GETCLICKEDROW, 0, 0)),
              static_cast<int32_t>(SendMessage(window, GFM_GETCLICKEDCOLUMN, 0, 0))};
      // Read for the double click alone, because assigning a null argument to a std::string would
      // be undefined.
      if (c.named) name = gfEventArgText(report, 4);
      return 1;
    };
    SendMessage(window, c.message, 0, cellPoint(2, 1));
    // The point is x 85 and y = 2 * 20 + 10 = 50. Row index 2 is told as 3, both by argument 3 and
    // by GFM_GETCLICKEDROW, and column index 1 as 2.
    EXPECT_EQ(seen, (std::vector<int32_t>{85, 50, 3, 3, 2}));
    if (c.named) {
      EXPECT_EQ(name, "b");
    }
    EXPECT_EQ(SendMessage(window, GFM_GETCLICKEDROW, 0, 0), -1) << "forgotten afterwards";
    EXPECT_EQ(report->clickedObject, nullptr);
  }
  // The handler still refers to seen and name, which ended with the loop.
  onNotification = nullptr;
}

TEST_F(InputTest, AHostThatDestroysTheControlWhileHearingOfTheMouseLeavesNothingTouched) {
  struct DestroyCase {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint16_t code;
  };
  // Each message is paired with a notification sent while it is being handled, so the window dies
  // in the middle of the control's own work. Tab raises GFN_CELLCHANGING on its way to another
  // cell.
  const DestroyCase cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(2, 1), GFN_CLICKED},
      {WM_LBUTTONUP, 0, cellPoint(2, 1), GFN_LBUTTONUP},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, cellPoint(2, 1), GFN_DOUBLECLICKED},
      {WM_MOUSEMOVE, 0, cellPoint(2, 1), GFN_MOUSEMOVE},
      {WM_RBUTTONDBLCLK, 0, cellPoint(2, 1), GFN_RBUTTONDBLCLK},
      {WM_CHAR, ' ', 0, GFN_CLICKED},
      {WM_KEYDOWN, VK_TAB, 0, GFN_CELLCHANGING},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.message);
    open(sixRows());
    // The space bar clicks only a control without a current edit slot.
    if (c.message == WM_CHAR) gfEditSwitchSlot(report, -1);
    onNotification = [&](HWND control, uint16_t code) -> LRESULT {
      if (code == c.code) DestroyWindow(control);
      return 0;
    };
    // Once gfNotifyParent finds the window gone, it unwinds or returns -1 without touching the
    // record. The report pointer dangles from here on, so the checks use the window handle alone.
    EXPECT_EQ(SendMessage(window, c.message, c.wParam, c.lParam), -1);
    EXPECT_FALSE(IsWindow(window));
    onNotification = nullptr;
  }
}

}  // namespace
