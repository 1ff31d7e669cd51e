// The queue as Windows 3.1 runs it: sending nests, posted messages come
// before input, paint and timers, WM_QUIT ends the loop, timers fire when
// the platform clock passes their time, and the update region drives
// WM_PAINT until BeginPaint validates it.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/task.h"
#include "platform/user/paint/paint.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Checks retrieval order, nesting of sends, timers, quitting and update regions against a fixed
// clock, so that time moves only when a test advances it or GetMessage waits. The queue is shared
// by the tests in the process, so the fixture empties it before and after each one. Tests set up
// windows, timers or invalid areas, retrieve with PeekMessage or GetMessage, and look either at
// the returned MSG or at what a MessageRecorder saw delivered.
constexpr MessageKind Sent = MessageKind::Sent;
constexpr MessageKind Posted = MessageKind::Posted;

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clockFix(LocalTime{1996, 12, 31, 10, 0, 0, 0, 2}, 1000);
    drain();
  }
  // Drains while the clock is still fixed and only then releases it, so a remaining timer cannot
  // become due through real time during the drain.
  void TearDown() override {
    drain();
    clockRelease();
  }
  // Discards messages without dispatching them. PM_REMOVE does not take away a WM_PAINT, so its
  // window is validated; otherwise the same message would return forever.
  static void drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_PAINT) continue;
      ValidateRect(msg.hwnd, nullptr);
    }
  }
};

int depth = 0;
int deepest = 0;

// Answers WM_USER with the number of levels still to run, by sending itself the next lower wParam:
// 2 gives 1 + (1 + 1) = 3, and the test's 9 gives 10. `depth` rises before the nested send and
// falls after it, so `deepest` records how many calls were open at once.
LRESULT nestingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_USER) return DefWindowProc(hwnd, message, wParam, lParam);
  ++depth;
  deepest = std::max(deepest, depth);
  LRESULT result = wParam == 0 ? 1 : 1 + SendMessage(hwnd, WM_USER, wParam - 1, 0);
  --depth;
  return result;
}

TEST_F(QueueTest, SendMessageIsASynchronousReentrantCall) {
  WNDCLASS wndClass{0, nestingProc, 0, 0, 0, 0, 0, 0, nullptr, "NestingWindow"};
  RegisterClass(&wndClass);
  HWND hwnd = CreateWindow("NestingWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 9, 0), 10) << "each level answers before the outer one returns";
  EXPECT_EQ(deepest, 10);
  EXPECT_EQ(depth, 0);
  DestroyWindow(hwnd);
}

TEST_F(QueueTest, PostedMessagesComeFirstThenPaintThenTimers) {
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // Clears the painting caused by creation, so the one WM_PAINT expected below comes from the
  // InvalidateRect call.
  drain();
  SetTimer(hwnd, 5, 100, nullptr);
  // Timer, paint and posted messages are made ready in the reverse of the expected order, which
  // shows that the kind of source decides and not the age.
  clockAdvance(100);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessage(hwnd, WM_USER, 1, 2);
  PostMessage(hwnd, WM_USER + 1, 3, 4);
  MessageRecorder recorder;
  recorder.name(hwnd, "window");
  MSG msg;
  // Each message is dispatched before the next look: the default procedure must validate the
  // window on WM_PAINT, or the fourth look would find WM_PAINT again instead of the timer.
  for (int i = 0; i < 4 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  EXPECT_EQ(recorder.compare({
                {"window", WM_USER, Posted, 1, 2},
                {"window", WM_USER + 1, Posted, 3, 4},
                {"window", WM_PAINT, Posted},
                {"window", WM_TIMER, Posted, 5},
            }),
            "");
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "the default painting validated, the timer waits again";
  DestroyWindow(hwnd);
}

TEST_F(QueueTest, TimersFireWhenTheClockPassesThemAndStopWhenKilled) {
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_EQ(SetTimer(hwnd, 1, 150, nullptr), 1u);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  // 149 ms is one short of the 150 ms period and 1 ms more reaches it exactly, so a timer is due
  // at its time, not just after it.
  clockAdvance(149);
  EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  clockAdvance(1);
  ASSERT_TRUE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  // 1000 ms spans six full periods of 150 ms, yet one message is expected, and the next due time
  // must then lie in the future.
  clockAdvance(1000);
  EXPECT_TRUE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "a late timer fires once, not once per period";
  EXPECT_TRUE(KillTimer(hwnd, 1));
  EXPECT_FALSE(KillTimer(hwnd, 1));
  clockAdvance(1000);
  EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  SetTimer(hwnd, 2, 50, nullptr);
  DestroyWindow(hwnd);
  clockAdvance(100);
  // Looks with window 0 because the destroyed handle would filter out the very message that must
  // not appear.
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) << "a window's timers die with it";
}

int timerProcCalls = 0;
void countTimer(HWND, UINT message, UINT, DWORD) {
  if (message == WM_TIMER) ++timerProcCalls;
}

// The first look finds nothing, so GetMessage advances the clock by the 250 ms to the timer and
// looks again. A SetTimer call without a window ignores the given id of 0 and hands out a new one,
// which KillTimer needs later.
TEST_F(QueueTest, GetMessageWaitsByMovingAFixedClockToTheNextTimer) {
  UINT id = SetTimer(0, 0, 250, countTimer);
  ASSERT_NE(id, 0u);
  DWORD before = GetTickCount();
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(GetTickCount() - before, 250u);
  // The message has no window; DispatchMessage handles a timer procedure before it drops messages
  // with a null window, so countTimer still runs.
  DispatchMessage(&msg);
  EXPECT_EQ(timerProcCalls, 1) << "a timer procedure takes the message instead of a window";
  // With this last timer gone there is nothing to wait for, which is what makes the next
  // GetMessage return FALSE.
  KillTimer(0, id);
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "nothing can arrive: the loop ends";
  EXPECT_EQ(msg.message, WM_QUIT);
}

// The quit is requested between two posts, yet both posted messages come out first, and the exit
// code arrives in wParam.
TEST_F(QueueTest, QuitAndTaskMessages) {
  PostAppMessage(GetCurrentTask(), WM_USER + 7, 1, 0);
  PostQuitMessage(3);
  PostMessage(0, WM_USER + 8, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 7u);
  EXPECT_EQ(msg.hwnd, 0);
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 8u) << "WM_QUIT waits for the posted messages";
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PostAppMessage(0x1234, WM_USER, 0, 0));
}

