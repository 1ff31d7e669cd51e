// The event handler tests' control class, parent recorder and reports.
#include "control/events/tests/handler_window_fixture.h"

#include <algorithm>

#include "control/api/api_lookup.h"
#include "control/events/focus.h"
#include "control/events/window_destroy.h"
#include "control/events/window_paint.h"
#include "control/events/window_size.h"
#include "control/events/window_state.h"
#include "control/events/window_timer.h"
#include "engine/engine_module.h"
#include "examples/support/report_rows.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

// Gives each test a parent window and reports to show in it. A compiled report belongs to the
// fixture until it is shown; then its window owns it, and messages to that window run through the
// control procedure into the event handlers. What the handlers tell the host comes back as
// WM_COMMAND to the parent procedure, which records it in static lists that the tests read.
const char kTestControlClass[] = "gfEventsTestControl";

namespace {

constexpr char kParentClass[] = "gfEventsTestParent";

LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // The low word of lParam is the control's handle and the high word the notification code.
    const auto control = static_cast<HWND>(LOWORD(lParam));
    HandlerWindowTest::Notification note{HIWORD(lParam), {0, 0, 0}};
    // The arguments are copied at once because a later notification may overwrite them; without a
    // record they stay 0.
    if (const ReportObject* report = gfApiControlFromHwnd(control)) {
      std::copy(report->eventArgs, report->eventArgs + 3, note.args);
    }
    HandlerWindowTest::notifications.push_back(note);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReportObject* report = gfApiControlFromHwnd(window);
  // True until show() stores the record, and again once gfWinDestroy has detached it, as for
  // WM_NCDESTROY.
  if (report == nullptr) {
    HandlerWindowTest::withoutRecord.push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT:
      return gfWinPaint(report, 0);
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      return gfWinSize(report, static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
    case WM_MOVE:
      return gfWinMove(report);
    case WM_SETFOCUS:
      return gfWinSetFocus(report, static_cast<HWND>(wParam));
    case WM_KILLFOCUS:
      return gfWinKillFocus(report, static_cast<HWND>(wParam));
    case WM_ENABLE:
      return gfWinEnable(report, static_cast<BOOL>(wParam));
    case WM_SETREDRAW:
      return gfWinSetRedraw(report, static_cast<BOOL>(wParam));
    case WM_TIMER:
      // With wParam 5 and lParam 0x00020001 the handler gets 1 and 0x00020005.
      return gfWinTimer(report, LOWORD(lParam), MAKELONG(static_cast<WORD>(wParam), HIWORD(lParam)));
    case WM_DESTROY:
      gfWinDestroy(report);
      return DefWindowProc(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

std::vector<HandlerWindowTest::Notification> HandlerWindowTest::notifications;
std::vector<UINT> HandlerWindowTest::withoutRecord;

HandlerWindowTest::HandlerWindowTest() {
  // The lists are static and outlive a fixture, so entries of the previous test would be counted
  // here.
  notifications.clear();
  withoutRecord.clear();
  WNDCLASS parentClass{};
  parentClass.lpfnWndProc = parentProcedure;
  parentClass.lpszClassName = kParentClass;
  RegisterClass(&parentClass);
  WNDCLASS controlClass{};
  controlClass.style = CS_HREDRAW | CS_VREDRAW;
  controlClass.lpfnWndProc = controlProcedure;
  // Room for the record pointer that show() puts at window long 0.
  controlClass.cbWndExtra = sizeof(void*);
  controlClass.lpszClassName = kTestControlClass;
  RegisterClass(&controlClass);
  parent = CreateWindow(kParentClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600, 0, 0, 0, nullptr);
}

HandlerWindowTest::~HandlerWindowTest() {
  // Goes first: shown controls are destroyed with their parent, and a class can't be unregistered
  // while it has windows.
  if (parent != 0) DestroyWindow(parent);
  for (ReportObject* report : unshown_) shPoolDestroy(report->heap);
  UnregisterClass(kTestControlClass, 0);
  UnregisterClass(kParentClass, 0);
}

ReportObject* HandlerWindowTest::compiled(const std::string& statements) {
  return compiledSource("release 6;\r\n" + statements);
}

ReportObject* HandlerWindowTest::compiledSource(const std::string& source) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  EXPECT_NE(report, nullptr) << error;
  if (report == nullptr) return nullptr;
  // Equal resolutions keep screen and printer measurements alike.
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = SCREEN_DPI;
  loadDataRows(report);
  unshown_.push_back(report);
  return report;
}

HWND HandlerWindowTest::show(ReportObject* report, int width, int height) {
  HWND window = CreateWindow(kTestControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window;
  // Every notification on, as a created control starts.
  report->eventMask = 0xFFFFFFFFu;
  report->eventMaskA = report->eventMaskB = 0xFFFF;
  // The window's tear-down now frees the report; left in the list, its heap would be destroyed
  // twice.
  unshown_.erase(std::remove(unshown_.begin(), unshown_.end(), report), unshown_.end());
  // Size messages during creation found no record, so the layout needs this one.
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  return window;
}

void HandlerWindowTest::pump() {
  // PeekMessage returns at once on an empty queue, so the loop ends instead of waiting.
  MSG msg{};
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}
