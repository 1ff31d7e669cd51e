// Creation of control windows and the release of window-less records.
#include "control/window/control_create.h"

#include "composite/crosstab/crosstab_objects.h"
#include "control/window/control_classes.h"
#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The caller's bits are kept and only added to. Style 0x0001 comes back with WS_HSCROLL and both
// clip styles set, while style 0 gains just the clip styles.
DWORD controlStyle(DWORD style) {
  if ((style & GFCS_SCROLL_CHILDREN) != 0) style |= WS_HSCROLL;
  return style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

// Moves a new window once off its size and back, so that its layout runs at
// the final size.
void settleSize(HWND window, int x, int y, int width, int height) {
  // A refused creation gives window 0. CW_USEDEFAULT is a marker rather than a width, so adding 5
  // to it would give a meaningless size.
  if (window == 0 || width == CW_USEDEFAULT || width == 0 || height == 0) return;
  // Windows sends WM_SIZE only when the size changes, so one move to the same size would not run
  // the layout. A width of 200 goes to 205 and back to 200.
  MoveWindow(window, x, y, width + 5, height, FALSE);
  MoveWindow(window, x, y, width, height, TRUE);
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

HWND gfCreateControlWindowEx(DWORD exStyle, LPCSTR /*className*/, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE /*instance*/,
                             ReportObject* report) {
  if (report == nullptr) return 0;
  if ((style & GFCS_RIGHT_TO_LEFT) != 0) exStyle |= GFCS_RIGHT_TO_LEFT_EXSTYLE;
  // The report travels as lpCreateParams, where gfWinAdoptedReport picks it up during WM_CREATE.
  HWND window = CreateWindowEx(exStyle, kControlClass, windowName, controlStyle(style), x, y, width, height, parent,
                               idOrMenu, gfCtlInstance(), report);
  settleSize(window, x, y, width, height);
  return window;
}

HWND gfCreateControlWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                           HWND parent, HMENU idOrMenu, HINSTANCE instance, ReportObject* report) {
  if (report == nullptr) return 0;
  // CreateWindow has no extended style argument, so this case goes through the Ex variant, which
  // adds the right-to-left bits to 0.
  if ((style & GFCS_RIGHT_TO_LEFT) != 0) {
    return gfCreateControlWindowEx(0, className, windowName, style, x, y, width, height, parent, idOrMenu, instance,
                                   report);
  }
  HWND window = CreateWindow(kControlClass, windowName, controlStyle(style), x, y, width, height, parent, idOrMenu,
                             gfCtlInstance(), report);
  settleSize(window, x, y, width, height);
  return window;
}

int gfCtlDestroyObject(ReportObject* report) {
  if (report == nullptr) return 0;
  // A crosstab's template goes with its window, which the crosstab owns.
  gfCrossFreeTemplate(report);
  // The cursor is a system object outside the pool, and its handle is in the record, so it must go
  // while the record can still be read.
  if (report->columnDragCursor != 0) DestroyCursor(report->columnDragCursor);
  report->columnDragCursor = 0;
  // The record itself lies in this pool, so `report` must not be used after this call.
  shPoolDestroy(report->heap);
  return 1;
}
