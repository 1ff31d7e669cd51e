// WM_TIMER of the report control: the clock timer that repaints what shows
// the time, at most once per timer_interval, and the drag-scroll timer that
// moves the current row while a drag holds the pointer above or below the
// client area.
#pragma once

#include <cstdint>

struct ReportObject;

// The id of the clock timer, started for a report with clock-dependent
// objects.
constexpr uint16_t GF_CLOCK_TIMER = 1;

// WM_TIMER; the timer id is the low word of `timerIdAndLParamHigh` (the
// high word and `lParamLow` are the message's lParam, unused). The clock
// timer repaints the clock-dependent objects for all rows when at least
// timerInterval milliseconds have passed since the last such repaint (always
// the first time). The drag-scroll timer sends GFM_SCROLLTOROW for the row
// before the current one while the pointer is above the client area, for
// the row after it while the pointer is below. Returns 0.
int32_t gfWinTimer(ReportObject* report, uint16_t lParamLow, uint32_t timerIdAndLParamHigh);
