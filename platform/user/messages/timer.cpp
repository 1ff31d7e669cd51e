// Timers on the platform clock. A timer is due once its period has passed
// since it was set or last retrieved; due timers produce one WM_TIMER each
// when the queue is empty of other messages, as on Windows, never a backlog.
#include <algorithm>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/messages/queue_internal.h"
#include "platform/user/windows/window.h"

namespace {

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  DWORD due;
  TIMERPROC proc;
};

struct TimerState {
  std::vector<Timer> timers;  // in the order they were set
  UINT nextTaskTimerId = 1;
};

TimerState& timerState() {
  static TimerState state;
  return state;
}

// Milliseconds from now until `due`, 0 when it has passed; the tick count
// wraps, so the difference is read as signed.
DWORD untilDue(DWORD due, DWORD now) {
  auto remaining = static_cast<int32_t>(due - now);
  return remaining > 0 ? static_cast<DWORD>(remaining) : 0;
}

Timer* findTimer(HWND hwnd, UINT id) {
  for (Timer& timer : timerState().timers)
    if (timer.hwnd == hwnd && timer.id == id) return &timer;
  return nullptr;
}

}  // namespace

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  if (hwnd != 0 && !IsWindow(hwnd)) return 0;
  TimerState& state = timerState();
  if (hwnd == 0) id = state.nextTaskTimerId++;
  UINT period = elapse == 0 ? 1 : elapse;
  DWORD due = GetTickCount() + period;
  if (Timer* existing = findTimer(hwnd, id)) {
    *existing = Timer{hwnd, id, period, due, proc};
    return id;
  }
  state.timers.push_back(Timer{hwnd, id, period, due, proc});
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& timers = timerState().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

void killWindowTimers(HWND hwnd) {
  auto& timers = timerState().timers;
  std::erase_if(timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

bool takeDueTimer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (!messageInRange(WM_TIMER, first, last)) return false;
  DWORD now = GetTickCount();
  Timer* earliest = nullptr;
  for (Timer& timer : timerState().timers) {
    if (untilDue(timer.due, now) != 0 || !windowPassesFilter(timer.hwnd, hwnd)) continue;
    if (!earliest || static_cast<int32_t>(timer.due - earliest->due) < 0) earliest = &timer;
  }
  if (!earliest) return false;
  *msg = MSG{earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc), now, {0, 0}};
  if (remove) earliest->due = now + earliest->elapse;
  return true;
}

bool timeToNextTimer(DWORD* milliseconds) {
  const auto& timers = timerState().timers;
  if (timers.empty()) return false;
  DWORD now = GetTickCount();
  DWORD soonest = untilDue(timers.front().due, now);
  for (const Timer& timer : timers) soonest = std::min(soonest, untilDue(timer.due, now));
  *milliseconds = soonest;
  return true;
}

bool isTimerProc(LPARAM proc) {
  for (const Timer& timer : timerState().timers)
    if (reinterpret_cast<LPARAM>(timer.proc) == proc) return true;
  return false;
}
