// Sorting and filtering against an in-memory SQL engine, at 100,000 and one
// million rows: the report sorts its primary rows by a number column, by a
// text column and by text then number, and filters them with a > 500;
// SQLite runs ORDER BY and WHERE over the same rows in memory and steps
// through every result row. Items per second are rows sorted or filtered.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <vector>

#include "bench/support/sqlite_table.h"
#include "data/filter/row_filter.h"
#include "data/row_values.h"
#include "data/sort/row_sort.h"
#include "data/sort/sort_text.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

// a: 0 .. 999 with many ties; s: six pseudo-random lower-case letters.
double numberOf(int32_t row) { return static_cast<double>((int64_t{row} * 7919) % 1000); }
void textOf(int32_t row, char* text) {
  uint32_t seed = static_cast<uint32_t>(row) * 2654435761u + 12345u;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 1103515245u + 12345u;
    text[i] = static_cast<char>('a' + (seed >> 16) % 26);
  }
  text[6] = '\0';
}

struct BuiltReport {
  ReportObject* report;
  std::vector<RowRecord*> loaded;  // the rows in load order
};

// The report with `rows` rows, compiled from source and built once per size.
BuiltReport& report(int32_t rows) {
  static std::map<int32_t, BuiltReport> built;
  auto found = built.find(rows);
  if (found != built.end()) return found->second;
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(
      "release 6;\r\ndetail(height=20)\r\ntable(column=(type=number name=a dbname=\"a\") column=(type=char(8) name=s dbname=\"s\"))", error,
      nullptr);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  for (int32_t row = 0; row < rows; ++row) {
    auto* number = static_cast<double*>(shPoolAlloc(report->heap, sizeof(double), report->allocTag));
    *number = numberOf(row);
    auto* text = static_cast<char*>(shPoolAlloc(report->heap, 8, report->allocTag));
    textOf(row, text);
    tblStoreValue(report, row, 1, number);
    tblStoreValue(report, row, 2, text);
  }
  RowBuffer& primary = report->table->primary;
  BuiltReport& entry = built[rows];
  entry.report = report;
  entry.loaded.assign(primary.rows, primary.rows + primary.count);
  return entry;
}

// Puts the rows back in load order.
void unsort(BuiltReport& built) {
  std::memcpy(built.report->table->primary.rows, built.loaded.data(), sizeof(RowRecord*) * built.loaded.size());
}

void engineSort(benchmark::State& state, const char* spec) {
  const auto rows = static_cast<int32_t>(state.range(0));
  BuiltReport& built = report(rows);
  ReportObject* control = built.report;
  gfParseSortSpec(control, control->symbols, spec, &control->table->sort, 1);
  for (auto _ : state) {
    state.PauseTiming();
    unsort(built);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tblSortNoRedraw(control, 0));
  }
  gfParseSortSpec(control, control->symbols, "", &control->table->sort, 1);
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_EngineSortNumber(benchmark::State& state) { engineSort(state, "a A"); }
void BM_EngineSortText(benchmark::State& state) { engineSort(state, "s A"); }
void BM_EngineSortTextNumber(benchmark::State& state) { engineSort(state, "s A, a A"); }

// Each pass brings the hidden rows back (the filter was set again) and hides
// the failing ones; only the pass is timed.
void BM_EngineFilter(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  ReportObject* control = report(rows).report;
  for (auto _ : state) {
    state.PauseTiming();
    setFilter(control, "");
    applyFilter(control, 0, 0);
    setFilter(control, "a > 500");
    state.ResumeTiming();
    benchmark::DoNotOptimize(applyFilter(control, 0, 0));
  }
  setFilter(control, "");
  applyFilter(control, 0, 0);
  state.SetItemsProcessed(state.iterations() * rows);
}

sqlite3* database(int32_t rows) {
  static std::map<int32_t, sqlite3*> opened;
  sqlite3*& db = opened[rows];
  if (db == nullptr) {
    db = sqliteMemoryTable("CREATE TABLE t(a REAL, s TEXT)", "INSERT INTO t VALUES (?, ?)", rows,
                           [](sqlite3_stmt* insert, int32_t row) {
                             char text[8];
                             textOf(row, text);
                             sqlite3_bind_double(insert, 1, numberOf(row));
                             sqlite3_bind_text(insert, 2, text, -1, SQLITE_TRANSIENT);
                           });
  }
  return db;
}

void sqliteQuery(benchmark::State& state, const char* query) {
  const auto rows = static_cast<int32_t>(state.range(0));
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(database(rows), query, -1, &statement, nullptr);
  for (auto _ : state) {
    double sum = 0;
    sqliteStepAll(statement, [&sum](sqlite3_stmt* row) { sum += sqlite3_column_double(row, 0); });
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(statement);
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SqliteOrderByNumber(benchmark::State& state) { sqliteQuery(state, "SELECT a, s FROM t ORDER BY a"); }
void BM_SqliteOrderByText(benchmark::State& state) { sqliteQuery(state, "SELECT a, s FROM t ORDER BY s"); }
void BM_SqliteOrderByTextNumber(benchmark::State& state) { sqliteQuery(state, "SELECT a, s FROM t ORDER BY s, a"); }
void BM_SqliteWhere(benchmark::State& state) { sqliteQuery(state, "SELECT a, s FROM t WHERE a > 500"); }

#define GF_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_EngineSortNumber) GF_SIZES;
BENCHMARK(BM_SqliteOrderByNumber) GF_SIZES;
BENCHMARK(BM_EngineSortText) GF_SIZES;
BENCHMARK(BM_SqliteOrderByText) GF_SIZES;
BENCHMARK(BM_EngineSortTextNumber) GF_SIZES;
BENCHMARK(BM_SqliteOrderByTextNumber) GF_SIZES;
BENCHMARK(BM_EngineFilter) GF_SIZES;
BENCHMARK(BM_SqliteWhere) GF_SIZES;

}  // namespace
