// List and combo boxes: a table of LB_ message cases on one list, the
// selection a person makes with clicks and keys and its notifications, and
// the combo box keeping its shown text in step with its list.
#include <gtest/gtest.h>

#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Expected rows state that notifications are sent straight to the parent, not posted to its queue.
constexpr MessageKind Sent = MessageKind::Sent;

// Only the pointer is passed on, so the string has to live until SendMessage returns; the literals
// used here do.
LPARAM text(const char* value) { return reinterpret_cast<LPARAM>(value); }

using ListTest = ParentWindowTest;

TEST_F(ListTest, ListMessagesAnswerAsWindowsDoes) {
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 100, 160, parent_, 3, 0, nullptr);
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
  };
  // The rows depend on each other and run in order. After three sorted additions the list is
  // Apple, banana, pear; LB_INSERTSTRING ignores the sorting and puts zucchini at 0. Searches
  // begin after the given index and wrap: "z" after 3 finds 0. Deleting item 0 moves the selection
  // from 3 to 2. LB_SETCURSEL with -1 answers LB_ERR although it does clear the selection.
  const Case cases[] = {
      {LB_ADDSTRING, 0, text("pear"), 0},
      {LB_ADDSTRING, 0, text("Apple"), 0},
      {LB_ADDSTRING, 0, text("banana"), 1},
      {LB_INSERTSTRING, 0, text("zucchini"), 0},
      {LB_INSERTSTRING, 9, text("nowhere"), LB_ERR},
      {LB_GETCOUNT, 0, 0, 4},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_FINDSTRING, static_cast<WPARAM>(-1), text("BAN"), 2},
      {LB_FINDSTRING, 2, text("p"), 3},
      {LB_FINDSTRING, 3, text("z"), 0},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("apple"), 1},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("app"), LB_ERR},
      {LB_SETCURSEL, 2, 0, 2},
      {LB_GETCURSEL, 0, 0, 2},
      {LB_GETTEXTLEN, 2, 0, 6},
      {LB_GETTEXTLEN, 7, 0, LB_ERR},
      {LB_SELECTSTRING, static_cast<WPARAM>(-1), text("pe"), 3},
      {LB_GETCURSEL, 0, 0, 3},
      {LB_DELETESTRING, 0, 0, 3},
      {LB_GETCURSEL, 0, 0, 2},
      {LB_SETITEMDATA, 1, 0x1234, LB_OKAY},
      {LB_GETITEMDATA, 1, 0, 0x1234},
      {LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_GETITEMHEIGHT, 0, 0, 16},
      {LB_SETTOPINDEX, 1, 0, LB_OKAY},
      {LB_GETTOPINDEX, 0, 0, 1},
      {LB_GETSELCOUNT, 0, 0, LB_ERR},
      {LB_RESETCONTENT, 0, 0, 0},
      {LB_GETCOUNT, 0, 0, 0},
  };
  // Names the failing row, counted from 0, since the checks share one line of code.
  int step = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(list, c.message, c.wParam, c.lParam), c.expected) << "step " << step;
    ++step;
  }
  DestroyWindow(list);
}

TEST_F(ListTest, SortedListsFollowTheDictionaryOrder) {
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 100, 160, parent_, 3, 0, nullptr);
  // The literal is split after the hex escape, because the "c" that follows is itself a hex digit
  // and would be read as part of the escape.
  for (const char* item : {"zebra", "\xC9" "clair", "Eagle", "apple", "_under"})
    SendMessage(list, LB_ADDSTRING, 0, text(item));
  // Case and accents do not decide the order here: "Eagle" comes before the accented word because
  // "a" precedes "c" in the second place.
  const char* expected[] = {"_under", "apple", "Eagle", "\xC9" "clair", "zebra"};
  for (int i = 0; i < 5; ++i) {
    // LB_GETTEXT is given no buffer size, so the buffer has to be large enough for the longest
    // item and its null.
    char item[16] = {};
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, expected[i]) << "an accented letter sorts with its base letter, not after z";
  }
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), text("\xE9" "CL")), 3) << "case-blind, accents kept";
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("EAGLE")), 2);
  DestroyWindow(list);
}

TEST_F(ListTest, MultipleSelection) {
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, 0, 0, 100, 160, parent_, 3, 0, nullptr);
  for (const char* item : {"a", "b", "c", "d"}) SendMessage(list, LB_ADDSTRING, 0, text(item));
  // LB_SETCURSEL works on single-selection lists only. With LBS_MULTIPLESEL items are chosen by
  // LB_SETSEL, which takes the new state in wParam and the index in lParam.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR);
  SendMessage(list, LB_SETSEL, TRUE, 1);
  SendMessage(list, LB_SETSEL, TRUE, 3);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  int selected[4] = {};
  // The 4 is the room in the array; the answer is how many indexes were written, here 1 and 3.
  EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
  EXPECT_EQ(selected[1], 3);
  // Index -1 applies the state to the whole list, so this clears both selections at once.
  SendMessage(list, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
  DestroyWindow(list);
}

