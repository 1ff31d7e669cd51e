// A report file of many rows: one and ten hundred thousand rows (an
// integer, two numbers, a text and a date) written as the row stream of a
// compound file and read back into a report. Items per second are rows;
// file_bytes_per_row is the size of the file the rows make.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/bench_report.h"
#include "files/report_file/row_data_write.h"
#include "files/report_file/row_stream_load.h"
#include "platform/ole/compound_file.h"

namespace {

ReportObject* newReport(PoolHeap* heap) {
  ReportObject* report = newBenchReport(heap, {DATATYPE_LONG, DATATYPE_NUMBER, DATATYPE_NUMBER, DATATYPE_CHAR,
                                               DATATYPE_DATE});
  report->table->columns[4].length = 17;
  return report;
}

std::string filePath() { return (std::filesystem::temp_directory_path() / "gf_bench_rows.gfr").string(); }

// Makes an empty compound file at `path`.
bool createFile(const std::string& path) {
  IStorage* root = nullptr;
  if (StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root) != S_OK) {
    return false;
  }
  root->Release();
  return true;
}

void BM_WriteRowStream(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* report = newReport(heap);
  fillMixedRows(report, rows);
  const std::string path = filePath();
  for (auto _ : state) {
    state.PauseTiming();
    if (!createFile(path)) state.SkipWithError("no compound file");
    state.ResumeTiming();
    if (rfSaveReportStream(path.c_str(), report, "data") != 0) state.SkipWithError("rows not written");
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["file_bytes_per_row"] = static_cast<double>(std::filesystem::file_size(path)) / rows;
  shPoolDestroy(heap);
}

void BM_ReadRowStream(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const std::string path = filePath();
  {
    PoolHeap* heap = shPoolCreate(0);
    ReportObject* report = newReport(heap);
    fillMixedRows(report, rows);
    if (!createFile(path) || rfSaveReportStream(path.c_str(), report, "data") != 0) {
      state.SkipWithError("rows not written");
    }
    shPoolDestroy(heap);
  }
  for (auto _ : state) {
    state.PauseTiming();
    PoolHeap* heap = shPoolCreate(0);
    ReportObject* report = newReport(heap);
    state.ResumeTiming();
    if (rfLoadReportStream(path.c_str(), report, "data") != 0) state.SkipWithError("rows not read");
    state.PauseTiming();
    if (report->table->primary.count != rows) state.SkipWithError("rows missing");
    shPoolDestroy(heap);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

#define GF_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_WriteRowStream) GF_SIZES;
BENCHMARK(BM_ReadRowStream) GF_SIZES;

}  // namespace
