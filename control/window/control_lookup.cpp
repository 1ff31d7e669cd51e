// The control record of a window, trusted only after its tag is checked.
#include "control/window/control_lookup.h"

#include "model/records/report_object.h"
#include "platform/user/windows/window.h"

ReportObject* gfApiControlFromHwnd(HWND window) {
  if (window == 0 || !IsWindow(window)) return nullptr;
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  return gfModelIsReport(report) ? report : nullptr;
}
