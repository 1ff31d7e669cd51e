// The SQLite side of the benchmarks that measure the engine beside an SQL
// engine: one table in an in-memory database filled with the same rows as
// the report, and a query stepped through all its result rows.
#pragma once

#include <sqlite3.h>

#include <cstdint>

// Opens an in-memory database, runs `create` (the CREATE TABLE statement),
// then inserts `rows` rows in one transaction through `insert` (an INSERT
// with parameters), calling bind(statement, row) to bind each row.
template <typename Bind>
sqlite3* sqliteMemoryTable(const char* create, const char* insert, int32_t rows, Bind bind) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, create, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, insert, -1, &statement, nullptr);
  for (int32_t row = 0; row < rows; ++row) {
    bind(statement, row);
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

// Steps the prepared `statement` through every result row, calling
// read(statement) on each, and resets it.
template <typename Read>
void sqliteStepAll(sqlite3_stmt* statement, Read read) {
  while (sqlite3_step(statement) == SQLITE_ROW) read(statement);
  sqlite3_reset(statement);
}
