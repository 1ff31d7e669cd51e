// Layout speed: the heights of 100,000 rows of a report whose detail band
// autosizes to a wrapping column, with a text sliding up below it, measured
// with the fixed-metric test face. Items are rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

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
#include "runtime/pool_heap.h"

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

}  // namespace
