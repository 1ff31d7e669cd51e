// Grouping against an in-memory SQL engine: one million rows grouped by a
// text column into 1,000 groups, with the sum, average and count of a
// number per group and a report-wide sum. The report recomputes its group
// breaks and group values (hung on every row) and its report-wide values;
// SQLite runs GROUP BY and a whole-table SUM over the same rows in memory.
// Items per second are rows grouped.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "bench/support/sqlite_table.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kRows = 1000000;
constexpr int32_t kGroups = 1000;

// Rows arrive in region order, as a report groups them.
void regionOf(int32_t row, char* text) {
  std::snprintf(text, 8, "r%04u", static_cast<unsigned>(row / (kRows / kGroups)) % kGroups);
}
double amountOf(int32_t row) { return (int64_t{row} * 7919) % 1000 * 0.25; }

// The report with its million rows, compiled from source and built once.
ReportObject* report() {
  static ReportObject* built = [] {
    gfEngineRegister();
    char error[256] = "";
    ReportObject* report = gfCompile(
        "release 6;\r\ntable(column=(type=char(8) name=region dbname=\"region\")"
        " column=(type=number name=amount dbname=\"amount\"))\r\ngroup(level=1 by=(1))",
        error, nullptr);
    char region[8];
    for (int32_t row = 0; row < kRows; ++row) {
      regionOf(row, region);
      auto* text = static_cast<char*>(shPoolAlloc(report->heap, sizeof region, report->allocTag));
      std::memcpy(text, region, sizeof region);
      auto* amount = static_cast<double*>(shPoolAlloc(report->heap, sizeof(double), report->allocTag));
      *amount = amountOf(row);
      tblStoreValue(report, row, 1, text);
      tblStoreValue(report, row, 2, amount);
    }
    for (const char* text : {"sum(amount for group 1)", "avg(amount for group 1)", "count(amount for group 1)",
                             "sum(amount for all)"}) {
      CompiledExpr* root = gfExprCompile(report, text, ROOT_ANY);
      gfExprLinkAggregates(report, &root->head);
    }
    return report;
  }();
  return built;
}

sqlite3* database() {
  static sqlite3* opened = sqliteMemoryTable("CREATE TABLE t(region TEXT, amount REAL)", "INSERT INTO t VALUES (?, ?)",
                                             kRows, [](sqlite3_stmt* insert, int32_t row) {
                                               char region[8];
                                               regionOf(row, region);
                                               sqlite3_bind_text(insert, 1, region, -1, SQLITE_TRANSIENT);
                                               sqlite3_bind_double(insert, 2, amountOf(row));
                                             });
  return opened;
}

void BM_EngineGroups(benchmark::State& state) {
  ReportObject* built = report();
  for (auto _ : state) {
    gfRecomputeGroups(built);
    benchmark::DoNotOptimize(tblComputeReportAggregates(built));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The first grouping after a load: the rows carry no group values yet, so
// every row's values are made; freeing them is not timed.
void BM_EngineGroupsFirstPass(benchmark::State& state) {
  ReportObject* built = report();
  TableRecord* table = built->table;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t row = 0; row < table->primary.count; ++row) {
      tblFreeRowGroupValues(built, tblOwnViewState(table, table->primary.rows[row]));
    }
    state.ResumeTiming();
    gfRecomputeGroups(built);
    benchmark::DoNotOptimize(tblComputeReportAggregates(built));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SqliteGroupBy(benchmark::State& state) {
  sqlite3* db = database();
  sqlite3_stmt* groups = nullptr;
  sqlite3_stmt* total = nullptr;
  sqlite3_prepare_v2(db, "SELECT region, sum(amount), avg(amount), count(amount) FROM t GROUP BY region", -1,
                     &groups, nullptr);
  sqlite3_prepare_v2(db, "SELECT sum(amount) FROM t", -1, &total, nullptr);
  for (auto _ : state) {
    double sum = 0;
    while (sqlite3_step(groups) == SQLITE_ROW) {
      sum += sqlite3_column_double(groups, 1) + sqlite3_column_double(groups, 2) + sqlite3_column_double(groups, 3);
    }
    sqlite3_reset(groups);
    while (sqlite3_step(total) == SQLITE_ROW) sum += sqlite3_column_double(total, 0);
    sqlite3_reset(total);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(groups);
  sqlite3_finalize(total);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_EngineGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGroupsFirstPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace
