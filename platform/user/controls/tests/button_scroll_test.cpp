// Buttons and scroll bars as a person presses them: the BN_CLICKED and
// check-state table of each button type, radio groups, and the scroll codes
// a press on each part of a scroll bar sends.
#include <gtest/gtest.h>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Drives real controls with scripted mouse and keyboard input and compares what the parent
// receives with exact message lists. Each test creates its controls in parent_, queues the input,
// lets pumpPendingMessages deliver it, and then reads the control's state or the recorder's
// comparison. Recorders are created after the controls are set up, so the setup's own messages
// stay out of the lists.
constexpr MessageKind Sent = MessageKind::Sent;

using ControlTest = ParentWindowTest;

// Every type is pressed twice, first with the mouse and then with the space bar. The automatic
// types change their own check, the three-state one from 0 to 1 to 2, while the plain check box
// and radio button only notify and stay at 0.
TEST_F(ControlTest, EachButtonTypeAnswersAClick) {
  struct Case {
    const char* what;
    DWORD type;
    UINT checkAfterOne;
    UINT checkAfterTwo;
    bool notifies;
    LRESULT dialogCode;
  };
  const Case cases[] = {
      {"push button", BS_PUSHBUTTON, 0, 0, true, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {"default push button", BS_DEFPUSHBUTTON, 0, 0, true, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {"check box", BS_CHECKBOX, 0, 0, true, DLGC_BUTTON},
      {"automatic check box", BS_AUTOCHECKBOX, 1, 0, true, DLGC_BUTTON},
      {"automatic three states", BS_AUTO3STATE, 1, 2, true, DLGC_BUTTON},
      {"radio button", BS_RADIOBUTTON, 0, 0, true, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {"automatic radio button", BS_AUTORADIOBUTTON, 1, 1, true, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {"group box", BS_GROUPBOX, 0, 0, false, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND button = CreateWindow("button", c.what, WS_CHILD | WS_VISIBLE | c.type, 10, 10, 80, 20, parent_, 11, 0, nullptr);
    MessageRecorder recorder;
    recorder.name(parent_, "parent");
    recorder.only({WM_COMMAND});
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.dialogCode) << c.what;
    userClick(button);
    pumpPendingMessages();
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checkAfterOne)) << c.what;
    // The key goes to the window with the focus, which the click has given to the button.
    userPressKey(VK_SPACE);
    pumpPendingMessages();
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checkAfterTwo)) << c.what;
    std::vector<ExpectedMessage> expected;
    // Two presses make two notifications, with the control's id 11 in wParam. The list stays empty
    // for the group box.
    if (c.notifies) expected = {{"parent", WM_COMMAND, Sent, 11, MAKELPARAM(button, BN_CLICKED)},
                                {"parent", WM_COMMAND, Sent, 11, MAKELPARAM(button, BN_CLICKED)}};
    EXPECT_EQ(recorder.compare(expected), "") << c.what;
    DestroyWindow(button);
  }
}

// The button covers x 10 to 90 and y 10 to 30, so the drag starts on it and ends outside. The
// parent must get no BN_CLICKED, and the button must give up both its pushed state and the
// capture.
TEST_F(ControlTest, APressReleasedOutsideTheButtonDoesNothing) {
  HWND button = CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, parent_, 11, 0, nullptr);
  MessageRecorder recorder;
  recorder.name(parent_, "parent");
  recorder.ignore({WM_PARENTNOTIFY, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_PAINT, WM_ERASEBKGND, WM_KILLFOCUS, WM_CTLCOLOR});
  userDrag(POINT{20, 20}, POINT{200, 200});
  pumpPendingMessages();
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(recorder.compare({}), "");
  EXPECT_EQ(GetCapture(), 0);
  DestroyWindow(button);
}

// WS_GROUP starts a new group at a and at c, which leaves b in the group of a. Clicking b must
// therefore clear a and leave c alone.
TEST_F(ControlTest, AutomaticRadioButtonsClearTheirGroup) {
  HWND a = CreateWindow("button", "a", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 50, 20, parent_, 1, 0, nullptr);
  HWND b = CreateWindow("button", "b", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 30, 50, 20, parent_, 2, 0, nullptr);
  HWND c = CreateWindow("button", "c", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 60, 50, 20, parent_, 3, 0, nullptr);
  SendMessage(a, BM_SETCHECK, 1, 0);
  SendMessage(c, BM_SETCHECK, 1, 0);
  userClick(b);
  pumpPendingMessages();
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1) << "another group keeps its check";
  for (HWND button : {a, b, c}) DestroyWindow(button);
}

// The bar is 17 by 200, so the arrows take 0 to 16 and 183 to 199. At position 50 of 0 to 100 the
// thumb covers 91 to 107.
TEST_F(ControlTest, PressesOnEachPartOfAScrollBar) {
  HWND bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 100, 0, 17, 200, parent_, 21, 0, nullptr);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetScrollPos(bar, SB_CTL, 50, FALSE);
  // SetScrollPos returns the previous position, here 50, while the new one is limited to the
  // maximum.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, FALSE), 50);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100) << "the position stays in the range";
  SetScrollPos(bar, SB_CTL, 50, FALSE);
  struct Case {
    const char* what;
    int y;
    WPARAM code;
  };
  const Case cases[] = {
      {"top arrow", 5, SB_LINEUP},
      {"bottom arrow", 195, SB_LINEDOWN},
      {"above the thumb", 40, SB_PAGEUP},
      {"below the thumb", 170, SB_PAGEDOWN},
  };
  // The presses at 40 and 170 fall on either side of the thumb only while the position is 50.
  // Tracking a press sends codes without moving the bar, so the cases don't disturb one another.
  for (const Case& c : cases) {
    MessageRecorder recorder;
    recorder.name(parent_, "parent");
    recorder.ignore({WM_PARENTNOTIFY, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_PAINT, WM_ERASEBKGND, WM_KILLFOCUS, WM_CTLCOLOR});
    userClickAt(POINT{108, c.y});
    pumpPendingMessages();
    EXPECT_EQ(recorder.compare({
                  {"parent", WM_VSCROLL, Sent, c.code, MAKELPARAM(0, bar)},
                  {"parent", WM_VSCROLL, Sent, SB_ENDSCROLL, MAKELPARAM(0, bar)},
              }),
              "")
        << c.what;
  }
  MessageRecorder recorder;
  recorder.name(parent_, "parent");
  recorder.ignore({WM_PARENTNOTIFY, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_PAINT, WM_ERASEBKGND, WM_KILLFOCUS, WM_CTLCOLOR});
  // The press at 100 hits the thumb. The move to 150 gives 150 - 17 - 8 = 125 pixels of the 149 of
  // travel, and 125 * 100 / 149 = 83.
  userDrag(POINT{108, 100}, POINT{108, 150});
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({
                {"parent", WM_VSCROLL, Sent, SB_THUMBTRACK, MAKELPARAM(83, bar)},
                {"parent", WM_VSCROLL, Sent, SB_THUMBPOSITION, MAKELPARAM(83, bar)},
                {"parent", WM_VSCROLL, Sent, SB_ENDSCROLL, MAKELPARAM(0, bar)},
            }),
            "")
      << "dragging the thumb tracks, then settles where it was let go";
  DestroyWindow(bar);
}

}  // namespace
