// Opening a report file of many rows as the plug-in's report mode does: a
// grid of an integer, two numbers, a text and a date, saved with 100,000 or
// 1,000,000 rows, then the file opened, a control window made as a child of
// a page, the saved rows loaded into it, and the window sized, shown and
// painted. Items per second are rows shown; the counters give each step's
// seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/bench_report.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "engine/engine_module.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/report_file_write.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr const char* kSource =
    "release 6;\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=long name=id dbname=\"id\") column=(type=number name=a dbname=\"a\")"
    " column=(type=number name=b dbname=\"b\") column=(type=char(17) name=s dbname=\"s\")"
    " column=(type=date name=d dbname=\"d\"))\r\n"
    "column(name=id band=detail id=1 x=\"0\" y=\"0\" width=\"60\" height=\"20\")\r\n"
    "column(name=a band=detail id=2 x=\"60\" y=\"0\" width=\"60\" height=\"20\")\r\n"
    "column(name=b band=detail id=3 x=\"120\" y=\"0\" width=\"60\" height=\"20\")\r\n"
    "column(name=s band=detail id=4 x=\"180\" y=\"0\" width=\"120\" height=\"20\")\r\n"
    "column(name=d band=detail id=5 x=\"300\" y=\"0\" width=\"80\" height=\"20\")\r\n";

// The report file of `rows` rows in the temporary directory; its path, or
// empty when it could not be written.
std::string reportFile(int32_t rows) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("gf_bench_open_" + std::to_string(rows) + ".gfr")).string();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) return {};
  fillMixedRows(report, rows);
  std::filesystem::remove(path);
  const bool written = gfSaveFile(path.c_str(), kSource, report) == 1 && rfSaveReportData(path.c_str(), report) == 0;
  shPoolDestroy(report->heap);
  return written ? path : std::string();
}

// The plug-in's child window style: a visible, clipping, bordered child
// with both scroll bars.
constexpr DWORD kReportWindowStyle = 0x56B00003;

void BM_OpenReportFileInWindow(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  gfEngineRegister();
  gfCtlLibInit(0);
  const std::string path = reportFile(rows);
  if (path.empty()) {
    state.SkipWithError("no report file");
    return;
  }
  untrustedAllowDirectory(std::filesystem::path(path).parent_path().string());
  HWND page = CreateWindow("STATIC", "page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
  double openSeconds = 0;
  double loadSeconds = 0;
  double showSeconds = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    auto lap = [&started](double* seconds) {
      const auto now = std::chrono::steady_clock::now();
      *seconds += std::chrono::duration<double>(now - started).count();
      started = now;
    };
    ReportObject* report = gfOpenReportFile(path.c_str(), nullptr);
    if (report == nullptr) {
      state.SkipWithError("the report file does not open");
      break;
    }
    report->untrustedContent = 1;
    HWND window = gfCreateControlWindow("ztgfg60", "", kReportWindowStyle, 0, 0, 640, 480, page, 0, 0, report);
    lap(&openSeconds);
    const int loaded = gfLoadReportData(path.c_str(), window);
    lap(&loadSeconds);
    SetWindowPos(window, 0, 0, 0, 640, 480, SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    lap(&showSeconds);
    state.PauseTiming();
    if (loaded != 0) state.SkipWithError("the rows did not load");
    DestroyWindow(window);
    state.ResumeTiming();
  }
  DestroyWindow(page);
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * rows);
  const auto perRun = [&state](double seconds) {
    return benchmark::Counter(seconds / static_cast<double>(state.iterations()));
  };
  state.counters["open_s"] = perRun(openSeconds);
  state.counters["load_rows_s"] = perRun(loadSeconds);
  state.counters["show_s"] = perRun(showSeconds);
}

BENCHMARK(BM_OpenReportFileInWindow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
