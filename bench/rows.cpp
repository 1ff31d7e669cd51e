// The row store under load: one and ten million rows of five columns (long,
// number, char, date, decimal) appended through the loader's store, each
// value a piece of the report's pool, and every value read back. Reports
// values per second, the pool bytes each row takes and the global handles
// the pool holds (of the 65,535 there are).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/bench_report.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "format/date_time.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/units.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kColumns = 5;
constexpr uint8_t kTypes[kColumns] = {DATATYPE_LONG, DATATYPE_NUMBER, DATATYPE_CHAR, DATATYPE_DATE,
                                      DATATYPE_DECIMAL};

ReportObject* newReport(PoolHeap* heap) {
  return newBenchReport(heap, {kTypes[0], kTypes[1], kTypes[2], kTypes[3], kTypes[4]});
}

// Appends `rows` rows the way the loader does: each value is made in the pool
// and handed to the row.
void appendRows(ReportObject* report, int32_t rows) {
  char text[24];
  for (int32_t row = 0; row < rows; ++row) {
    int32_t number = row;
    double real = row * 0.5;
    int length = std::snprintf(text, sizeof(text), "name %d", row);
    DateTimeValue date{};
    fmtMakeDateTime(&date, 1990 + row % 30, 1 + row % 12, 1 + row % 28, kNoTimePart, 0, 0, 0);
    DEC decimal{};
    decimal.scale = 2;
    decimal.magnitude[0] = static_cast<uint16_t>(row);
    decimal.magnitude[1] = static_cast<uint16_t>(row >> 16);
    tblStoreValue(report, row, 1, piece(report, &number, sizeof(number)));
    tblStoreValue(report, row, 2, piece(report, &real, sizeof(real)));
    tblStoreValue(report, row, 3, piece(report, text, static_cast<uint32_t>(length + 1)));
    tblStoreValue(report, row, 4, piece(report, &date, sizeof(date)));
    tblStoreValue(report, row, 5, piece(report, &decimal, 16));
  }
}

// Reads every value of every row; returns a sum of what it read.
int64_t readRows(const ReportObject* report) {
  const RowBuffer& primary = report->table->primary;
  int64_t sum = 0;
  for (int32_t row = 0; row < primary.count; ++row) {
    const RowRecord* record = primary.rows[row];
    int32_t number;
    std::memcpy(&number, rowSlot(record, 1), sizeof(number));
    double real;
    std::memcpy(&real, rowSlot(record, 2), sizeof(real));
    sum += number + static_cast<int64_t>(real) + static_cast<const char*>(rowSlot(record, 3))[5];
    sum += static_cast<const DateTimeValue*>(rowSlot(record, 4))->day;
    sum += static_cast<const DEC*>(rowSlot(record, 5))->magnitude[0];
  }
  return sum;
}

void BM_AppendRows(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  uint32_t bytes = 0;
  uint32_t handles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PoolHeap* heap = shPoolCreate(0);
    ReportObject* report = newReport(heap);
    uint32_t before = shPoolGetStats(heap, nullptr);
    state.ResumeTiming();
    appendRows(report, rows);
    state.PauseTiming();
    bytes = shPoolGetStats(heap, nullptr) - before;
    handles = heap->liveBlocks;
    if (readRows(report) == 0) state.SkipWithError("rows read back empty");
    shPoolDestroy(heap);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  state.counters["pool_bytes_per_row"] = static_cast<double>(bytes) / rows;
  state.counters["global_handles"] = handles;
}
BENCHMARK(BM_AppendRows)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRows)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadRows(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* report = newReport(heap);
  appendRows(report, rows);
  for (auto _ : state) benchmark::DoNotOptimize(readRows(report));
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  shPoolDestroy(heap);
}
BENCHMARK(BM_ReadRows)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
