// The usual move of the current cell.
#include "control/cursor/edit_move.h"

#include "control/cursor/current_cell.h"
#include "control/edit_text/accept_text.h"
#include "control/view/row_rects.h"
#include "model/records/report_object.h"
#include "model/util/report_window.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

void gfEditMoveToCell(ReportObject* report, int32_t row, int16_t tab) {
  RECT target{0, 0, -1, -1};
  const int32_t savedEvalRow = report->evalRow;
  if (gfRowCellRect(report, &target, row, tab) == 0) target = RECT{0, 0, -1, -1};
  report->evalRow = savedEvalRow;
  gfAcceptText(report, nullptr);
  gfSetCurrentCell(report, row, tab, 1);
  const RECT client{0, 0, report->clientWidth, report->clientHeight};
  RECT shown{};
  if (report->editWindow != 0 && IntersectRect(&shown, &target, &client) == FALSE && IsWindow(report->editWindow)) {
    ShowWindow(report->editWindow, SW_HIDE);
  }
  if (target.right >= target.left) gfModelInvalidate(report, &target);
}
