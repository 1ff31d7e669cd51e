// Expression evaluation against an in-memory SQL engine: the same million
// rows in a report's row buffers and in an SQLite table in memory, and three
// expressions evaluated over every row by each: a * b + c over numbers,
// if(x > 100, 'big', 'small'), and a date formatted as yyyy-mm-dd. Items per
// second are rows evaluated.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/support/sqlite_table.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "format/date_time.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The columnA to columnD and columnX functions define a row by its number, and both report() and
// database() fill their tables from them, so the two engines work on the same values. Each table
// is built at first use and shared by later benchmarks. An expression is compiled, or a query
// prepared, once before the timed loop; each iteration then goes over all rows. Sums and text
// lengths are collected so that the results count as used.
constexpr int32_t kRows = 1000000;
constexpr int kColumns = 5;  // a, b, c, x numbers; d a date
const char* const kNames[kColumns] = {"a", "b", "c", "x", "d"};

double columnA(int32_t row) { return row * 0.5; }
double columnB(int32_t row) { return row % 100; }
double columnC(int32_t) { return 3; }
// x runs from 0 to 199, so x > 100 holds for 99 of every 200 rows and both branches of the if are
// taken about equally often.
double columnX(int32_t row) { return row % 200; }
// fmtMakeDateTime takes the full year and a month from 1, but the value keeps the year less 1900
// and the month from 0. Row 31 is 4 August 1981, kept as 81, 7 and 4.
DateTimeValue columnD(int32_t row) {
  DateTimeValue date;
  fmtMakeDateTime(&date, 1950 + row % 70, 1 + row % 12, 1 + row % 28, kNoTimePart, 0, 0, 0);
  return date;
}

// Zero filling matters because report() sets only a few fields of the report and table records;
// the others must read as null or 0.
void* zeroedPiece(PoolHeap* heap, std::size_t size) {
  void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), 0);
  std::memset(piece, 0, size);
  return piece;
}

template <typename Value>
void* valuePiece(ReportObject* report, const Value& value) {
  void* piece = shPoolAlloc(report->heap, sizeof value, report->allocTag);
  std::memcpy(piece, &value, sizeof value);
  return piece;
}

// The report with its million rows, built once.
ReportObject* report() {
  static ReportObject* built = [] {
    gfEngineRegister();
    PoolHeap* heap = shPoolCreate(0);
    // The records are put together by hand instead of compiled from source, so the order matters:
    // heap and tag first, then the table with its columns, then the rows.
    auto* report = static_cast<ReportObject*>(zeroedPiece(heap, sizeof(ReportObject)));
    std::memcpy(report->tag, REPORT_TAG, sizeof REPORT_TAG);
    report->heap = heap;
    report->allocTag = shPoolNewTag(heap);
    // The extra slot is slot 0, which comes before the data columns; a to d therefore sit in slots
    // 1 to 5 and take their names from kNames[column - 1].
    auto* table = static_cast<TableRecord*>(zeroedPiece(heap, tableRecordSize(kColumns + 1)));
    table->slotCount = kColumns + 1;
    table->viewCount = 1;
    for (int column = 1; column <= kColumns; ++column) {
      table->columns[column].type = column == 5 ? DATATYPE_DATE : DATATYPE_NUMBER;
      // Two bytes hold a one-letter name and its terminator; a longer name in kNames would need
      // more.
      table->columns[column].name = static_cast<char*>(zeroedPiece(heap, 2));
      std::strcpy(table->columns[column].name, kNames[column - 1]);
    }
    report->table = table;
    for (int32_t row = 0; row < kRows; ++row) {
      tblStoreValue(report, row, 1, valuePiece(report, columnA(row)));
      tblStoreValue(report, row, 2, valuePiece(report, columnB(row)));
      tblStoreValue(report, row, 3, valuePiece(report, columnC(row)));
      tblStoreValue(report, row, 4, valuePiece(report, columnX(row)));
      tblStoreValue(report, row, 5, valuePiece(report, columnD(row)));
    }
    // The symbols come from the report, so its table must be attached, with names and types set,
    // before this call. compiled() relies on them.
    gfExprBuildSymbols(report);
    return report;
  }();
  return built;
}

