// The update button against a real SQLite database through the ODBC
// driver, on the host's transaction: a change is written and committed and
// the host hears 1; a failing update is rolled back and the host hears -1,
// not a success.
#include <gtest/gtest.h>

#include <string>

#include "control/api/item_setters.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/tests/sqlite_control_fixture.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"

namespace {

class UpdateButtonTest : public SqliteControlTest {
 protected:
  UpdateButtonTest() {
    openKeyedTable(13);
    onNotification = [this](HWND, uint16_t code) -> LRESULT {
      if (code == GFN_BUTTONCLICKED) result = gfEventArgInt(report, 2);
      return 0;
    };
  }

  int32_t result = 12345;
};

TEST_F(UpdateButtonTest, TheChangeIsWrittenAndCommitted) {
  ASSERT_NE(report->table->transaction, nullptr);
  const int32_t value = 5;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &value), 0);
  clickButton();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sqlite("select a, n from t order by a"), "x|5\ny|2");
}

TEST_F(UpdateButtonTest, AFailingUpdateIsRolledBackAndReportedAsAFailure) {
  ASSERT_NE(report->table->transaction, nullptr);
  const int32_t value = 5;
  ASSERT_EQ(gfApiSetItemLong(window, 1, 2, &value), 0);
  ASSERT_EQ(gfApiSetItemString(window, 2, 1, "x"), 0) << "row 2 takes row 1's key";
  clickButton();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(sqlite("select a, n from t order by a"), "x|1\ny|2");
}

}  // namespace
