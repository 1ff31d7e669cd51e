// Letting messages run in the middle of a print pass, and the print abort
// flag that belongs to one print job.
#include "model/records/report_object.h"
#include "platform/kernel/catch_throw.h"
#include "platform/kernel/task.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/paint/paint_report.h"

// Runs the message queue during a print pass and then decides whether the paint may go on, since a
// dispatched message can cancel the job or destroy the control. The yield, after its loop, and the
// end of the abort scope both check that the window still holds this report before they touch it
// again.
bool gfPaintControlAlive(const ReportObject* report, HWND window) {
  if (window == 0) return true;
  if (IsWindow(window) == FALSE) return false;
  return reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0)) == report && gfModelIsReport(report);
}

int16_t gfPaintYield(ReportObject* report) {
  if (report->printAbort != 0) return 1;
  CATCHBUF* catchPoint = report->catchBuffer;
  // Keeps the buffer's contents as well as its address, because a handler may set its own catch
  // point in the same buffer.
  const CATCHBUF savedCatch = catchPoint != nullptr ? *catchPoint : CATCHBUF{};
  const int32_t savedRow = report->evalRow;
  // Read before the loop, as the report may be gone after it.
  const HWND window = report->window;

  bool quit = false;
  MSG message{};
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message == WM_QUIT) {
      quit = true;
      PostAppMessage(GetCurrentTask(), WM_QUIT, 0, 0);
      // Without leaving the loop, the message just posted back would be fetched again without end.
      break;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  if (!gfPaintControlAlive(report, window)) {
    if (catchPoint == nullptr) return 1;
    Throw(catchPoint, GF_UNWIND_PAINT_CONTROL_GONE);
  }
  if (catchPoint != nullptr) *catchPoint = savedCatch;
  report->catchBuffer = catchPoint;
  report->evalRow = savedRow;
  return quit || report->printAbort != 0 ? 1 : 0;
}

PrintJobAbortScope::PrintJobAbortScope(ReportObject* report) : report_(report), window_(report->window) {
  report_->printAbort = 0;
}

PrintJobAbortScope::~PrintJobAbortScope() {
  // Uses the window saved at construction, because report_ itself may no longer be readable here.
  if (gfPaintControlAlive(report_, window_)) report_->printAbort = 0;
}