TEST_F(ListTest, APersonsSelectionNotifiesTheParent) {
  // Without LBS_NOTIFY the list would not report selection changes or double clicks to its parent.
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 100, 160, parent_, 3, 0, nullptr);
  for (const char* item : {"red", "green", "blue"}) SendMessage(list, LB_ADDSTRING, 0, text(item));
  MessageRecorder recorder;
  recorder.name(parent_, "parent");
  recorder.ignore({WM_PARENTNOTIFY, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_KILLFOCUS, WM_CTLCOLOR});
  SendMessage(list, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(recorder.compare({}), "") << "LB_SETCURSEL does not notify";
  // The list's top at 10, one item of 16, then 4 pixels into the next: y = 30 falls on item 1,
  // "green".
  userClickAt(POINT{20, 10 + 16 + 4});
  pumpPendingMessages();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // Down moves from "green" to "blue" at index 2. The search for "r" then starts after 2 and wraps
  // round to "red" at 0.
  userPressKey(VK_DOWN);
  userType("r");
  pumpPendingMessages();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "typing a letter finds the next item starting with it";
  userDoubleClickAt(POINT{20, 10 + 4});
  pumpPendingMessages();
  // The three selection changes come from the click, the Down key and the typed letter. The double
  // click hits "red", which is already selected, so it adds only LBN_DBLCLK.
  EXPECT_EQ(recorder.compare({
                {"parent", WM_COMMAND, Sent, 3, MAKELPARAM(list, LBN_SETFOCUS)},
                {"parent", WM_COMMAND, Sent, 3, MAKELPARAM(list, LBN_SELCHANGE)},
                {"parent", WM_COMMAND, Sent, 3, MAKELPARAM(list, LBN_SELCHANGE)},
                {"parent", WM_COMMAND, Sent, 3, MAKELPARAM(list, LBN_SELCHANGE)},
                {"parent", WM_COMMAND, Sent, 3, MAKELPARAM(list, LBN_DBLCLK)},
            }),
            "");
  DestroyWindow(list);
}

std::string shownText(HWND combo) {
  char buffer[64] = {};
  GetWindowText(combo, buffer, sizeof buffer);
  return buffer;
}

TEST_F(ListTest, ComboBoxesKeepTheirTextInStepWithTheList) {
  // The same checks run for each combo type, whether its text part can be edited or not; the type
  // in the failure message tells them apart.
  for (DWORD type : {CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST}) {
    // With CBS_SORT the three names end up as Arial 0, Courier 1 and Times 2, whatever order they
    // are added in; the indexes below rely on that.
    HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | type | CBS_SORT, 10, 10, 120, 100, parent_, 5, 0, nullptr);
    ASSERT_NE(combo, 0);
    for (const char* item : {"Times", "Arial", "Courier"}) SendMessage(combo, CB_ADDSTRING, 0, text(item));
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3) << type;
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("courier")), 1) << type;
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2) << type;
    EXPECT_EQ(shownText(combo), "Times") << type;
    char item[16] = {};
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item)), 5);
    EXPECT_STREQ(item, "Arial");
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), text("co")), 1) << type;
    EXPECT_EQ(shownText(combo), "Courier") << type;
    // As with a list box, -1 clears the selection and still answers CB_ERR, so the emptied text is
    // what shows that it worked.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(shownText(combo), "") << type;
    if (type == CBS_DROPDOWNLIST) {
      EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, text("nothing")), CB_ERR) << "only an item can be shown";
    }
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    DestroyWindow(combo);
  }
}

TEST_F(ListTest, ChoosingFromADroppedDownList) {
  // There is no CBS_SORT, so the items stay in the order added and "three" is the third row.
  HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 100, parent_, 5, 0, nullptr);
  for (const char* item : {"one", "two", "three"}) SendMessage(combo, CB_ADDSTRING, 0, text(item));
  MessageRecorder recorder;
  recorder.name(parent_, "parent");
  // Focus, activation and painting traffic is left out, so the comparison covers only the combo's
  // own notifications and their order.
  recorder.ignore({WM_PARENTNOTIFY, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE, WM_CTLCOLOR,
                   WM_NCACTIVATE, WM_ACTIVATEAPP, WM_PAINT, WM_ERASEBKGND});
  userClickAt(POINT{30, 15});
  pumpPendingMessages();
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetActiveWindow(), parent_) << "the dropped list does not take the activation";
  RECT dropped;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // Below the top of the dropped rectangle lie the 24 pixels of the text part, a border of 1, two
  // items of 16 and 4 pixels into the third: top + 61.
  userClickAt(POINT{30, dropped.top + 24 + 1 + 2 * 16 + 4});
  pumpPendingMessages();
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(shownText(combo), "three") << "the third item of the list below the edit part";
  // One click on an item both selects it and closes the list; the change and its confirmation are
  // reported before the close.
  EXPECT_EQ(recorder.compare({
                {"parent", WM_COMMAND, Sent, 5, MAKELPARAM(combo, CBN_SETFOCUS)},
                {"parent", WM_COMMAND, Sent, 5, MAKELPARAM(combo, CBN_DROPDOWN)},
                {"parent", WM_COMMAND, Sent, 5, MAKELPARAM(combo, CBN_SELCHANGE)},
                {"parent", WM_COMMAND, Sent, 5, MAKELPARAM(combo, CBN_SELENDOK)},
                {"parent", WM_COMMAND, Sent, 5, MAKELPARAM(combo, CBN_CLOSEUP)},
            }),
            "");
  DestroyWindow(combo);
}

}  // namespace
