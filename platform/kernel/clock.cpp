// The platform clock: the wall clock, or a fixed clock that tests advance.
#include "platform/kernel/clock.h"

#include <chrono>
#include <ctime>

namespace {

using SystemClock = std::chrono::system_clock;

// The two fixed values count only while `fixed` is set; otherwise readers go to the host's clocks
// and ignore them.
struct ClockState {
  bool fixed = false;
  SystemClock::time_point fixedNow;
  DWORD fixedTicks = 0;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Built on the first call, so `started` dates from the first use of any clock function and the
// running tick count begins near 0 there.
ClockState& state() {
  static ClockState clock;
  return clock;
}

LocalTime toLocalTime(SystemClock::time_point now) {
  std::time_t seconds = SystemClock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  auto sinceEpoch = now.time_since_epoch();
  auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  // The remainder keeps the sign of its operand, so a time 250 ms before the epoch gives -250,
  // which becomes 750.
  if (milliseconds < 0) milliseconds += 1000;
  LocalTime time;
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  time.millisecond = static_cast<int>(milliseconds);
  time.dayOfWeek = parts.tm_wday;
  return time;
}

SystemClock::time_point fromLocalTime(const LocalTime& time) {
  std::tm parts{};
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  parts.tm_hour = time.hour;
  parts.tm_min = time.minute;
  parts.tm_sec = time.second;
  // A negative value makes mktime work out whether daylight saving applies on that date. The
  // dayOfWeek given by the caller is not used; it is derived again on reading.
  parts.tm_isdst = -1;
  return SystemClock::from_time_t(std::mktime(&parts)) + std::chrono::milliseconds(time.millisecond);
}

}  // namespace

DWORD GetTickCount() {
  ClockState& clock = state();
  if (clock.fixed) return clock.fixedTicks;
  auto elapsed = std::chrono::steady_clock::now() - clock.started;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD GetCurrentTime() { return GetTickCount(); }

LocalTime clockLocalTime() {
  ClockState& clock = state();
  return toLocalTime(clock.fixed ? clock.fixedNow : SystemClock::now());
}

void clockFix(const LocalTime& time, DWORD ticks) {
  ClockState& clock = state();
  clock.fixed = true;
  clock.fixedNow = fromLocalTime(time);
  clock.fixedTicks = ticks;
}

// Does nothing on a running clock. Both fixed values move together, but only the tick count wraps.
void clockAdvance(DWORD milliseconds) {
  ClockState& clock = state();
  if (!clock.fixed) return;
  clock.fixedNow += std::chrono::milliseconds(milliseconds);
  clock.fixedTicks += milliseconds;
}

// Ticks resume from `started`, not from the fixed count, so the count can jump either way.
void clockRelease() { state().fixed = false; }

bool clockIsFixed() { return state().fixed; }
