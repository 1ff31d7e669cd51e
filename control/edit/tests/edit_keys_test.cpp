// The keys and clicks the in-place edit's procedure routes: the locale's
// decimal separator on the keypad, Enter as a line break, F4 and Up/Down in
// a drop-down list, and the double click a quick second click makes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/child_windows/list_box.h"
#include "control/edit/edit_keys.h"
#include "control/edit/edit_slot.h"
#include "control/edit/tests/edit_fixture.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "model/records/report_object.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/modify/modify.h"

namespace {

// Sends key and mouse messages to a live edit window and checks what its procedure did with them:
// changed the text, moved the drop-down list, or handed the message to the control. Some tests
// call the key helpers directly with the record instead. To see what reaches the control,
// recordTheControl puts a recording procedure in front of the control's own. Key state is set for
// the whole thread, so the fixture's destructor clears it and no held key or Num Lock leaks into
// the next test.
class EditKeysTest : public EditTest {
 protected:
  ~EditKeysTest() override {
    BYTE keys[256] = {};
    SetKeyboardState(keys);
  }

  // Longer text would be cut at 127 characters, which is ample for the short strings used here.
  std::string text(HWND edit) const {
    char buffer[128] = "";
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }

  // In the key state array 0x80 marks a key as held and 0x01 marks a toggle as on, so this is the
  // decimal key pressed with Num Lock lit.
  static void keypadDecimalDown() {
    BYTE keys[256] = {};
    keys[VK_DECIMAL] = 0x80;
    keys[VK_NUMLOCK] = 0x01;
    SetKeyboardState(keys);
  }
};

TEST_F(EditKeysTest, TheKeypadDecimalTypesTheLocalesSeparator) {
  struct Case {
    const char* intl;
    const char* typed;
  };
  // With a comma as separator the key press itself types it, giving "12,", and the character
  // message that follows must add nothing. With a point the key press types nothing and the
  // character message adds it, giving "12.".
  for (const Case& c : {Case{"sDecimal=,\r\n", "12,"}, Case{"sDecimal=.\r\n", "12"}}) {
    SCOPED_TRACE(c.intl);
    if (window != 0) DestroyWindow(window);
    writeIntl(c.intl);
    ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
    const HWND edit = slotOf("name")->edit;
    SetFocus(edit);
    SetWindowText(edit, "12");
    // Start and end are packed into one value; 2 and 2 put the caret behind "12" with nothing
    // selected.
    SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(2, 2)));
    keypadDecimalDown();
    SendMessage(edit, WM_KEYDOWN, VK_DECIMAL, 0);
    // The "." the key makes is dropped where the separator was typed.
    SendMessage(edit, WM_CHAR, '.', 0);
    const std::string expected = std::string(c.typed) + (c.typed == std::string("12") ? "." : "");
    EXPECT_EQ(text(edit), expected);
    if (c.typed == std::string("12,")) {
      // The caret must have moved on behind the typed comma, to position 3 of "12,".
      EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(3, 3));
    }
  }
}

TEST_F(EditKeysTest, EnterStartsALineOnlyInAStringCellTwoLinesHigh) {
  struct Case {
    const char* what;
    std::string attributes;
    int height;
    const char* type;
    LRESULT hostReply;
    int16_t newline;
  };
  // Each refusing case differs from an accepted one in a single respect: row height, column type,
  // edit style or the host's reply. The autosizing case shows that a low row is enough when the
  // height can grow.
  const Case cases[] = {
      {"a single-line string cell", "edit.autoselect=no", 20, "char(20)", 0, 0},
      {"a string cell three lines high", "edit.autoselect=no", 60, "char(20)", 0, 1},
      {"an autosizing string cell", "edit.autoselect=no height.autosize=yes", 20, "char(20)", 0, 1},
      {"a number cell", "edit.autoselect=no", 60, "long", 0, 0},
      {"a mask cell", "editmask.mask=\"XXXX\"", 60, "char(20)", 0, 0},
      {"a host that refuses", "edit.autoselect=no", 60, "char(20)", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport(c.attributes, c.height, "", c.type)), 0);
    // The reply is installed after the control is open, so it only affects the question asked
    // next. A nonzero reply to GFN_ENTER refuses the line break.
    onNotification = [&](HWND, uint16_t code) -> LRESULT { return code == GFN_ENTER ? c.hostReply : 0; };
    EXPECT_EQ(gfEditEnterIsNewline(record), c.newline);
  }
}

TEST_F(EditKeysTest, F4OpensAndClosesAListThatIsNotShownAllTheTime) {
  for (const bool showList : {false, true}) {
    SCOPED_TRACE(showList ? "showlist" : "plain list");
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport(showList ? "ddlb.showlist=yes" : "ddlb.limit=0", 20, "A~ta/B~tb")), 0);
    const EditSlot* slot = slotOf("name");
    // Both kinds of list start hidden, so visibility afterwards is the work of F4 alone. The plain
    // list must show on the first press and hide on the second; the showlist one must stay hidden
    // through both.
    ShowWindow(slot->dropDown, SW_HIDE);
    SendMessage(slot->edit, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(IsWindowVisible(slot->dropDown) != FALSE, !showList);
    SendMessage(slot->edit, WM_KEYDOWN, VK_F4, 0);
    EXPECT_FALSE(IsWindowVisible(slot->dropDown));
  }
}

// A new value list reaches the list that is already made: F4 opens the
// new entries.
TEST_F(EditKeysTest, ANewValueListIsTheListF4Opens) {
  ASSERT_NE(open(editReport("ddlb.limit=0", 20, "A~ta/B~tb")), 0);
  const EditSlot* slot = slotOf("name");
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(SendMessage(slot->dropDown, GFLB_GETCOUNT, 0, 0), 2);
  // A slash separates the entries and ~t separates the shown text from its data value, so this
  // list has three entries in place of two.
  ASSERT_EQ(gfModify(window, "name.values='Red~tr/Green~tg/Blue~tb'"), nullptr);
  SendMessage(slot->edit, WM_KEYDOWN, VK_F4, 0);
  EXPECT_TRUE(IsWindowVisible(slot->dropDown));
  ASSERT_EQ(SendMessage(slot->dropDown, GFLB_GETCOUNT, 0, 0), 3);
  // A start index of -1 searches from the first entry. "Green" is the second entry, index 1, and
  // "A" from the old list must no longer be found.
  EXPECT_EQ(SendMessage(slot->dropDown, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("Green")),
            1);
  EXPECT_EQ(SendMessage(slot->dropDown, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A")),
            -1);
}

TEST_F(EditKeysTest, UpAndDownStepThroughTheListButNotPastItsEnds) {
  ASSERT_NE(open(editReport("ddlb.limit=0", 20, "A~ta/B~tb/C~tc")), 0);
  const EditSlot* slot = slotOf("name");
  // The result is narrowed to 16 bits so that "no selection" compares as -1.
  const auto selected = [&] { return static_cast<int16_t>(SendMessage(slot->dropDown, GFLB_GETCURSEL, 0, 0)); };
  // With no entry selected, the step has to start from the edit's text. "B" is index 1, so Down
  // selects 2 and a second Down returns 1 without moving. Up then goes to 1 and to 0, and a third
  // Up returns 1 at the top.
  SendMessage(slot->dropDown, GFLB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetWindowText(slot->edit, "B");
  EXPECT_EQ(gfEditDropDownStep(record, VK_DOWN), 0) << "from the entry the edit shows";
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(gfEditDropDownStep(record, VK_DOWN), 1) << "the last entry stays";
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(gfEditDropDownStep(record, VK_UP), 0);
  EXPECT_EQ(gfEditDropDownStep(record, VK_UP), 0);
  EXPECT_EQ(gfEditDropDownStep(record, VK_UP), 1) << "nor does the first";
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(gfEditDropDownStep(record, VK_F4), 1) << "not a step key";
}

// These are globals because a window procedure is a plain function and cannot carry the test's
// state.
int doubleClicks = 0;
std::vector<std::pair<UINT, WPARAM>> controlHeard;
WNDPROC controlProcedure = nullptr;

// Stands between the control and its window procedure, noting what the edit
// hands it.
LRESULT recordControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages are noted before they are passed on, so the order recorded is the order of arrival,
  // even if the control's handling sends more.
  if (message == WM_LBUTTONDBLCLK) ++doubleClicks;
  if (message == WM_KEYDOWN || message == GFM_MNEMONIC) controlHeard.emplace_back(message, wParam);
  return CallWindowProc(controlProcedure, window, message, wParam, lParam);
}

// Call this once for each window. A second call on the same one would store recordControl as its
// own successor and recurse without end. A newly opened control starts with its own procedure and
// needs a new call.
void recordTheControl(HWND window) {
  controlProcedure = reinterpret_cast<WNDPROC>(GetWindowLong(window, GWL_WNDPROC));
  SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(recordControl));
  controlHeard.clear();
  doubleClicks = 0;
}

TEST_F(EditKeysTest, KeysTheEditDoesNotKeepGoToTheControl) {
  struct Case {
    const char* what;
    WPARAM key;
    bool control;  // Ctrl held
    const char* text;
    bool toControl;
  };
  // Home and Up show that the answer depends on more than the key: Home goes to the control only
  // with Ctrl held, and Up only when the caret is on the first line.
  const Case cases[] = {
      {"Tab", VK_TAB, false, "ab", true},
      {"Page Down", VK_NEXT, false, "ab", true},
      {"Escape", VK_ESCAPE, false, "ab", true},
      {"Home", VK_HOME, false, "ab", false},
      {"Ctrl+Home", VK_HOME, true, "ab", true},
      {"Enter in a single-line cell", VK_RETURN, false, "ab", true},
      {"Up on the first line", VK_UP, false, "ab", true},
      {"Down on the last line", VK_DOWN, false, "ab", true},
      {"Up below the first line", VK_UP, false, "a\r\nb", false},
      {"a letter", 'A', false, "ab", false},
  };
  ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
  const HWND edit = slotOf("name")->edit;
  recordTheControl(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controlHeard.clear();
    SetWindowText(edit, c.text);
    // The caret goes behind the last character. For "a\r\nb" that is position 4, on the second
    // line, so Up still has a line to move to inside the edit.
    const auto end = static_cast<WORD>(std::string(c.text).size());
    SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(end, end)));
    BYTE keys[256] = {};
    if (c.control) keys[VK_CONTROL] = 0x80;
    // The key state is rewritten on every pass, so Ctrl from one case does not stay down in the
    // next.
    SetKeyboardState(keys);
    SendMessage(edit, WM_KEYDOWN, c.key, 0);
    // Only the first message recorded counts: the key must arrive unchanged and ahead of anything
    // else.
    const bool heard = !controlHeard.empty() && controlHeard.front() == std::make_pair(WM_KEYDOWN, c.key);
    EXPECT_EQ(heard, c.toControl);
  }
}

TEST_F(EditKeysTest, AnAltCharacterAsksTheControlForItsMnemonicFirst) {
  ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
  recordTheControl(window);
  // The character message goes straight to the edit, without an Alt key press before it.
  SendMessage(slotOf("name")->edit, WM_SYSCHAR, 'n', 0);
  ASSERT_FALSE(controlHeard.empty());
  EXPECT_EQ(controlHeard.front(), std::make_pair(GFM_MNEMONIC, WPARAM{'n'}));
  EXPECT_EQ(record->pendingSysChar, 0) << "the event character is cleared";
}

TEST_F(EditKeysTest, AQuickSecondClickAfterTheActivatingClickIsADoubleClick) {
  struct Case {
    const char* what;
    bool activated;
    DWORD after;
    int doubleClicks;
  };
  const Case cases[] = {
      {"within the double-click time", true, 100, 1},
      {"too late", true, GetDoubleClickTime() + 1, 0},
      {"without an activating click", false, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
    // Each pass opens a new window, so the recorder is installed again, which also resets the
    // double click count.
    recordTheControl(window);
    // Stands in for the activating click by storing its time; 0 means that there was none.
    record->lastButtonDownTime = c.activated ? GetTickCount() : 0;
    // Moves the clock on instead of waiting. One millisecond past the double-click time is the
    // shortest delay that must no longer count.
    clockAdvance(c.after);
    // The click is posted and then pumped, so it reaches the edit through the message queue as
    // mouse input does.
    PostMessage(slotOf("name")->edit, WM_LBUTTONDOWN, 0, static_cast<LPARAM>(MAKELONG(3, 3)));
    pump();
    EXPECT_EQ(doubleClicks, c.doubleClicks);
    EXPECT_NE(record->lastButtonDownTime, 0u) << "the click handed to the control activates anew";
  }
}

}  // namespace