// Follows update regions between parent and child. The child's corner is at (100, 0) in the
// parent, so the parent's rectangle from (120, 10) to (130, 20) is (20, 10) to (30, 20) in the
// child.
TEST_F(QueueTest, UpdateRegionAndBeginPaint) {
  HWND parent = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
  HWND child = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, parent, 1, 0, nullptr);
  drain();
  RECT box;
  EXPECT_FALSE(GetUpdateRect(parent, &box, FALSE));
  RECT left{0, 0, 10, 10};
  RECT right{120, 10, 130, 20};
  InvalidateRect(parent, &left, TRUE);
  InvalidateRect(parent, &right, FALSE);
  ASSERT_TRUE(GetUpdateRect(parent, &box, FALSE));
  // GetUpdateRect gives the bounding box of the two separate pieces, hence 0 to 130 although the
  // middle is valid.
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 130);
  ASSERT_TRUE(GetUpdateRect(child, &box, FALSE)) << "a parent without WS_CLIPCHILDREN passes the part to the child";
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 10);
  ValidateRect(parent, &left);
  GetUpdateRect(parent, &box, FALSE);
  EXPECT_EQ(box.left, 120) << "validating a part leaves the rest";

  MessageRecorder recorder;
  recorder.name(parent, "parent");
  recorder.name(child, "child");
  InvalidateRect(parent, &left, TRUE);
  // UpdateWindow sends WM_PAINT directly, so the kinds are Sent and no retrieval is needed. The
  // child gets no WM_ERASEBKGND because its part was invalidated with FALSE.
  UpdateWindow(parent);
  EXPECT_EQ(recorder.compare({
                {"parent", WM_PAINT, Sent},
                {"parent", WM_ERASEBKGND, Sent},
                {"child", WM_PAINT, Sent},
            }),
            "");
  EXPECT_FALSE(GetUpdateRect(parent, &box, FALSE));
  EXPECT_FALSE(GetUpdateRect(child, &box, FALSE));

  PAINTSTRUCT paint;
  InvalidateRect(child, nullptr, FALSE);
  // BeginPaint itself empties the update region, and fErase stays FALSE since no erasing was asked
  // for.
  EXPECT_NE(BeginPaint(child, &paint), 0);
  EXPECT_EQ(paint.rcPaint.right, 50);
  EXPECT_FALSE(paint.fErase);
  EndPaint(child, &paint);
  EXPECT_FALSE(GetUpdateRect(child, &box, FALSE));
  ShowWindow(child, SW_HIDE);
  InvalidateRect(child, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(child, &box, FALSE)) << "a hidden window has nothing to paint";
  DestroyWindow(parent);

  // Created hidden, so that ShowWindow is what invalidates both the window and its child.
  HWND clipping = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 100, 0, 0, 0, nullptr);
  HWND inside = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, clipping, 1, 0, nullptr);
  ShowWindow(clipping, SW_SHOW);
  EXPECT_TRUE(GetUpdateRect(inside, &box, FALSE)) << "showing a window paints its children too";
  InvalidateRect(clipping, nullptr, FALSE);
  // Removes what showing left on the child, so the next InvalidateRect on the parent is the only
  // thing that could make its region non-empty.
  ValidateRect(inside, nullptr);
  InvalidateRect(clipping, nullptr, FALSE);
  EXPECT_FALSE(GetUpdateRect(inside, &box, FALSE)) << "a window that clips its children keeps them out of its region";
  DestroyWindow(clipping);
}

}  // namespace
