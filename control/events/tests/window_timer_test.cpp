// The control's timers on the platform clock: the clock timer repaints the
// clock-dependent objects at most once per timer_interval, and the
// drag-scroll timer moves the current row towards the pointer.
#include "control/events/window_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/events/tests/handler_window_fixture.h"
#include "model/records/table_record.h"
#include "platform/kernel/clock.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

// Runs the timer handler through WM_TIMER messages on a clock that moves when a test advances it.
// The fixture fixes that clock, runTimers steps it and dispatches what has come due, and the tests
// read the outcome from the window's update rectangle or from a message spy. Each test starts its
// timer first, with a period equal to the step it then advances, so that one step stands for one
// tick.
constexpr DWORD kTimerPeriod = 60000;

class WindowTimerTest : public HandlerWindowTest {
 protected:
  WindowTimerTest() { clockFix(LocalTime{2026, 1, 1, 12, 0, 0}, 1000); }
  // Spy and clock are set through free functions and not held by the fixture, so both are undone
  // here before another test runs.
  ~WindowTimerTest() override {
    setMessageSpy({});
    clockRelease();
  }

  // Lets the clock run `milliseconds` and delivers the timer messages then
  // due, nothing else.
  static void runTimers(HWND window, DWORD milliseconds) {
    clockAdvance(milliseconds);
    MSG msg{};
    while (PeekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessage(&msg);
  }
};

TEST_F(WindowTimerTest, ATimerIntervalOf90000RepaintsTheClockAtTheFirstTickThenEverySecond) {
  ReportObject* report = compiled(
      "gridform(units=1 timer_interval=90000)\r\n"
      "header(height=20)\r\n"
      "detail(height=12)\r\n"
      "compute(band=header name=clock x=\"0\" y=\"0\" width=\"80\" height=\"16\" expression=\"now()\")\r\n"
      "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
      "data(1, 2)\r\n");
  ASSERT_NE(report->clockDependents, nullptr);
  HWND window = show(report, 200, 100);
  // Paints what showing the window left invalid; otherwise the first tick could find an update
  // rectangle that the timer did not cause.
  UpdateWindow(window);
  // The control's creation starts the clock timer at the longest period.
  SetTimer(window, GF_CLOCK_TIMER, kTimerPeriod, nullptr);

  std::vector<bool> repainted;
  for (int tick = 1; tick <= 5; ++tick) {
    runTimers(window, kTimerPeriod);
    RECT waiting{};
    repainted.push_back(GetUpdateRect(window, &waiting, FALSE) != FALSE);
    if (repainted.back()) {
      EXPECT_EQ(report->lastClockRepaint, GetTickCount()) << tick;
    }
    // Clears the update rectangle so that the next tick is judged on its own repaint alone.
    ValidateRect(window, nullptr);
  }
  // Tick 1 repaints because lastClockRepaint is still 0. At tick 2 only 60000 ms have passed, less
  // than 90000; at tick 3 it is 120000, so the clock repaints and the count starts again.
  EXPECT_EQ(repainted, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(WindowTimerTest, TheDragScrollTimerAsksForTheRowTowardsThePointer) {
  ReportObject* report = compiled(
      "gridform(units=1)\r\ndetail(height=12)\r\n"
      "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
      "data(1, 2, 3, 4)\r\n");
  HWND window = show(report, 200, 100);
  // Must be nonzero and differ from GF_CLOCK_TIMER, or gfWinTimer would not take the drag-scroll
  // branch.
  constexpr UINT kDragTimer = 7;
  constexpr UINT kScrollToRow = 0x523;
  report->dragScrollTimer = kDragTimer;
  SetTimer(window, kDragTimer, 50, nullptr);
  std::vector<LPARAM> askedRows;
  setMessageSpy([&](const MessageEvent& event) {
    if (event.hwnd == window && event.message == kScrollToRow) askedRows.push_back(event.lParam);
  });

  struct Case {
    const char* what;
    int32_t currentRow;  // 0-based
    int cursorY;         // client coordinates
    std::vector<LPARAM> rows;  // asked for, from 1
  };
  // currentRow counts from 0 but the message counts from 1: for index 2, the third row, the
  // neighbours are asked for as 2 and 4.
  const Case cases[] = {
      {"above the client: the row before", 2, -5, {2}},
      {"above, on the first row: nothing", 0, -5, {}},
      {"below the client: the row after", 2, 140, {4}},
      {"below, on the last row: nothing", 3, 140, {}},
      {"inside: nothing", 2, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    askedRows.clear();
    report->table->currentRow = c.currentRow;
    POINT cursor{10, c.cursorY};
    // The handler reads the pointer in screen coordinates and converts it back, so the case's
    // client position is converted here first.
    ClientToScreen(window, &cursor);
    SetCursorPos(cursor.x, cursor.y);
    runTimers(window, 50);
    EXPECT_EQ(askedRows, c.rows);
  }
}

}  // namespace
