// The mouse and keyboard tests' control, cell and keyboard helpers.
#include "control/input/tests/input_fixture.h"

#include <algorithm>

#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "format/edit_style/check_clicks.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "runtime/memory/pool_heap.h"

// Supplies what the mouse and keyboard tests share: a report source, a control opened from it, a
// cell made current without input, held modifier keys and a filter over heard notifications. A
// test calls open first, since placing or reading a cell goes through the record it sets. The
// acceptance hook and the keyboard state outlive a single test, so the destructors put them back.
std::vector<std::string> AcceptanceWatch::values;

namespace {

// Takes the text it is handed, as the acceptance does.
int16_t watchAccept(ReportObject* report, char* text) {
  AcceptanceWatch::values.emplace_back(text != nullptr ? text : "");
  // The hook owns the text it is given and must return it to the report's heap; the copy above is
  // taken before that. A null text is recorded as an empty string.
  if (text != nullptr) shPoolFree(report->heap, text);
  return 1;
}

}  // namespace

AcceptanceWatch::AcceptanceWatch() : saved_(gEditStyleAccept) {
  // The list is static, so values left by an earlier watch are dropped before this one starts
  // collecting.
  values.clear();
  gEditStyleAccept = watchAccept;
}

AcceptanceWatch::~AcceptanceWatch() { gEditStyleAccept = saved_; }

// Releases the modifiers, which would otherwise still be down for the next test.
InputTest::~InputTest() { hold(false, false, false); }

// Columns start at x 0, 60 and 120 and are 50 wide, rows are 20 high and the other bands have no
// height; cellPoint relies on these numbers.
std::string InputTest::sixRows(const std::string& gridform, const std::string& columnB, const std::string& more) {
  return "gridform(processing=0 units=1" + gridform +
         ")\n"
         "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
         "table(column=(type=long name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\""
         " values=\"One~tx/Two~ty/Three~tz\")"
         " column=(type=char(10) name=c dbname=\"t.c\"))\n"
         "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
         "column(name=b id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20 " +
         columnB +
         ")\n"
         "column(name=c id=3 x=\"120\" y=\"0\" width=\"50\" height=\"20\" tabsequence=30)\n" +
         more +
         "data(1,\"x\",\"p\", 2,\"y\",\"q\", 3,\"z\",\"r\", 4,\"x\",\"s\", 5,\"y\",\"t\", 6,\"z\",\"u\")\n";
}

void InputTest::open(const std::string& source, DWORD style) {
  window = control(compiled(source), style, 300, 200);
  // A failed assertion leaves only this function, so the calling test would go on with report not
  // set for the new window.
  ASSERT_NE(window, 0u);
  report = recordOf(window);
}

void InputTest::place(Cell cell) {
  report->table->currentRow = cell.row;
  report->table->currentColumn = cell.tab;
  // The cell's column brings its own edit slot, as a cell change would.
  const auto* column = objectAs<ColumnObject>(report->table->displayColumns[cell.tab]);
  if (column != nullptr) gfEditSwitchSlot(report, gfColumnSlotIndex(column));
  // Cleared last, so that anything heard during the slot switch is not counted for the test's own
  // input.
  heard.clear();
}

Cell InputTest::current() const { return {report->table->currentRow, report->table->currentColumn}; }

void InputTest::hold(bool shift, bool control, bool alt) {
  BYTE state[256] = {};
  // The high bit of a key's byte means that the key is down.
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  SetKeyboardState(state);
}

std::vector<uint16_t> InputTest::heardOf(std::initializer_list<uint16_t> codes) const {
  std::vector<uint16_t> found;
  for (const Notification& notification : heard) {
    if (std::find(codes.begin(), codes.end(), notification.code) != codes.end()) found.push_back(notification.code);
  }
  return found;
}

LPARAM InputTest::cellPoint(int32_t row, int16_t tab) {
  // Row 2 of column b gives x = 25 + 60 = 85 and y = 10 + 40 = 50, inside 60 to 110 and 40 to 60.
  return MAKELPARAM(25 + 60 * tab, 10 + 20 * row);
}
