// The range selection's least form: no range is started by the mouse, and
// clearing forgets the selected ranges.
#include "control/selection/cell_selection.h"

#include "control/cell_ranges.h"
#include "model/records/report_object.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

int gfSelMouseDown(ReportObject*, POINT) { return 0; }

void gfSelExtendRange(ReportObject*, POINT) {}

void gfSelMouseUp(ReportObject*) {}

void gfSelClearRanges(ReportObject* report) {
  if (report->selectedText == nullptr) return;
  gfSelSetRanges(report, nullptr);
  if (report->window == 0) return;
  InvalidateRect(report->window, nullptr, TRUE);
  UpdateWindow(report->window);
}
