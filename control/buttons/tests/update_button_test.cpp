// The update button against a real SQLite database through the ODBC
// driver, on the host's transaction: a change is written and committed and
// the host hears 1; a failing update is rolled back and the host hears -1,
// not a success.
#include <gtest/gtest.h>

#include <string>

#include "control/api/item_setters.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/dbi/dbi_connect.h"
#include "engine/engine_module.h"
#include "model/records/table_record.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "standins/tests/odbc_fixture.h"

namespace {

const char kSource[] =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=char(10) name=a dbname=\"t.a\" key=yes update=yes)"
    " column=(type=long name=n dbname=\"t.n\" update=yes)"
    " retrieve=\"select a, n from t\" update=\"t\")\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "column(name=n id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20)\n"
    "button(band=detail name=save x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"save\" action=\"13\")\n"
    "data(\"x\", 1, \"y\", 2)\n";

class UpdateButtonTest : public ControlWindowTest {
 protected:
  UpdateButtonTest() {
    gfEngineRegister();
    setDriverDirectory(GF_DRIVER_DIR);
    sqlite("create table t (a varchar(10) primary key, n integer); insert into t values ('x', 1); "
           "insert into t values ('y', 2);");
    window = control(compiled(kSource), WS_CHILD | WS_VISIBLE, 300, 100);
    report = recordOf(window);
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    TableRecord* table = report->table;
    const std::string connect = std::string("DRIVER=") + GF_SQLITE_ODBC_DRIVER + ";Database=" + database();
    const char* texts[8] = {"ODBC", "", "", "", "", "", "", connect.c_str()};
    for (int i = 0; i < 8; ++i) {
      if (table->connection[i] != nullptr) shPoolFree(report->heap, table->connection[i]);
      table->connection[i] = shStrDup(report->heap, texts[i], report->allocTag);
    }
    transaction.control = report;
    if (gfConnect(report, &transaction) != nullptr) table->transaction = transaction.block;
    onNotification = [this](HWND, uint16_t code) -> LRESULT {
      if (code == GFN_BUTTONCLICKED) result = gfEventArgInt(report, 2);
      return 0;
    };
  }
  ~UpdateButtonTest() override {
    if (transaction.block != nullptr) {
      report->table->transaction = nullptr;
      gfDisconnect(&transaction);
    }
    setDriverDirectory("");
  }

  std::string database() const { return directory.path() + "/buttons.db"; }
  std::string sqlite(const std::string& sql) const {
    return shellOutput("sqlite3 '" + database() + "' \"" + sql + "\"");
  }

  void clickSave() {
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 10));
    SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(230, 10));
  }

  TemporaryDirectory directory;
  TransactionRecord transaction{};
  HWND window = 0;
  ReportObject* report = nullptr;
  int32_t result = 12345;
};

TEST_F(UpdateButtonTest, TheChangeIsWrittenAndCommitted) {
  ASSERT_NE(report->table->transaction, nullptr);
  const int32_t value = 5;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &value), 0);
  clickSave();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sqlite("select a, n from t order by a"), "x|5\ny|2");
}

TEST_F(UpdateButtonTest, AFailingUpdateIsRolledBackAndReportedAsAFailure) {
  ASSERT_NE(report->table->transaction, nullptr);
  const int32_t value = 5;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &value), 0);
  ASSERT_EQ(gfApiSetItemString(window, 2, 1, "x"), 0) << "row 2 takes row 1's key";
  clickSave();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(sqlite("select a, n from t order by a"), "x|1\ny|2");
}

}  // namespace
