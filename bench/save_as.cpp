// Save-As under load: one million rows of five columns (long, number, char,
// date, decimal) written as CSV beside the sqlite3 shell writing the same
// rows with ".mode csv" from a database file in the same run, and written
// as a dBASE III table; the Excel 5 workbook, which holds at most 65,535
// rows, with that many. Reports rows per second.
#include "files/save_as/save_as.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/bench_report.h"
#include "bench/support/sqlite_table.h"
#include "data/row_values.h"
#include "format/date_time.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kRows = 1000000;
constexpr int32_t kWorkbookRows = 65535;

// The rows' texts: every seventh needs CSV quotes.
void rowText(int32_t row, char* text, std::size_t size) {
  // The longest text is that of row 999999, a multiple of 7: "customer, 999999" has 16 characters,
  // so with its terminator it fits the callers' 24-byte buffers and the column length of 21.
  std::snprintf(text, size, row % 7 == 0 ? "customer, %d" : "customer %d", row);
}

// The report is built in the caller's heap, and saveRows releases it by destroying that heap.
ReportObject* filledReport(PoolHeap* heap, int32_t rows) {
  ReportObject* report =
      newBenchReport(heap, {DATATYPE_LONG, DATATYPE_NUMBER, DATATYPE_CHAR, DATATYPE_DATE, DATATYPE_DECIMAL});
  // Columns count from 1 here, as in tblStoreValue below: 3 is the char column and 5 the decimal
  // one.
  report->table->columns[3].length = 21;
  report->table->columns[5].scale = 2;
  char text[24];
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t number = row;
    const double amount = row * 0.25;
    rowText(row, text, sizeof text);
    DateTimeValue date{};
    // Days stay within 1 to 28, so each month has them; row 40 gives 13 May 2000.
    fmtMakeDateTime(&date, 1990 + row % 30, 1 + row % 12, 1 + row % 28, kNoTimePart, 0, 0, 0);
    DEC price{};
    price.scale = 2;
    // The row number is split into 16-bit halves, low half first. Row 70000 becomes 4464 and 1,
    // which at scale 2 reads 700.00.
    price.magnitude[0] = static_cast<uint16_t>(row);
    price.magnitude[1] = static_cast<uint16_t>(row >> 16);
    tblStoreValue(report, row, 1, piece(report, &number, sizeof number));
    tblStoreValue(report, row, 2, piece(report, &amount, sizeof amount));
    // The size counts the terminating zero, so the stored text stays a C string.
    tblStoreValue(report, row, 3, piece(report, text, static_cast<uint32_t>(std::strlen(text) + 1)));
    tblStoreValue(report, row, 4, piece(report, &date, sizeof date));
    tblStoreValue(report, row, 5, piece(report, &price, sizeof price));
  }
  return report;
}

// The process id keeps two runs at the same time from writing each other's files. An unset or
// empty TMPDIR falls back to /tmp.
std::string scratchPath(const char* name) {
  const char* base = std::getenv("TMPDIR");
  return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/bench_save_as_" + std::to_string(getpid()) +
         "_" + name;
}

// Rows are built before the loop, so only the saving is timed. Each iteration writes the same
// path, and a result other than the row count marks the run as failed.
void saveRows(benchmark::State& state, int32_t rows, int16_t type, const char* name) {
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* report = filledReport(heap, rows);
  const std::string path = scratchPath(name);
  for (auto _ : state)
    if (gfSaveAs(report, path.c_str(), type) != rows) state.SkipWithError("the save failed");
  state.SetItemsProcessed(state.iterations() * rows);
  std::remove(path.c_str());
  shPoolDestroy(heap);
}

void BM_SaveAsCsv(benchmark::State& state) { saveRows(state, kRows, -SAVEAS_CSV, "rows.csv"); }
BENCHMARK(BM_SaveAsCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAsDbase3(benchmark::State& state) { saveRows(state, kRows, SAVEAS_DBASE3, "rows.dbf"); }
BENCHMARK(BM_SaveAsDbase3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAsExcel5(benchmark::State& state) { saveRows(state, kWorkbookRows, SAVEAS_EXCEL5, "rows.xls"); }
BENCHMARK(BM_SaveAsExcel5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows in an SQLite database file, written out by the sqlite3
// shell in CSV mode with headers.
void BM_Sqlite3ShellCsv(benchmark::State& state) {
  sqlite3* db = sqliteMemoryTable(
      "CREATE TABLE rows (id INTEGER, amount REAL, customer TEXT, day TEXT, price NUMERIC)",
      "INSERT INTO rows VALUES (?, ?, ?, ?, ?)", kRows, [](sqlite3_stmt* statement, int32_t row) {
        char text[24];
        rowText(row, text, sizeof text);
        char day[16];
        // The same day as in the report's row, as text with a two-digit year: row 40 gives
        // 5/13/00.
        std::snprintf(day, sizeof day, "%d/%d/%02d", 1 + row % 12, 1 + row % 28, (90 + row % 30) % 100);
        sqlite3_bind_int(statement, 1, row);
        sqlite3_bind_double(statement, 2, row * 0.25);
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which it must, as the buffer is
        // gone when the lambda returns.
        sqlite3_bind_text(statement, 3, text, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 4, day, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(statement, 5, row / 100.0);
      });
  const std::string database = scratchPath("rows.db");
  const std::string output = scratchPath("shell.csv");
  // VACUUM INTO refuses a target file that already has content, so a leftover has to go first.
  std::remove(database.c_str());
  sqlite3_exec(db, ("VACUUM INTO '" + database + "'").c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string command = "sqlite3 -header -csv '" + database + "' 'SELECT * FROM rows' > '" + output + "'";
  // Each iteration also pays for starting the shell and reading the database file, while saveRows
  // starts from rows in memory.
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the sqlite3 shell failed");
  state.SetItemsProcessed(state.iterations() * kRows);
  std::remove(database.c_str());
  std::remove(output.c_str());
}
// The shell works in a child process, whose CPU time the benchmark's own CPU clock would miss, so
// wall time is used.
BENCHMARK(BM_Sqlite3ShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
