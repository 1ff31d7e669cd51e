// The navigation keys on a live control: each key with its modifiers moves
// the current cell as the key table says and the host hears the edge and
// row notifications it enables; radio-button columns take the arrows for
// their values; Escape reloads the edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/input/tests/input_fixture.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"

namespace {

// Table-driven checks of WM_KEYDOWN on a live control window, followed by three cases that do not
// fit the table. Each table entry opens a new control of six rows by three columns, applies its
// mask and style changes, places the current cell, sets the modifier keys and only then sends the
// key. SendMessage returns after the control has handled the key, so the result, the end cell and
// the notifications can be compared at once. The later tests use the same fixture for a control
// without rows, for radio buttons and for Escape.
struct KeyCase {
  const char* what;
  int key;
  bool shift, control, alt;
  Cell start;
  uint32_t maskOff;      // bits cleared in the 32-bit event mask
  uint16_t maskBOff;     // bits cleared in mask B
  bool rowHighlight;     // window style 0x0004
  LRESULT enterReply;    // the host's reply to GFN_ENTER
  // 1 when Tab leaves the control or the host takes Enter, 0 in the other cases.
  LRESULT result;
  Cell end;
  // In the order heard, limited to the six codes the check asks for; Enter on the last row gives
  // GFN_ENTER before GFN_LASTROWDOWN.
  std::vector<uint16_t> notifications;
};

using Codes = std::vector<uint16_t>;

TEST_F(InputTest, EachKeyMovesAndNotifiesAsTheKeyTableSays) {
  const Codes none;
  // Rows and columns count from 0, so {5, 2} is the last cell and Shift+Tab from {1, 0} ends at
  // {0, 2}. Clearing a mask bit silences the notification but leaves the move and the result
  // alone: Tab at {5, 2} still returns 1. With row highlight, Home goes to {0, 0} instead of the
  // row's first column, and Up on the first row is heard as GFN_ROWMOVED though the cell stays.
  const KeyCase cases[] = {
      {"tab", VK_TAB, false, false, false, {0, 0}, 0, 0, false, 0, 0, {0, 1}, none},
      {"tab at the last cell tabs out", VK_TAB, false, false, false, {5, 2}, 0, 0, false, 0, 1, {5, 2},
       {GFN_TABOUT}},
      {"tab at the last cell without the tab-out bit", VK_TAB, false, false, false, {5, 2}, 0, GFMASKB_TABOUT, false,
       0, 1, {5, 2}, none},
      {"shift+tab wraps to the prior row", VK_TAB, true, false, false, {1, 0}, 0, 0, false, 0, 0, {0, 2}, none},
      {"shift+tab at the first cell tabs back out", VK_TAB, true, false, false, {0, 0}, 0, 0, false, 0, 1, {0, 0},
       {GFN_BACKTABOUT}},
      {"ctrl+tab does nothing", VK_TAB, false, true, false, {0, 0}, 0, 0, false, 0, 0, {0, 0}, none},
      {"enter goes down", VK_RETURN, false, false, false, {0, 1}, 0, 0, false, 0, 0, {1, 1}, {GFN_ENTER}},
      {"ctrl+enter only tells the host", VK_RETURN, false, true, false, {0, 1}, 0, 0, false, 0, 0, {0, 1},
       {GFN_ENTER}},
      {"a host that takes enter", VK_RETURN, false, false, false, {0, 1}, 0, 0, false, 1, 1, {0, 1}, {GFN_ENTER}},
      {"enter without its bit", VK_RETURN, false, false, false, {0, 1}, GFMASK_ENTER, 0, false, 0, 0, {1, 1}, none},
      {"enter on the last row", VK_RETURN, false, false, false, {5, 0}, 0, 0, false, 0, 0, {5, 0},
       {GFN_ENTER, GFN_LASTROWDOWN}},
      {"shift+enter on the first row", VK_RETURN, true, false, false, {0, 0}, 0, 0, false, 0, 0, {0, 0},
       {GFN_ENTER, GFN_FIRSTROWUP}},
      {"up", VK_UP, false, false, false, {2, 1}, 0, 0, false, 0, 0, {1, 1}, none},
      {"up on the first row", VK_UP, false, false, false, {0, 1}, 0, 0, false, 0, 0, {0, 1}, {GFN_FIRSTROWUP}},
      {"up on the first row without its bit, row highlight", VK_UP, false, false, false, {0, 1}, 0,
       GFMASKB_FIRSTROWUP, true, 0, 0, {0, 1}, {GFN_ROWMOVED}},
      {"down with row highlight", VK_DOWN, false, false, false, {2, 1}, 0, 0, true, 0, 0, {3, 1}, {GFN_ROWMOVED}},
      {"down on the last row", VK_DOWN, false, false, false, {5, 1}, 0, 0, false, 0, 0, {5, 1}, {GFN_LASTROWDOWN}},
      {"left is up", VK_LEFT, false, false, false, {2, 1}, 0, 0, false, 0, 0, {1, 1}, none},
      {"right is down", VK_RIGHT, false, false, false, {2, 1}, 0, 0, false, 0, 0, {3, 1}, none},
      {"shift+down does nothing", VK_DOWN, true, false, false, {2, 1}, 0, 0, false, 0, 0, {2, 1}, none},
      {"home", VK_HOME, false, false, false, {3, 2}, 0, 0, false, 0, 0, {3, 0}, none},
      {"end", VK_END, false, false, false, {3, 0}, 0, 0, false, 0, 0, {3, 2}, none},
      {"ctrl+home", VK_HOME, false, true, false, {3, 2}, 0, 0, false, 0, 0, {0, 0}, none},
      {"ctrl+end", VK_END, false, true, false, {1, 1}, 0, 0, false, 0, 0, {5, 2}, none},
      {"home with row highlight", VK_HOME, false, false, false, {3, 2}, 0, 0, true, 0, 0, {0, 0}, {GFN_ROWMOVED}},
      {"home with row highlight on the first row", VK_HOME, false, false, false, {0, 0}, 0, 0, true, 0, 0, {0, 0},
       none},
      {"page down", VK_NEXT, false, false, false, {0, 0}, 0, 0, false, 0, 0, {5, 0}, none},
      {"a letter", 'A', false, false, false, {2, 2}, 0, 0, false, 0, 0, {2, 2}, none},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    open(sixRows());
    report->eventMask &= ~c.maskOff;
    // The complement is computed as an int, so the cast brings it back to the 16 bits of the mask.
    report->eventMaskB &= static_cast<uint16_t>(~c.maskBOff);
    if (c.rowHighlight) report->windowStyle |= GFCS_ROW_HIGHLIGHT;
    place(c.start);
    onNotification = [&](HWND, uint16_t code) -> LRESULT { return code == GFN_ENTER ? c.enterReply : 0; };
    // WM_KEYDOWN carries no Shift or Ctrl state, so the modifiers must be down before it is sent.
    hold(c.shift, c.control, c.alt);
    EXPECT_EQ(SendMessage(window, WM_KEYDOWN, c.key, 0), c.result);
    EXPECT_EQ(current(), c.end);
    // Other notifications are filtered out, such as the GFN_CELLCHANGING that Tab can raise.
    EXPECT_EQ(heardOf({GFN_TABOUT, GFN_BACKTABOUT, GFN_FIRSTROWUP, GFN_LASTROWDOWN, GFN_ENTER, GFN_ROWMOVED}),
              c.notifications);
    hold(false, false, false);
    // The handler refers to the loop's c and the fixture outlives the loop, so the handler is
    // dropped before the window goes.
    onNotification = nullptr;
    DestroyWindow(window);
  }
}

TEST_F(InputTest, TabOnAControlWithoutRowsTabsOut) {
  open("gridform(processing=0 units=1)\ndetail(height=20)\n"
       "table(column=(type=long name=a dbname=\"t.a\"))\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n");
  // Drops whatever opening the control raised, so that a tab-out found below comes from the key.
  heard.clear();
  // Without rows there is no cell to place first, and Tab gives the same 1 as at the last cell.
  EXPECT_EQ(SendMessage(window, WM_KEYDOWN, VK_TAB, 0), 1);
  EXPECT_EQ(heardOf({GFN_TABOUT}), Codes{GFN_TABOUT});
}

// Radio buttons on column b, whose values are x, y and z: stepping hands the
// next or previous value to the edit acceptance.
TEST_F(InputTest, ArrowsStepARadioColumnLeftAndRightAlwaysUpAndDownOnlyWithOneRow) {
  const AcceptanceWatch accepted;
  // The second argument adds to column b, which becomes radio buttons while the control keeps its
  // six rows.
  open(sixRows("", "radiobuttons.columns=3"));
  place({2, 1});
  SendMessage(window, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(current(), (Cell{2, 1})) << "left steps the buttons, not the row";
  EXPECT_EQ(accepted.values, std::vector<std::string>{"y"}) << "row 3 holds z";
  SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(current(), (Cell{3, 1})) << "with six rows down moves the row";
  // Right steps forward from x to y; the y accepted earlier is still in the list, so the same
  // value is expected twice.
  SendMessage(window, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(accepted.values, (std::vector<std::string>{"y", "y"})) << "row 4 holds x";
  DestroyWindow(window);

  accepted.values.clear();
  // A single row leaves Up and Down no other row to go to, and then they step the buttons. The
  // acceptance gets the values x, y and z, not the texts One, Two and Three.
  open("gridform(processing=0 units=1)\ndetail(height=20)\n"
       "table(column=(type=char(10) name=b dbname=\"t.b\" values=\"One~tx/Two~ty/Three~tz\"))\n"
       "column(name=b id=1 x=\"0\" y=\"0\" width=\"150\" height=\"20\" tabsequence=10 radiobuttons.columns=3)\n"
       "data(\"y\")\n");
  place({0, 0});
  SendMessage(window, WM_KEYDOWN, VK_UP, 0);
  // Down gives z, the value after y. Had the step before changed the stored value to x, it would
  // give y.
  SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(accepted.values, (std::vector<std::string>{"x", "z"})) << "one row: up and down step from y";
}

TEST_F(InputTest, EscapeAsksTheControlToReloadItsEdit) {
  open(sixRows());
  place({1, 1});
  std::vector<UINT> toControl;
  // Installed after the cell is placed, so that messages from opening and placing stay out of the
  // list. The filter keeps the key itself and messages from GFM_FIRST up.
  MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
    if (event.hwnd == window && (event.message == WM_KEYDOWN || event.message >= GFM_FIRST)) {
      toControl.push_back(event.message);
    }
  });
  SendMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
  // The spy writes to a local vector, so the previous spy must be back before that vector goes out
  // of scope.
  setMessageSpy(previous);
  EXPECT_EQ(toControl, (std::vector<UINT>{WM_KEYDOWN, GFM_REFRESHEDIT}));
  EXPECT_EQ(current(), (Cell{1, 1}));
}

}  // namespace
