// Loading rows against an in-memory SQL engine: a report source whose DATA
// statement holds 100,000 or 1,000,000 rows (an integer, two numbers, an 8
// to 16 letter text and a date) compiled into a report, beside SQLite
// running one INSERT of the same rows written as VALUES text. Items per
// second are rows loaded; bytes_per_row is the memory the loaded rows take
// (the report's pool, SQLite's allocator).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

// One row's values, as DATA and VALUES both write them.
std::string rowText(int32_t row) {
  uint32_t seed = static_cast<uint32_t>(row) * 2654435761u + 12345u;
  std::string text;
  const int length = 8 + static_cast<int>(seed % 9);
  for (int i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('a' + (seed >> 16) % 26);
  }
  char line[128];
  std::snprintf(line, sizeof line, "%d, %d.25, %d.5, \"%s\", %04d-%02d-%02d", row, row % 1000, row % 77,
                text.c_str(), 1990 + row % 30, 1 + row % 12, 1 + row % 28);
  return line;
}

const std::string& reportSource(int32_t rows) {
  static std::map<int32_t, std::string> built;
  std::string& source = built[rows];
  if (!source.empty()) return source;
  source = "release 6;\r\ntable(column=(type=long name=id dbname=\"id\") column=(type=number name=a dbname=\"a\")"
           " column=(type=number name=b dbname=\"b\") column=(type=char(16) name=s dbname=\"s\")"
           " column=(type=date name=d dbname=\"d\"))\r\ndata(";
  for (int32_t row = 0; row < rows; ++row) source.append(rowText(row)).append(row + 1 < rows ? ",\r\n" : ")\r\n");
  return source;
}

const std::string& insertText(int32_t rows) {
  static std::map<int32_t, std::string> built;
  std::string& text = built[rows];
  if (!text.empty()) return text;
  text = "INSERT INTO t VALUES ";
  for (int32_t row = 0; row < rows; ++row) text.append("(").append(rowText(row)).append(row + 1 < rows ? ")," : ")");
  return text;
}

void BM_EngineCompileDataRows(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const std::string& source = reportSource(rows);
  gfEngineRegister();
  char error[256] = "";
  double bytes = 0;
  for (auto _ : state) {
    ReportObject* report = gfCompile(source.c_str(), error, nullptr);
    if (report == nullptr) {
      state.SkipWithError(error);
      break;
    }
    state.PauseTiming();
    bytes = shPoolGetStats(report->heap, nullptr);
    shPoolDestroy(report->heap);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["bytes_per_row"] = bytes / rows;
}

void BM_SqliteInsertValues(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const std::string& text = insertText(rows);
  double bytes = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t(id INTEGER, a REAL, b REAL, s TEXT, d TEXT)", nullptr, nullptr, nullptr);
    const sqlite3_int64 before = sqlite3_memory_used();
    const int result = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    state.PauseTiming();
    if (result != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
    bytes = static_cast<double>(sqlite3_memory_used() - before);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["bytes_per_row"] = bytes / rows;
}

#define GF_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_EngineCompileDataRows) GF_SIZES;
BENCHMARK(BM_SqliteInsertValues) GF_SIZES;

}  // namespace
