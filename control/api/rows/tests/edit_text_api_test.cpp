// The in-place edit's text by window handle on live controls: set as if
// typed and accepted when the cell is left, read outside and during the
// host's item notifications, cut to the buffer, and the codes of controls
// without a current cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/api/api_codes.h"
#include "control/api/rows/current_cell_api.h"
#include "control/api/rows/edit_text_api.h"
#include "control/edit_text/accept_text.h"
#include "control/input/tests/input_fixture.h"
#include "control/notify/notify_codes.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

class EditTextApiTest : public InputTest {
 protected:
  // What gfApiGetText reads into a buffer of `length` bytes, or its code.
  std::string read(int16_t length = 64) const {
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    const int16_t result = gfApiGetText(window, buffer.data(), length);
    return result == 0 ? std::string(buffer.data()) : std::to_string(result);
  }
};

TEST_F(EditTextApiTest, ASetTextIsReadBackAndAcceptedWhenTheCellIsLeft) {
  open(sixRows());
  place({1, 2});
  EXPECT_EQ(gfApiSetText(window, "new"), 0);
  EXPECT_NE(report->editMarks & EDITMARK_TEXT_CHANGED, 0) << "taken like typed text";
  EXPECT_EQ(read(), "new");
  EXPECT_EQ(gfApiGetTextLength(window), 3);
  EXPECT_EQ(read(3), "ne") << "cut to the buffer";
  EXPECT_EQ(gfApiSetRowColumn(window, 4, 1), 0);
  EXPECT_EQ(text(report, 1, 3), "new");
}

TEST_F(EditTextApiTest, DuringItemNotificationsTheTextBeingAcceptedIsRead) {
  open(sixRows());
  place({0, 2});
  std::vector<std::string> readDuring;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code == GFN_ITEMCHANGED || code == GFN_ITEMERROR) {
      readDuring.push_back(read() + "/" + std::to_string(gfApiGetTextLength(window)));
    }
    return code == GFN_ITEMCHANGED ? 1 : 0;  // refused, so the item error follows
  };
  ASSERT_EQ(gfApiSetText(window, "typed"), 0);
  EXPECT_EQ(gfAcceptText(report, nullptr), 0);
  ASSERT_EQ(readDuring.size(), 2u);
  EXPECT_EQ(readDuring[0], "typed/5");
  EXPECT_EQ(readDuring[1], "typed/5");
  EXPECT_EQ(report->pendingValidationText, nullptr) << "nothing is being accepted any more";
  EXPECT_EQ(text(report, 0, 3), "p") << "the host refused the text";
}

TEST_F(EditTextApiTest, ControlsWithoutACurrentCellOrBuffer) {
  open(sixRows());
  place({0, 0});
  char buffer[8] = "";
  EXPECT_EQ(gfApiGetText(window, nullptr, 8), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetText(window, buffer, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetText(parent, buffer, 8), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetText(window, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetText(parent, "x"), GF_API_BAD_ARGUMENT);
  report->table->currentColumn = -1;
  EXPECT_EQ(gfApiGetText(window, buffer, 8), GF_API_NO_CELL);
  EXPECT_EQ(gfApiGetTextLength(window), GF_API_NO_CELL);
  EXPECT_EQ(gfApiSetText(window, "x"), GF_API_NO_CELL);

  open("gridform(processing=0 units=1)\ndetail(height=20)\ntable(column=(type=char(5) name=a dbname=\"t.a\"))\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n");
  EXPECT_EQ(gfApiGetTextLength(window), GF_API_NO_CELL) << "no rows";
}

}  // namespace
