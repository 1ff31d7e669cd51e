// The scripted user: clicks go to the window under the point and activate
// its top-level window, keys go to the focus and become characters through
// TranslateMessage, the key state follows what was retrieved, and a
// disabled window takes no input.
#include <gtest/gtest.h>

#include "platform/responder.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Drives windows with scripted mouse and key input and checks which messages come out, in what
// order and with which parameters. The tests queue input with the user... calls, run it through
// pumpPendingMessages, and compare what a MessageRecorder saw with an expected list; an empty
// string from compare means a match. Pumping before a recorder is set up keeps creation traffic
// out of the list. Activation, focus, capture, caret and key state outlive a single call, so the
// order of setup steps matters, and state is read only after the pump has retrieved the input.
constexpr MessageKind Sent = MessageKind::Sent;
constexpr MessageKind Posted = MessageKind::Posted;

// Counts calls and ignores the beep type, so a test can tell one beep per click from one per mouse
// message.
struct BeepCounter : Responder {
  int beeps = 0;
  void beep(UINT) override { ++beeps; }
};

// The window created last is active, so clicking the other one has to move activation.
// WM_MOUSEACTIVATE is asked of the child first and then of its parent, and activation and focus
// change before the button message arrives.
TEST(InputTest, AClickActivatesAndReachesTheChildUnderThePoint) {
  HWND first = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND second = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, 0, 0, 0, nullptr);
  HWND child = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, first, 4, 0, nullptr);
  pumpPendingMessages();
  // If `second` were not active here, the click would cause no activation change and the expected
  // list would not apply.
  ASSERT_EQ(GetActiveWindow(), second);
  MessageRecorder recorder;
  recorder.name(first, "first");
  recorder.name(second, "second");
  recorder.name(child, "child");
  recorder.ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_PAINT, WM_ERASEBKGND});
  // Screen point (20, 20) lies in the child, whose corner is at (10, 10), so the button messages
  // carry client point (10, 10). The press has MK_LBUTTON in wParam; the release has 0 because the
  // button is already up by then.
  userClickAt(POINT{20, 20});
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({
                {"child", WM_MOUSEACTIVATE, Sent, first},
                {"first", WM_MOUSEACTIVATE, Sent, first},
                {"second", WM_ACTIVATE, Sent, WA_INACTIVE},
                {"first", WM_ACTIVATE, Sent, WA_ACTIVE},
                {"second", WM_KILLFOCUS},
                {"first", WM_SETFOCUS},
                {"child", WM_LBUTTONDOWN, Posted, MK_LBUTTON, MAKELPARAM(10, 10)},
                {"child", WM_LBUTTONUP, Posted, 0, MAKELPARAM(10, 10)},
            }),
            "");
  EXPECT_EQ(GetActiveWindow(), first);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 20);
  DestroyWindow(first);
  DestroyWindow(second);
}

// WM_CHAR sits between its key's down and up because TranslateMessage puts it among the posted
// messages, which are searched before the remaining input. The virtual key is 'A' or 'B' whatever
// the case; Shift held around the second key is what makes 'B'.
TEST(InputTest, TypingArrivesAsKeysAndTranslatedCharacters) {
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  SetFocus(hwnd);
  pumpPendingMessages();
  MessageRecorder recorder;
  recorder.name(hwnd, "window");
  userType("aB");
  pumpPendingMessages();
  // An lParam of 1 is a repeat count of one. On release, bits 31 and 30 are set as well, giving
  // 0xC0000001; the cast through int32_t keeps the sign if LPARAM is wider than 32 bits.
  EXPECT_EQ(recorder.compare({
                {"window", WM_KEYDOWN, Posted, 'A', 1},
                {"window", WM_CHAR, Posted, 'a'},
                {"window", WM_KEYUP, Posted, 'A', static_cast<LPARAM>(static_cast<int32_t>(0xC0000001))},
                {"window", WM_KEYDOWN, Posted, VK_SHIFT},
                {"window", WM_KEYDOWN, Posted, 'B'},
                {"window", WM_CHAR, Posted, 'B'},
                {"window", WM_KEYUP, Posted, 'B'},
                {"window", WM_KEYUP, Posted, VK_SHIFT},
            }),
            "");
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "Shift is up again";
  userKeyDown(VK_CONTROL);
  // The key state changes when the key message is retrieved, not when userKeyDown queues it, so
  // the pump must come before GetKeyState.
  pumpPendingMessages();
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  userKeyUp(VK_CONTROL);
  pumpPendingMessages();
  BYTE state[256];
  GetKeyboardState(state);
  // 0x80 is the down bit of a key's byte in the state table; GetKeyState reports it as its sign
  // bit, hence the test for a negative value.
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "SetKeyboardState is what GetKeyState reads";
  // Puts Shift up again so that it does not stay held after this test.
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
  DestroyWindow(hwnd);
}

