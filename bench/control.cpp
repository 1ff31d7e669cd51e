// Repainting the control window page by page: a report of 100,000 rows in
// an 800 x 600 control, scrolled down by one detail area at a time (the
// scroll position set, the visible rows found) and repainted through
// WM_PAINT, which paints into a memory bitmap and copies it to the window.
// The time of one iteration is the time per page; items are rows painted.
#include <benchmark/benchmark.h>

#include "bench/support/bench_report.h"
#include "control/window/control_lookup.h"
#include "control/events/window_destroy.h"
#include "control/events/window_paint.h"
#include "control/events/window_size.h"
#include "control/view/row_geometry.h"
#include "model/records/report_object.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

constexpr int32_t kRows = 100000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr char kClass[] = "gfBenchControl";

const char* const kSource =
    "release 6;\r\ngridform(units=1 color=16777215)\r\nheader(height=30 color=\"12632256\")\r\n"
    "detail(height=20 color=\"1073741824~tif(mod(k, 2) = 0, 65535, 1073741824)\")\r\n"
    "footer(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "column(name=k band=detail id=1 x=\"4\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "compute(name=twice band=detail x=\"100\" y=\"2\" width=\"80\" height=\"16\" expression=\"k * 2\")\r\n"
    "text(name=label band=header x=\"4\" y=\"4\" width=\"200\" height=\"20\" text=\"Rows\")\r\n";

LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      return gfWinPaint(report, 0);
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      return gfWinSize(report, static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
    case WM_DESTROY:
      gfWinDestroy(report);
      return DefWindowProc(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

void BM_RepaintPageByPage(benchmark::State& state) {
  ReportObject* report = compiledWithIndexRows(kSource, kRows);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = controlProcedure;
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = kClass;
  RegisterClass(&windowClass);
  HWND window = CreateWindow(kClass, "", WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window;
  RECT client{};
  GetClientRect(window, &client);
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  UpdateWindow(window);

  const int32_t page = report->layout.detailHeightPerPage;
  int64_t rowsPainted = 0;
  for (auto _ : state) {
    report->scrollY = report->scrollY + page > report->scrollMaxY ? 0 : report->scrollY + page;
    gfVisibleRows(report);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    rowsPainted += report->table->lastRowOnPage - report->table->firstRowOnPage + 1;
  }
  state.SetItemsProcessed(rowsPainted);
  state.counters["rows per page"] = benchmark::Counter(static_cast<double>(rowsPainted) / state.iterations());
  DestroyWindow(window);
  UnregisterClass(kClass, 0);
}
BENCHMARK(BM_RepaintPageByPage)->Unit(benchmark::kMicrosecond);

}  // namespace
