// A crosstab of one million source rows: 100 regions down, 12 months
// across, the sum of an amount in each cell. Each iteration builds the rows
// afresh (not timed) and computes the crosstab, which sorts the rows per
// expression, collects the cells, keeps the source rows in its temporary
// storage file and builds the 13-column table. Items per second are
// source rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_types.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/system_helpers.h"

namespace {

constexpr int32_t kRows = 1000000;

const char kSource[] =
    "release 6;\r\ngridform(processing=4 crosstab.dynamic=yes)\r\ndetail(height=20)\r\n"
    "table(column=(type=char(8) name=region dbname=\"region\") column=(type=char(4) name=month dbname=\"month\")"
    " column=(type=number name=amount dbname=\"amount\"))\r\n"
    "crosstab(band=foreground columns=\"month\" rows=\"region\" values=\"sum(amount for crosstab)\" crosstabonly=yes)";
const char kDesign[] =
    "release 6;\r\ngridform(processing=4)\r\ndetail(height=20)\r\n"
    "table(column=(type=char(8) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\"))";

ReportObject* withRows() {
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  report->crosstabReport = gfCompile(kDesign, error, nullptr);
  for (int32_t row = 0; row < kRows; ++row) {
    const uint32_t mixed = static_cast<uint32_t>(row) * 2654435761u;
    auto* region = static_cast<char*>(shPoolAlloc(report->heap, 8, report->allocTag));
    std::snprintf(region, 8, "r%03u", mixed % 100);
    auto* month = static_cast<char*>(shPoolAlloc(report->heap, 4, report->allocTag));
    std::snprintf(month, 4, "m%02u", (mixed >> 8) % 12 + 1);
    auto* amount = static_cast<double*>(shPoolAlloc(report->heap, sizeof(double), report->allocTag));
    *amount = static_cast<double>(mixed % 1000) * 0.25;
    tblStoreValue(report, row, 1, region);
    tblStoreValue(report, row, 2, month);
    tblStoreValue(report, row, 3, amount);
  }
  return report;
}

// The table the crosstab showed before: an empty one of its own pool.
TableRecord* emptyTable(ReportObject* report) {
  const auto size = static_cast<uint32_t>(tableRecordSize(1));
  auto* table = static_cast<TableRecord*>(shPoolAlloc(report->heap, size, report->allocTag));
  std::memset(static_cast<void*>(table), 0, size);
  table->slotCount = table->slotCountCopy = 1;
  return table;
}

void BM_CrosstabMillionRows(benchmark::State& state) {
  gfEngineRegister();
  for (auto _ : state) {
    state.PauseTiming();
    ReportObject* report = withRows();
    state.ResumeTiming();
    benchmark::DoNotOptimize(gfCrosstabCalcData(report, emptyTable(report)));
    state.PauseTiming();
    // 13 columns and the row-status slot.
    const bool built = report->table->slotCount == 14 && report->table->primary.count == 100;
    if (report->crosstabSource != nullptr && report->crosstabSource->fileName != nullptr)
      shRemoveFile(report->crosstabSource->fileName);
    shPoolDestroy(report->crosstabReport->heap);
    shPoolDestroy(report->heap);
    if (!built) {
      state.SkipWithError("the crosstab is not 100 rows by 12 months");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CrosstabMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
