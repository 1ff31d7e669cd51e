// A live control whose report reaches a real SQLite database through the
// ODBC driver: the database made in a temporary folder, and the host's
// transaction block connected from the report's connection texts.
#pragma once

#include <string>

#include "control/window/tests/control_window_fixture.h"
#include "data/dbi/dbi_block.h"
#include "platform/kernel/tests/temporary_directory.h"

class SqliteControlTest : public ControlWindowTest {
 protected:
  SqliteControlTest();
  ~SqliteControlTest() override;

  // Makes the database with `setupSql`, then a quiet control (300 × 100) of
  // `source` whose connection string names the database, connected with
  // gfConnect; its block becomes the table's host block.
  void open(const std::string& source, const std::string& setupSql);

  // open() with table t of the rows ("x", 1) and ("y", 2), keyed by a, in
  // the database and in the report, whose detail rows have a button of
  // action `buttonAction` at x 200 to 260.
  void openKeyedTable(int buttonAction);

  // Presses and releases the button of the first row.
  void clickButton();

  std::string database() const { return directory.path() + "/control.db"; }
  // Runs `sql` with the database's own client; its output.
  std::string sqlite(const std::string& sql) const;

  TemporaryDirectory directory;
  TransactionRecord transaction{};
  HWND window = 0;
  ReportObject* report = nullptr;
};
