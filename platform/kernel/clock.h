// The one clock of the platform layer. GetTickCount, timers and the local
// date and time all read it. It runs from the wall clock until a test (or a
// host wanting repeatable output) fixes it; a fixed clock moves only when told.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Broken-down local time, as the C run time's struct tm has it but with the
// full year and a 1-based month.
struct LocalTime {
  int year = 0;
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int millisecond = 0;
  int dayOfWeek = 0;  // 0 = Sunday
};

// Milliseconds since the system started, wrapping at 2^32 as on Windows.
DWORD GetTickCount();
// The same count under its Windows 3.0 name.
DWORD GetCurrentTime();

// The current local date and time.
LocalTime clockLocalTime();

// Fixes the clock at `time` with the tick count at `ticks`.
void clockFix(const LocalTime& time, DWORD ticks = 0);

// Moves a fixed clock (tick count and local time) forward.
void clockAdvance(DWORD milliseconds);

// Lets the clock run from the wall clock again.
void clockRelease();

// True while the clock is fixed.
bool clockIsFixed();
