// The in-place edit taken off the screen.
#include "control/edit/edit_place.h"

#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/user/windows/window.h"

void gfEditHide(ReportObject* report) {
  if ((report->windowStyle & GFCS_HEADLESS) != 0) return;
  HWND edit = report->editWindow;
  if (edit == 0 || IsWindow(edit) == FALSE) return;
  ShowWindow(edit, SW_HIDE);
  RECT rect{};
  GetWindowRect(edit, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  MoveWindow(edit, -width, -height, width, height, FALSE);
}
