// The row view tests' reports and control windows.
#include "control/view/tests/view_fixture.h"

#include <algorithm>

#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_messages.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compiles small reports from source text and shows them in real windows of two classes registered
// for the test. The control's window procedure finds its report in window long 0 and hands scroll
// messages to the functions under test, and the parent's procedure records the notifications that
// come back. A test normally calls report or rowsReport first and then show, which creates the
// window, attaches the report and lays it out. The fixture keeps the reports and windows it made
// and releases them in its destructor.
constexpr char kControlClass[] = "gfViewTestControl";
constexpr char kParentClass[] = "gfViewTestParent";

LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until show stores it, so messages sent during window creation go to the
  // default procedure.
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  if (report != nullptr && (message == WM_HSCROLL || message == WM_VSCROLL)) {
    // Both values travel in one long: the bar's handle in the high word and the thumb position in
    // the low word.
    const auto bar = static_cast<HWND>(HIWORD(lParam));
    const int32_t position = LOWORD(lParam);
    const int code = static_cast<int>(wParam);
    return message == WM_HSCROLL ? gfScrollHorizontal(report, bar, position, code)
                                 : gfScrollMessage(report, bar, position, code);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    ViewTest::notifications.push_back(HIWORD(lParam));
    // The low word names the sending control, whose report is read while the notification is still
    // being handled, so the arguments are those of this event.
    const auto* report = reinterpret_cast<const ReportObject*>(GetWindowLong(static_cast<HWND>(LOWORD(lParam)), 0));
    if (report != nullptr) std::copy(report->eventArgs, report->eventArgs + 2, ViewTest::lastArgs);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

// These are static because the parent's window procedure is a free function with no fixture object
// to reach; the constructor empties the list for each test.
std::vector<uint16_t> ViewTest::notifications;
intptr_t ViewTest::lastArgs[2];

ViewTest::ViewTest() {
  gfEngineRegister();
  notifications.clear();
  WNDCLASS control{};
  control.lpfnWndProc = controlProcedure;
  // Reserves the room for the report pointer that show stores at offset 0.
  control.cbWndExtra = sizeof(void*);
  control.lpszClassName = kControlClass;
  RegisterClass(&control);
  WNDCLASS owner{};
  owner.lpfnWndProc = parentProcedure;
  owner.lpszClassName = kParentClass;
  RegisterClass(&owner);
  parent = CreateWindow(kParentClass, "", WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
}

ViewTest::~ViewTest() {
  // Control windows go before their parent, and the pools only after all windows, since a window
  // procedure may still read its report while the window is being destroyed. The classes come
  // last, when none of their windows is left.
  for (HWND window : windows_) DestroyWindow(window);
  DestroyWindow(parent);
  for (ReportObject* r : reports_) shPoolDestroy(r->heap);
  UnregisterClass(kControlClass, 0);
  UnregisterClass(kParentClass, 0);
}

ReportObject* ViewTest::report(const std::string& statements, const std::string& gridform) {
  char error[256] = "";
  const std::string source = "release 6;\r\n" + gridform + "\r\n" + statements;
  ReportObject* r = gfCompile(source.c_str(), error, nullptr);
  EXPECT_NE(r, nullptr) << error << "\n" << source;
  // EXPECT_NE records the failure but does not end the function, so a null report has to be turned
  // away before it is used.
  if (r == nullptr) return nullptr;
  reports_.push_back(r);
  r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
  tblCopyDataRows(r);
  return r;
}

ReportObject* ViewTest::rowsReport(int rows, const std::string& extra, const std::string& gridform) {
  std::string data = "data(";
  // Row values count from 1 and are separated by blanks: three rows give "data(1 2 3)". With no
  // rows the whole data statement is left out below.
  for (int row = 0; row < rows; ++row) data += (row > 0 ? " " : "") + std::to_string(row + 1);
  data += ")\r\n";
  return report("header(height=20)\r\ndetail(height=20)\r\n"
                "table(column=(type=number name=x dbname=\"t.x\"))\r\n" +
                    (rows > 0 ? data : std::string()) +
                    "column(band=detail id=1 name=x x=\"10\" y=\"0\" width=\"100\" height=\"20\" tabsequence=10)\r\n" +
                    extra,
                gridform);
}

HWND ViewTest::show(ReportObject* r, int width, int height, uint32_t style) {
  r->windowStyle = style;
  HWND window = CreateWindow(kControlClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent, 7, 0,
                             nullptr);
  // Inserting at the front makes the destructor destroy the newest window first.
  windows_.insert(windows_.begin(), window);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(r));
  r->window = window;
  // Every notification on, as a created control starts.
  r->eventMask = 0xFFFFFFFFu;
  r->eventMaskA = r->eventMaskB = 0xFFFF;
  if ((style & GFCS_SCROLL_CHILDREN) != 0 && (style & WS_HSCROLL) != 0) {
    // The children start with no size and without WS_VISIBLE, so any place or visibility a test
    // sees was set by the code under test.
    CreateWindow("scrollbar", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, window, GF_CHILD_HSCROLL_LEFT, 0, nullptr);
    CreateWindow("scrollbar", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, window, GF_CHILD_HSCROLL_RIGHT, 0, nullptr);
    if ((style & WS_VSCROLL) != 0) {
      CreateWindow("scrollbar", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, window, GF_CHILD_VSCROLL, 0, nullptr);
    }
    CreateWindow("static", "", WS_CHILD | SS_BLACKRECT, 0, 0, 0, 0, window, GF_CHILD_SPLIT_BOX, 0, nullptr);
    CreateWindow("static", "", WS_CHILD, 0, 0, 0, 0, window, GF_CHILD_SIZE_BOX, 0, nullptr);
  }
  RECT client{};
  GetClientRect(window, &client);
  layOut(r, client.right, client.bottom);
  return window;
}

void ViewTest::layOut(ReportObject* r, int width, int height) {
  // The client size is packed into two 16-bit words, so each dimension must fit in one. The layout
  // comes first because the visible rows depend on it.
  gfLayoutForClientSize(r, MAKELONG(width, height));
  gfVisibleRows(r);
}

void ViewTest::setRow(ReportObject* r, int32_t row, int32_t top, int32_t height) {
  // Writes straight into one row's state for the current view and moves no other row. The row must
  // exist and already have its status and view, as nothing is checked here.
  RowViewState* view = r->table->primary.rows[row]->status->views[r->table->viewIndex];
  view->top = top;
  view->height = height;
}

RECT ViewTest::childRect(HWND window, int id) { return rectIn(window, GetDlgItem(window, id)); }

RECT ViewTest::rectIn(HWND window, HWND child) {
  RECT rect{};
  // GetWindowRect answers in screen coordinates, so both corners are converted. Edges may come out
  // negative for a child that reaches past the client area.
  GetWindowRect(child, &rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ScreenToClient(window, &topLeft);
  ScreenToClient(window, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
