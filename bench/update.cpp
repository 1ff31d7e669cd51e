// An update of 10,000 modified rows written through the ODBC driver into an
// SQLite file (connect, one UPDATE a row, commit, disconnect), beside the
// same statement texts run straight through SQLite's C API on the same file
// in one transaction. Reports rows per second of each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_report.h"
#include "data/row_values.h"
#include "data/update/update_run.h"
#include "engine/engine_module.h"
#include "platform/kernel/module_table.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int32_t kRows = 10000;
constexpr uint16_t kPreview = 0x90F;

// The SQLite file of the benchmark, made once with kRows rows.
class BenchDatabase {
 public:
  BenchDatabase() {
    // In memory when the machine has a shared-memory file system, so that
    // the figures measure the work and not the disk's flush.
    std::error_code ignored;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "gridform-update-XXXXXX").string();
    directory_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    path_ = directory_ + "/update.db";
    sqlite3* db = open();
    sqlite3_exec(db, "create table emp (id integer primary key, name varchar(40), sal double precision)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int32_t row = 0; row < kRows; ++row) {
      std::string insert = "insert into emp values (" + std::to_string(row) + ", 'row " + std::to_string(row) + "', 1)";
      sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~BenchDatabase() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  sqlite3* open() const {
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    return db;
  }
  std::string connectString() const {
    return std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + path_;
  }

 private:
  std::string directory_;
  std::string path_;
};

const BenchDatabase& database() {
  static const BenchDatabase made;
  return made;
}

// While set, the report whose previewed statements are kept in `captured`.
ReportObject* previewed = nullptr;
std::vector<std::string> captured;

// Keeps each previewed statement and lets it run.
LRESULT previewHost(HWND, UINT, WPARAM, LPARAM lParam) {
  if (previewed != nullptr && HIWORD(static_cast<DWORD>(lParam)) == kPreview) {
    captured.emplace_back(reinterpret_cast<const char*>(previewed->eventArgs[2]));
  }
  return 0;
}

// A report of emp holding its kRows rows as retrieved, every name changed.
ReportObject* modifiedReport(PoolHeap* heap, int generation) {
  ReportObject* report = newBenchReport(heap, {DATATYPE_LONG, DATATYPE_CHAR, DATATYPE_NUMBER});
  TableRecord* table = report->table;
  table->columns[0].type = DATATYPE_ROW_STATUS;
  const char* names[] = {"emp.id", "emp.name", "emp.sal"};
  for (int c = 1; c <= 3; ++c) {
    table->columns[c].dbName = shStrDup(heap, names[c - 1], 0);
    table->columns[c].flags = TCFLAG_UPDATE;
  }
  table->columns[1].flags |= TCFLAG_KEY;
  table->columns[2].length = 41;
  auto* keys = static_cast<KeyColumnList*>(zeroedPiece(heap, sizeof(KeyColumnList) + sizeof(int16_t)));
  keys->count = 1;
  keys->columns[0] = 1;
  table->keyColumns = keys;
  table->updateTable = shStrDup(heap, "emp", 0);
  table->retrieveMode = RETRIEVE_SELECT;
  std::string connect = database().connectString();
  const char* texts[8] = {"ODBC", "", "", "", "", "", "", connect.c_str()};
  for (int i = 0; i < 8; ++i) table->connection[i] = shStrDup(heap, texts[i], 0);
  report->modeFlags = MODE_NO_MESSAGE_BOXES;
  report->notifyCallback = &previewHost;
  char name[40];
  for (int32_t row = 0; row < kRows; ++row) {
    double salary = 1;
    std::snprintf(name, sizeof name, "row %d", row);
    tblStoreValue(report, row, 1, piece(report, &row, sizeof row));
    tblStoreValue(report, row, 2, piece(report, name, static_cast<uint32_t>(std::strlen(name) + 1)));
    tblStoreValue(report, row, 3, piece(report, &salary, sizeof salary));
    std::snprintf(name, sizeof name, "O'Name %d/%d", row, generation);
    tblSetValue(report, row, 2, piece(report, name, static_cast<uint32_t>(std::strlen(name) + 1)));
  }
  return report;
}

void BM_UpdateThroughOdbc(benchmark::State& state) {
  gfEngineRegister();
  setDriverDirectory(GF_DRIVER_DIR);
  int generation = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PoolHeap* heap = shPoolCreate(0);
    ReportObject* report = modifiedReport(heap, ++generation);
    state.ResumeTiming();
    if (gfUpdate(report, 0, 0) != 0) state.SkipWithError("the update failed");
    state.PauseTiming();
    shPoolDestroy(heap);
    state.ResumeTiming();
  }
  setDriverDirectory("");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UpdateThroughOdbc)->Unit(benchmark::kMillisecond);

// The statement texts the update sends, as it builds them.
std::vector<std::string> statementTexts(int generation) {
  std::vector<std::string> texts;
  char name[40];
  for (int32_t row = 0; row < kRows; ++row) {
    std::snprintf(name, sizeof name, "O''Name %d/%d", row, generation);
    texts.push_back(std::string("UPDATE \"emp\" SET \"name\" = '") + name + "' WHERE \"id\" = " + std::to_string(row) +
                    " ");
  }
  return texts;
}

// True when the engine sends exactly statementTexts(generation).
bool sameStatementsAsTheEngine(int generation) {
  gfEngineRegister();
  setDriverDirectory(GF_DRIVER_DIR);
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* report = modifiedReport(heap, generation);
  report->notifySqlPreview = 1;
  previewed = report;
  captured.clear();
  bool same = gfUpdate(report, 0, 0) == 0 && captured == statementTexts(generation);
  previewed = nullptr;
  shPoolDestroy(heap);
  setDriverDirectory("");
  return same;
}

void BM_SameStatementsThroughSqlite(benchmark::State& state) {
  if (!sameStatementsAsTheEngine(999)) {
    state.SkipWithError("the statements differ from the engine's");
    return;
  }
  int generation = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> texts = statementTexts(++generation);
    state.ResumeTiming();
    sqlite3* db = database().open();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const std::string& text : texts) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, text.c_str(), -1, &statement, nullptr);
      if (sqlite3_step(statement) != SQLITE_DONE || sqlite3_changes(db) != 1) state.SkipWithError("a statement failed");
      sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SameStatementsThroughSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
