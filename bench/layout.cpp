// Layout speed: the heights of 100,000 rows of a report whose detail band
// autosizes to a wrapping column, with a text sliding up below it, measured
// with the fixed-metric test face; the page layout of a grouped report of
// 100,000 and 1,000,000 rows printed on pages (its cost must grow linearly);
// and the paint of one screen of rows into a 1000 x 800 memory surface.
// Items are rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/support/bench_report.h"
#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "data/groups/group_breaks.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "render/layout/object_layout.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kRows = 100000;

const char* const kSource =
    "release 6;\r\ngridform(units=1)\r\ndetail(height=60 height.autosize=yes)\r\n"
    "table(column=(type=char(40) name=a dbname=\"t.a\") retrieve=\"select a from t\")\r\n"
    "column(name=a band=detail id=1 x=\"0\" y=\"10\" width=\"100\" height=\"20\" height.autosize=yes"
    " font.face=\"Gridform Test\" font.height=\"15\")\r\n"
    "text(name=below band=detail x=\"0\" y=\"40\" width=\"100\" height=\"15\" text=\"total\" slideup=allabove"
    " font.face=\"Gridform Test\" font.height=\"15\")\r\n";

// Row r holds one to four words, so that the column wraps to a different
// height from row to row.
ReportObject* autosizedReport() {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
  TableRecord* table = report->table;
  const char* const words[] = {"alpha", "alpha beta", "alpha beta gamma", "alpha beta gamma delta"};
  for (int32_t row = 0; row < kRows; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    const char* word = words[row % 4];
    auto* value = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(std::strlen(word) + 1),
                                                 report->allocTag));
    std::strcpy(value, word);
    rowSlot(table->primary.rows[row], 1) = value;
  }
  table->primary.count = kRows;
  return report;
}

void BM_AutosizedRowHeights(benchmark::State& state) {
  ReportObject* report = autosizedReport();
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  auto surface = makeSurface(200, 200, 24, RGB(255, 255, 255));
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 200, 200}));
  int64_t total = 0;
  for (auto _ : state) {
    for (int32_t row = 0; row < kRows; ++row) total += gfLayoutRowHeight(report, row, dc);
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kRows);
  DeleteDC(dc);
  shPoolDestroy(report->heap);
}
BENCHMARK(BM_AutosizedRowHeights)->Unit(benchmark::kMillisecond);

const char* const kGroupedSource =
    "release 6;\r\ngridform(units=1)\r\nheader(height=30 color=\"12632256\")\r\n"
    "detail(height=20 color=\"1073741824~tif(mod(k, 2) = 0, 65535, 1073741824)\")\r\n"
    "summary(height=20)\r\nfooter(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "group(level=1 by=(\"int(k / 10)\") header.height=16 trailer.height=16 header.color=\"15790320\")\r\n"
    "column(name=k band=detail id=1 x=\"4\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "text(name=label band=header x=\"4\" y=\"4\" width=\"200\" height=\"20\" text=\"Rows\")\r\n"
    "text(name=total band=summary x=\"4\" y=\"2\" width=\"80\" height=\"16\" text=\"total\")\r\n";

// A report of `rows` rows in groups of ten, laid out for a client area of
// 1000 x 800 pixels; the caller destroys its heap.
ReportObject* groupedReport(int32_t rows) {
  ReportObject* report = compiledWithIndexRows(kGroupedSource, rows);
  if (report == nullptr) return nullptr;
  tblComputeGroupBreaks(report, 0);
  gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(1000, 800)));
  return report;
}

// The page layout of a print job: row places, page breaks with repeated
// group headers, and the page table.
void BM_LayoutRecalcGroupedPrint(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  ReportObject* report = groupedReport(rows);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  report->stateFlags |= STATE_PRINTING;
  int64_t total = 0;
  for (auto _ : state) total += gfLayoutRecalc(report, 0);
  benchmark::DoNotOptimize(total);
  state.counters["pages"] = report->layout.pageTableLast + 1;
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
  shPoolDestroy(report->heap);
}
BENCHMARK(BM_LayoutRecalcGroupedPrint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The first screen of a grouped report (its rows with their group bands)
// painted into a 1000 x 800 memory surface.
void BM_PaintOneScreen(benchmark::State& state) {
  ReportObject* report = groupedReport(100000);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  gfVisibleRows(report);
  const int32_t shown = report->table->lastRowOnPage - report->table->firstRowOnPage + 1;
  auto surface = makeSurface(1000, 800, 24, RGB(255, 255, 255));
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 1000, 800}));
  HRGN update = CreateRectRgn(0, 0, 1000, 800);
  for (auto _ : state) {
    PaintContext pc = gfPaintNewContext(dc);
    pc.updateRgn = update;
    gfPaintReport(report, &pc);
  }
  state.counters["rows"] = shown;
  state.SetItemsProcessed(state.iterations() * shown);
  DeleteObject(update);
  DeleteDC(dc);
  shPoolDestroy(report->heap);
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
