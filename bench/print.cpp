// Print speed: a grid report with grid lines printed through the platform
// printer at 150 dots per inch on about 100 sheets, each written as a PNG
// file and a page of the job's PDF. Items are the sheets printed, so the
// time per item is the seconds per page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "render/print/print_report.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kSheets = 100;

const char* const kSource =
    "release 6;\r\ngridform(units=1 processing=1 grid.lines=1)\r\n"
    "header(height=24)\r\nfooter(height=0)\r\ndetail(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") column=(type=char(20) name=n dbname=\"t.n\")"
    " retrieve=\"select k, n from t\")\r\n"
    "text(name=k_t band=header x=\"2\" y=\"2\" width=\"80\" height=\"18\" text=\"Number\")\r\n"
    "text(name=n_t band=header x=\"84\" y=\"2\" width=\"200\" height=\"18\" text=\"Name\")\r\n"
    "column(name=k band=detail id=1 x=\"2\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "column(name=n band=detail id=2 x=\"84\" y=\"2\" width=\"200\" height=\"16\")\r\n";

ReportObject* gridReport(int32_t rows) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = 96;
  TableRecord* table = report->table;
  for (int32_t row = 0; row < rows; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    auto* number = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
    *number = row + 1;
    rowSlot(table->primary.rows[row], 1) = number;
    const std::string name = "Customer " + std::to_string(row + 1);
    auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(name.size() + 1), report->allocTag));
    std::strcpy(text, name.c_str());
    rowSlot(table->primary.rows[row], 2) = text;
  }
  table->primary.count = rows;
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  return report;
}

void BM_PrintGridReportToPdf(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("bench_print_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  setSettingsDirectory(folder.string());
  printerSetup().dpi = 150;
  installDefaultPrinter((folder.string() + "/").c_str());
  // Letter at 150 dpi, less the header and the unprintable border, holds
  // 48 rows of 20 screen pixels (31 printer pixels) with their grid lines.
  ReportObject* report = gridReport(48 * kSheets);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  int32_t failures = 0;
  for (auto _ : state) {
    if (gfPrintReport(report, 1, 0) != 0) ++failures;
  }
  if (failures != 0) state.SkipWithError("a print job failed");
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png") ++pages;
  state.counters["sheets"] = pages;
  state.SetItemsProcessed(state.iterations() * pages);
  shPoolDestroy(report->heap);
  setSettingsDirectory("");
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PrintGridReportToPdf)->Unit(benchmark::kSecond)->Iterations(1);
