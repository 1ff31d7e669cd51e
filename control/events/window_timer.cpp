// The control window's two timers.
#include "control/events/window_timer.h"

#include "expr/dependencies/dependencies.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/clock.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Scrolls the view to a row (from 1) in lParam.
constexpr UINT GFM_SCROLLTOROW = 0x523;

void clockTick(ReportObject* report) {
  if (report->clockDependents == nullptr) return;
  const DWORD now = GetTickCount();
  // A value of 0 means no repaint yet, so the first tick is due at once. The unsigned subtraction
  // stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
  const bool due = report->lastClockRepaint == 0 ||
                   now - report->lastClockRepaint >= static_cast<DWORD>(report->timerInterval);
  if (!due) return;
  report->lastClockRepaint = now;
  gfInvalidateDependents(report, report->clockDependents, -1);
}

void dragScrollTick(ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || report->window == 0) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(report->window, &cursor);
  const int32_t current = table->currentRow;
  // Rows travel from 1: the row before the 0-based current row is `current`.
  if (cursor.y < 0 && current > 0) {
    // Index 2 sends 2, which counted from 1 is the row above; on index 0 nothing is sent.
    SendMessage(report->window, GFM_SCROLLTOROW, 0, current);
  } else if (cursor.y >= report->clientHeight && current < table->primary.count - 1) {
    // One step to count from 1 and one to move down: index 2 sends 4. The last row is excluded by
    // the count check.
    SendMessage(report->window, GFM_SCROLLTOROW, 0, current + 2);
  }
}

}  // namespace

int32_t gfWinTimer(ReportObject* report, uint16_t /*lParamLow*/, uint32_t timerIdAndLParamHigh) {
  const uint16_t timer = static_cast<uint16_t>(timerIdAndLParamHigh & 0xFFFF);
  if (timer == GF_CLOCK_TIMER) {
    clockTick(report);
  } else if (timer != 0 && timer == report->dragScrollTimer) {
    // The test for 0 matters because dragScrollTimer is 0 while no drag-scroll timer runs, and a
    // timer id of 0 would match it.
    dragScrollTick(report);
  }
  return 0;
}