// The same rows in an SQLite table in memory, d as yyyy-mm-dd text.
sqlite3* database() {
  // The helper runs the insert for each row; the lambda has only to bind the five parameters,
  // which SQLite numbers from 1.
  static sqlite3* opened = sqliteMemoryTable(
      "CREATE TABLE t(a REAL, b REAL, c REAL, x REAL, d TEXT)", "INSERT INTO t VALUES (?, ?, ?, ?, ?)", kRows,
      [](sqlite3_stmt* insert, int32_t row) {
        char date[16];
        DateTimeValue d = columnD(row);
        // Undoes the offsets of the stored date: year 50, month 0, day 1 becomes 1950-01-01.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year + 1900, d.month + 1, d.day);
        sqlite3_bind_double(insert, 1, columnA(row));
        sqlite3_bind_double(insert, 2, columnB(row));
        sqlite3_bind_double(insert, 3, columnC(row));
        sqlite3_bind_double(insert, 4, columnX(row));
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the buffer is gone when
        // the lambda returns, before the insert is run.
        sqlite3_bind_text(insert, 5, date, -1, SQLITE_TRANSIENT);
      });
  return opened;
}

CompiledExpr* compiled(const char* text) {
  ReportObject* built = report();
  // The one symbol table serves every expression, so its text is replaced before each compile.
  built->symbols->text = text;
  char message[EXPR_MESSAGE_SIZE];
  return gfExprCompileText(built->symbols, ROOT_ANY, 0, message);
}

void engineNumbers(benchmark::State& state) {
  CompiledExpr* root = compiled("a * b + c");
  ReportObject* built = report();
  for (auto _ : state) {
    double sum = 0;
    for (int32_t row = 0; row < kRows; ++row) {
      // The compiled tree is the same for all rows; the context is what tells it which row and
      // table to read.
      EvalContext ctx{built, row, built->table};
      sum += gfEvalNumberNode(root->tree, &ctx);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Evaluates a string expression on every row and releases each result.
void engineStrings(benchmark::State& state, const char* text) {
  CompiledExpr* root = compiled(text);
  ReportObject* built = report();
  for (auto _ : state) {
    std::size_t length = 0;
    for (int32_t row = 0; row < kRows; ++row) {
      EvalContext ctx{built, row, built->table};
      RefString* value = gfEvalStringNode(root->tree, &ctx);
      length += std::strlen(value->text);
      // Each result is a reference that the caller must give back; without this a pass would leave
      // up to a million strings in the heap.
      gfRefStringRelease(built->heap, value);
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The text flag says how column 0 is read, so just one of sum and length grows and the other stays
// 0.
void sqlite(benchmark::State& state, const char* query, bool text) {
  sqlite3* db = database();
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
  for (auto _ : state) {
    double sum = 0;
    std::size_t length = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (text) {
        // SQLite keeps this pointer valid only until the next step, so the text is measured at
        // once.
        length += std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
      } else {
        sum += sqlite3_column_double(statement, 0);
      }
    }
    // Rewinds the statement so that the next iteration starts again at the first row without
    // preparing the query anew.
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(length);
  }
  sqlite3_finalize(statement);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_EngineArithmetic(benchmark::State& state) { engineNumbers(state); }
void BM_SqliteArithmetic(benchmark::State& state) { sqlite(state, "SELECT a * b + c FROM t", false); }
void BM_EngineIf(benchmark::State& state) { engineStrings(state, "if(x > 100, 'big', 'small')"); }
void BM_SqliteIf(benchmark::State& state) { sqlite(state, "SELECT iif(x > 100, 'big', 'small') FROM t", true); }
void BM_EngineDateString(benchmark::State& state) { engineStrings(state, "string(d, 'yyyy-mm-dd')"); }
// Here d is text that strftime has to parse before formatting, whereas the engine starts from a
// date value, so the two do not do quite the same work.
void BM_SqliteDateString(benchmark::State& state) { sqlite(state, "SELECT strftime('%Y-%m-%d', d) FROM t", true); }

BENCHMARK(BM_EngineArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineIf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteIf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDateString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteDateString)->Unit(benchmark::kMillisecond);

}  // namespace
