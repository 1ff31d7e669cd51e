// The SQLite-backed control of the control tests that write to a database.
#include "control/window/tests/sqlite_control_fixture.h"

#include "data/dbi/dbi_connect.h"
#include "engine/engine_module.h"
#include "model/records/table_record.h"
#include "platform/kernel/module_table.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "standins/tests/odbc_fixture.h"

// Gives a test a control window whose report works on a real SQLite file through the ODBC driver.
// The constructor registers the engine and sets the driver directory that the later connection
// relies on. open makes the database first, then the control, and connects the two through the
// report's eight connection texts. openKeyedTable is open with a fixed table, after which a test
// clicks the button and queries the file from outside the control.
SqliteControlTest::SqliteControlTest() {
  gfEngineRegister();
  setDriverDirectory(GF_DRIVER_DIR);
}

SqliteControlTest::~SqliteControlTest() {
  if (transaction.block != nullptr) {
    // A block exists only once open has set report, so report can be used here. The table lets go
    // of both its pointers before the block is disconnected.
    report->table->transaction = nullptr;
    report->table->blockInUse = nullptr;
    gfDisconnect(&transaction);
  }
  setDriverDirectory("");
}

void SqliteControlTest::open(const std::string& source, const std::string& setupSql) {
  sqlite(setupSql);
  window = control(compiled(source), WS_CHILD | WS_VISIBLE, 300, 100);
  report = recordOf(window);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  TableRecord* table = report->table;
  const std::string connect = std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + database();
  // The driver's connection string goes into the last of the eight texts, and the first selects
  // ODBC.
  const char* texts[8] = {"ODBC", "", "", "", "", "", "", connect.c_str()};
  for (int i = 0; i < 8; ++i) {
    // Old and new texts live in the report's own pool, so each replaced text is freed there.
    if (table->connection[i] != nullptr) shPoolFree(report->heap, table->connection[i]);
    table->connection[i] = shStrDup(report->heap, texts[i], report->allocTag);
  }
  transaction.control = report;
  // When gfConnect answers null, the table's transaction stays as it was.
  if (gfConnect(report, &transaction) != nullptr) table->transaction = transaction.block;
}

void SqliteControlTest::openKeyedTable(int buttonAction) {
  open("gridform(processing=0 units=1)\n"
       "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
       "table(column=(type=char(10) name=a dbname=\"t.a\" key=yes update=yes)"
       " column=(type=long name=n dbname=\"t.n\" update=yes)"
       " retrieve=\"select a, n from t\" update=\"t\")\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
       "column(name=n id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20)\n"
       "button(band=detail name=push x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"go\" action=\"" +
           std::to_string(buttonAction) + "\")\ndata(\"x\", 1, \"y\", 2)\n",
       "create table t (a varchar(10) primary key, n integer); insert into t values ('x', 1); "
       "insert into t values ('y', 2);");
}

void SqliteControlTest::clickButton() {
  // The middle of the button: 200 + 60 / 2 = 230 across and 20 / 2 = 10 down, the header having no
  // height.
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 10));
  SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(230, 10));
}

std::string SqliteControlTest::sqlite(const std::string& sql) const {
  // The statements stand between double quotes in a shell command, so their own texts use single
  // quotes.
  return shellOutput("sqlite3 '" + database() + "' \"" + sql + "\"");
}