TEST(InputTest, ADisabledWindowTakesNoClicksAndBeeps) {
  BeepCounter responder;
  ScopedResponder scope(responder);
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  pumpPendingMessages();
  // Disabled before the recorder exists, so messages about the disabling itself cannot break the
  // empty expectation below.
  EnableWindow(hwnd, FALSE);
  MessageRecorder recorder;
  recorder.name(hwnd, "window");
  recorder.ignore({WM_SETCURSOR});
  userClickAt(POINT{50, 50});
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({}), "");
  EXPECT_EQ(responder.beeps, 1) << "the press, not the move or the release";
  DestroyWindow(hwnd);
}

// The point (250, 10) is over `other`, yet the captor gets the move, in its own client
// coordinates; its corner is at (0, 0), so they equal the screen point.
TEST(InputTest, CaptureTakesTheMouseAndDoubleClicksNeedTheClassStyle) {
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND other = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, 0, nullptr);
  pumpPendingMessages();
  SetCapture(hwnd);
  MessageRecorder recorder;
  recorder.name(hwnd, "captor");
  recorder.name(other, "other");
  recorder.ignore({WM_SETCURSOR, WM_NCHITTEST, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_NCACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  userMoveMouse(POINT{250, 10});
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({{"captor", WM_MOUSEMOVE, Posted, 0, MAKELPARAM(250, 10)}}), "");
  ReleaseCapture();
  recorder.clear();
  // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, which Windows does
  // only for a class with CS_DBLCLKS. Capture was released first, so the point alone picks the
  // window.
  userDoubleClickAt(POINT{20, 20});
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({
                {"captor", WM_MOUSEMOVE, Posted},
                {"captor", WM_LBUTTONDOWN, Posted},
                {"captor", WM_LBUTTONUP, Posted},
                {"captor", WM_LBUTTONDBLCLK, Posted},
                {"captor", WM_LBUTTONUP, Posted},
            }),
            "");
  DestroyWindow(hwnd);
  DestroyWindow(other);
}

TEST(InputTest, FocusAndCaretFollowTheWindows) {
  HWND top = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND child = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1, 0, nullptr);
  EXPECT_EQ(SetFocus(child), top);
  EXPECT_EQ(GetFocus(), child);
  CreateCaret(child, 0, 2, 16);
  EXPECT_FALSE(caretState().visible) << "a new caret is hidden";
  ShowCaret(child);
  SetCaretPos(5, 6);
  CaretState caret = caretState();
  EXPECT_TRUE(caret.visible);
  EXPECT_EQ(caret.position.x, 5);
  // Hides are counted: two hides need two shows, so the single ShowCaret leaves one outstanding
  // and the caret stays hidden.
  HideCaret(child);
  HideCaret(child);
  ShowCaret(child);
  EXPECT_FALSE(caretState().visible) << "hiding nests";
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(GetFocus(), top) << "hiding the focus gives it to the parent";
  DestroyWindow(child);
  EXPECT_EQ(caretState().window, 0) << "the caret goes with its window";
  // The handle is stale by now, so SetFocus has to refuse it with 0.
  EXPECT_EQ(SetFocus(child), 0);
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  EXPECT_NE(arrow, 0);
  EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
  // SetCursor returns the cursor it replaces, so the second call both restores the old one and
  // proves that the arrow had been set.
  HCURSOR previous = SetCursor(arrow);
  EXPECT_EQ(SetCursor(previous), arrow);
  // ShowCursor moves a display counter and returns its new value; the FALSE and TRUE pair leaves
  // it where it started.
  int shown = ShowCursor(FALSE);
  EXPECT_EQ(ShowCursor(TRUE), shown + 1);
  DestroyWindow(top);
}

}  // namespace
