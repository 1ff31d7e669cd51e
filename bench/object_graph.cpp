// A report's graph object over many rows: building its graph from 10,000 and
// 1,000,000 rows in 20 categories (every row evaluated, the rows sorted and
// grouped, one aggregated point per category) and rendering it, and the
// repaint of a kept graph whose rows did not change, which must build
// nothing. Items per second are rows built; the "rebuilds" counter of the
// repaint stays 0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/bench_report.h"
#include "bgraph/object_graphs.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "data/row_values.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

constexpr int kCategories = 20;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

const char* const kSource =
    "release 6;\r\ngridform(units=1 processing=0)\r\nsummary(height=300)\r\n"
    "table(column=(type=char(8) name=cat dbname=\"t.cat\") column=(type=number name=amount dbname=\"t.amount\"))\r\n"
    "graph(name=chart band=summary x=\"0\" y=\"0\" width=\"400\" height=\"300\" graphtype=\"7\" "
    "category=\"cat\" values=\"sum(amount for graph)\" range=0)\r\n";

int firstGraph(ReportObject*, ObjectRecord*, void*) { return 1; }

struct GraphReport {
  ReportObject* report = nullptr;
  HWND window = 0;
  ObjectRecord* object = nullptr;
};

// The report with `rows` rows in a control window, made once per size.
GraphReport& graphReport(int32_t rows) {
  static GraphReport small;
  static GraphReport large;
  GraphReport& made = rows <= 10000 ? small : large;
  if (made.report != nullptr) return made;
  gfEngineRegister();
  gfCtlLibInit(0);
  char error[256] = "";
  made.report = gfCompile(kSource, error, nullptr);
  if (made.report == nullptr) return made;
  made.window = gfCreateControlWindow(nullptr, "", WS_POPUP, 0, 0, kWidth, kHeight, 0, 0, 0, made.report);
  char category[8];
  for (int32_t row = 0; row < rows; ++row) {
    std::snprintf(category, sizeof category, "c%02d", static_cast<int>((int64_t{row} * 7) % kCategories));
    const double amount = (int64_t{row} * 7919) % 1000 * 0.25;
    tblStoreValue(made.report, row, 1, piece(made.report, category, sizeof category));
    tblStoreValue(made.report, row, 2, piece(made.report, &amount, sizeof amount));
  }
  made.object = forEachObject(made.report, nullptr, firstGraph, KIND_GRAPH);
  return made;
}

// A memory DC with a bitmap of the graph's size, for the renders.
struct Canvas {
  Canvas() {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    old = SelectObject(dc, bitmap);
    ReleaseDC(0, screen);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

void BM_BuildAndPaintGraph(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  GraphReport& made = graphReport(rows);
  if (made.object == nullptr || made.window == 0) {
    state.SkipWithError("the report or its window was not made");
    return;
  }
  Canvas canvas;
  for (auto _ : state) {
    bgrFreeObjectGraphs(made.report, made.object);
    BgrGraph* graph = bgrBuildObjectGraph(made.report, made.object, 0, kWidth, kHeight, canvas.dc);
    if (graph == nullptr) {
      state.SkipWithError("no graph was built");
      return;
    }
    bgrPaintGraph(canvas.dc, canvas.dc, 0, 0, kWidth, kHeight, graph);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BuildAndPaintGraph)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RepaintKeptGraph(benchmark::State& state) {
  GraphReport& made = graphReport(static_cast<int32_t>(state.range(0)));
  if (made.object == nullptr || made.window == 0) {
    state.SkipWithError("the report or its window was not made");
    return;
  }
  Canvas canvas;
  bgrFreeObjectGraphs(made.report, made.object);
  BgrGraph* kept = bgrBuildObjectGraph(made.report, made.object, 0, kWidth, kHeight, canvas.dc);
  int64_t rebuilds = 0;
  for (auto _ : state) {
    BgrGraph* graph = bgrBuildObjectGraph(made.report, made.object, 0, kWidth, kHeight, canvas.dc);
    if (graph != kept) ++rebuilds;
    bgrPaintGraph(canvas.dc, canvas.dc, 0, 0, kWidth, kHeight, graph);
  }
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
}
BENCHMARK(BM_RepaintKeptGraph)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
