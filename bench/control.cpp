// Scrolling and repainting the control window page by page: a report of
// 100,000 rows in an 800 x 600 control window of class ztgfg60, scrolled
// down one detail area at a time through WM_VSCROLL (SB_PAGEDOWN) and
// repainted at once, through the window procedure, its scroll handling and
// its double-buffered paint. The time of one iteration is the time per page.
#include <benchmark/benchmark.h>

#include "bench/support/bench_report.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

constexpr int32_t kRows = 100000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

const char* const kSource =
    "release 6;\r\ngridform(units=1 color=16777215)\r\nheader(height=30 color=\"12632256\")\r\n"
    "detail(height=20 color=\"1073741824~tif(mod(k, 2) = 0, 65535, 1073741824)\")\r\n"
    "footer(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "column(name=k band=detail id=1 x=\"4\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "compute(name=twice band=detail x=\"100\" y=\"2\" width=\"80\" height=\"16\" expression=\"k * 2\")\r\n"
    "text(name=label band=header x=\"4\" y=\"4\" width=\"200\" height=\"20\" text=\"Rows\")\r\n";

void BM_ScrollPageDownAndRepaint(benchmark::State& state) {
  ReportObject* report = compiledWithIndexRows(kSource, kRows);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  gfCtlLibInit(0);
  HWND window = gfCreateControlWindow(nullptr, "", WS_VISIBLE | WS_VSCROLL, 0, 0, kWidth, kHeight, 0, 0, 0, report);
  if (window == 0) {
    state.SkipWithError("the control window was not made");
    return;
  }
  UpdateWindow(window);
  int64_t rowsShown = 0;
  for (auto _ : state) {
    if (report->scrollY >= report->scrollMaxY) {
      state.PauseTiming();
      SendMessage(window, WM_VSCROLL, SB_TOP, 0);
      UpdateWindow(window);
      state.ResumeTiming();
    }
    SendMessage(window, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(window);
    rowsShown += report->table->lastRowOnPage - report->table->firstRowOnPage + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rows per page"] = benchmark::Counter(static_cast<double>(rowsShown) / state.iterations());
  DestroyWindow(window);
  gfCtlLibExit();
}
BENCHMARK(BM_ScrollPageDownAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
