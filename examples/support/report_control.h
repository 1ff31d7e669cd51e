// What the printing examples share with a host: the report given a control
// window, which sets it up as the plug-in's control would (labels placed in
// their cells, crosstabs and nested reports built) before it is printed.
#pragma once

#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "examples/support/report_rows.h"
#include "model/records/report_object.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

// A hidden control window of 640 x 480 that has taken `report`: destroying
// the window frees the report. 0, with the report freed, when no window can
// be made.
inline HWND reportControl(ReportObject* report) {
  registerControlClasses();
  HWND window = gfCreateControlWindow("ztgfg60", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, report);
  if (window == 0) freeReport(report);
  return window;
}

// Destroys the control `window` made by reportControl for `report`, and
// with it the report, removing first what a crosstab calculation saved
// beside it.
inline void releaseReportControl(HWND window, ReportObject* report) {
  removeCrosstabSourceFile(report);
  DestroyWindow(window);
}
