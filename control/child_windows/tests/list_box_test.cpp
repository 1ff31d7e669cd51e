// The drop-down list through its messages, without painting: searches,
// selection, scrolling, mouse tracking on the clock, the choice sent to the
// owner, and destruction after the owner is gone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/child_windows/list_box.h"
#include "control/child_windows/tests/child_window_fixture.h"
#include "model/records/table_record.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// These tests drive the list by its messages and read the state behind window long 0 directly for
// what no message reports, such as the top index.
class ListBoxTest : public ChildWindowTest {
 protected:
  static ListBoxState* state(HWND window) { return reinterpret_cast<ListBoxState*>(GetWindowLong(window, 0)); }
  static LRESULT send(HWND window, UINT message, WPARAM wParam, const char* text = nullptr) {
    return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(text));
  }
};

// Each hit becomes the selection from which the next search starts: from none to 0, then past
// "banana" to 2, then 3, and from there past "Cherry" round to 0.
TEST_F(ListBoxTest, FindCharCyclesThroughTheItemsWithThatInitial) {
  HWND window = list({"Apple", "banana", "Avocado", "apricot", "Cherry"}, 5);
  std::vector<LRESULT> found;
  for (int press = 0; press < 4; ++press) {
    const LRESULT index = send(window, GFLB_FINDCHAR, 'a');
    found.push_back(index);
    send(window, GFLB_SETCURSEL, static_cast<WPARAM>(index));
  }
  EXPECT_EQ(found, (std::vector<LRESULT>{0, 2, 3, 0}));
  EXPECT_EQ(send(window, GFLB_FINDCHAR, 'z'), -1);
}

TEST_F(ListBoxTest, SearchesAndSelectionAnswerAsTheirMessagesSay) {
  HWND window = list({"Abc", "ab", "b"}, 5);
  EXPECT_EQ(send(window, GFLB_SELECTSTRING, 0, "ab"), 0);  // the first prefix match ...
  EXPECT_EQ(send(window, GFLB_GETCURSEL, 0), -1);          // ... is not equal, so nothing is selected
  // Starting at 1 passes over "Abc". The match "ab" now equals the text, so it is selected as well
  // as returned.
  EXPECT_EQ(send(window, GFLB_SELECTSTRING, 1, "ab"), 1);
  EXPECT_EQ(send(window, GFLB_GETCURSEL, 0), 1);
  // A start of -1 takes in the whole list. "Abc" at 0 is no exact match, so the answer is 1.
  EXPECT_EQ(send(window, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "ab"), 1);
  EXPECT_EQ(send(window, GFLB_FINDSTRINGEXACT, 0, ""), -1);
  char text[16] = "x";
  EXPECT_EQ(send(window, GFLB_GETSELTEXT, 0, text), 2);
  EXPECT_STREQ(text, "ab");
  // Three items have the indexes 0 to 2, so 3 is refused.
  EXPECT_EQ(send(window, GFLB_SETCURSEL, 3), -1);
  send(window, GFLB_SETCURSEL, static_cast<WPARAM>(-1));
  // Without a selection the buffer is still written: the "ab" left from the call before has to
  // give way to an empty string.
  EXPECT_EQ(send(window, GFLB_GETSELTEXT, 0, text), -1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(send(window, GFLB_FINDPREFIX, 0, "B"), 2);
  EXPECT_EQ(send(window, GFLB_RESETCONTENT, 0), 0);
  EXPECT_EQ(send(window, GFLB_GETCOUNT, 0), 0);
}

// Both lists get the same GFLB_SORT message, so the style bit alone makes the difference. The
// items arrive unsorted, since adding them in order would prove nothing.
TEST_F(ListBoxTest, SortedListsSortAndOthersKeepTheirOrder) {
  HWND sorted = list({"pear", "apple", "fig"}, 5, GFLBS_SORTED);
  HWND plain = list({"pear", "apple", "fig"}, 5);
  send(sorted, GFLB_SORT, 0);
  send(plain, GFLB_SORT, 0);
  EXPECT_STREQ(state(sorted)->items[0], "apple");
  EXPECT_STREQ(state(sorted)->items[2], "pear");
  EXPECT_STREQ(state(plain)->items[0], "pear");
}

TEST_F(ListBoxTest, ScrollingToTheBottomShowsTheLastWholePage) {
  std::vector<const char*> items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  HWND window = list(items, 4);
  EXPECT_EQ(state(window)->visibleCount, 4);
  SendMessage(window, WM_VSCROLL, SB_BOTTOM, 0);
  // Ten items with four shown leave 10 - 4 = 6 as the highest top index, and a page down from
  // there must not move past it.
  EXPECT_EQ(state(window)->topIndex, 6);
  SendMessage(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(state(window)->topIndex, 6);
  SendMessage(window, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(state(window)->topIndex, 5);
  send(window, GFLB_MAKEVISIBLE, 1);
  // The top index was 5, so item 1 lies above the shown part and becomes the top item itself.
  EXPECT_EQ(state(window)->topIndex, 1);
  send(window, GFLB_SETCURSEL, 9);  // below the shown items: shown at the bottom
  EXPECT_EQ(state(window)->topIndex, 6);
}

TEST_F(ListBoxTest, HoldingTheButtonBelowTheListScrollsOneItemEachTick) {
  std::vector<const char*> items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  HWND window = list(items, 4);
  // The slot shows up again in the notification: slot 3 gives the id 13 expected below, ten more
  // than the slot.
  SetProp(window, kSlotProperty, 3);
  ShowWindow(window, SW_SHOWNA);
  // Four items are shown, so this point lies five pixels under the last of them, in the place of
  // item 4.
  const int below = 4 * state(window)->itemHeight + 5;
  POINT point{10, below};
  ClientToScreen(window, &point);
  // A timer message carries no mouse position, so the cursor itself is put at the point that the
  // button message reports.
  SetCursorPos(point.x, point.y);
  SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, static_cast<WORD>(below)));
  EXPECT_EQ(GetCapture(), window);
  // The press already selects item 4 and scrolls by one to show it, before any tick has passed.
  EXPECT_EQ(send(window, GFLB_GETCURSEL, 0), 4);
  EXPECT_EQ(state(window)->topIndex, 1);
  for (int tick = 1; tick <= 3; ++tick) {
    // Each round lets exactly one timer period pass. Three ticks take the selection from 4 to 7
    // and the top index from 1 to 4.
    clockAdvance(kListScrollPeriod);
    pump();
    EXPECT_EQ(send(window, GFLB_GETCURSEL, 0), 4 + tick);
    EXPECT_EQ(state(window)->topIndex, 1 + tick);
  }
  SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(10, static_cast<WORD>(below)));
  EXPECT_EQ(GetCapture(), 0);
  // The list was shown explicitly above, so being hidden here is the work of the button release.
  EXPECT_FALSE(IsWindowVisible(window));
  // Scrolling sent the owner nothing: the single notification comes from the release, with the
  // list window in the low word and code 1 in the high word.
  EXPECT_EQ(commands, (std::vector<Command>{{13, static_cast<LPARAM>(MAKELONG(window, 1))}}));
  // Five more periods without any movement show that the timer no longer scrolls once the button
  // is up.
  clockAdvance(5 * kListScrollPeriod);
  pump();
  EXPECT_EQ(send(window, GFLB_GETCURSEL, 0), 7);
}

TEST_F(ListBoxTest, TheWindowNeverActivatesAndBothClassNamesMakeIt) {
  // The list is made under the short class name here, and its state must exist just as it does for
  // the default class.
  HWND window = list({"a"}, 2, 0, kListBoxShortClass);
  ASSERT_NE(state(window), nullptr);
  EXPECT_EQ(SendMessage(window, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  EXPECT_EQ(SendMessage(window, WM_ACTIVATE, 1, 0), MA_NOACTIVATE);
}

TEST_F(ListBoxTest, ChoicesInQuerySortOnTheFirstRowUseId7) {
  // The record is allocated by a computed size because its length depends on the number of
  // columns. It lives in the owner's pool and goes away with it.
  owner.table = static_cast<TableRecord*>(shPoolAlloc(owner.heap, tableRecordSize(1), 0));
  std::memset(static_cast<void*>(owner.table), 0, tableRecordSize(1));
  owner.stateFlags |= STATE_QUERY_MODE;
  owner.modeFlags |= MODE_QUERY_SORT;
  HWND window = list({"a"}, 2);
  EXPECT_EQ(gfDropDownNotifyId(&owner, window), 7u);
  // Query mode stays on while the sort flag is cleared, so the change from 7 to 10 is due to that
  // flag. The list has no slot property, which leaves the plain base of 10.
  owner.modeFlags &= ~MODE_QUERY_SORT;
  EXPECT_EQ(gfDropDownNotifyId(&owner, window), 10u);
}

TEST_F(ListBoxTest, AListDestroyedAfterItsOwnerLeavesTheOwnersPoolAlone) {
  HWND window = list({"one", "two", "three"}, 2);
  // The list still holds pointers to its state and items in the pool that is destroyed here, so
  // its WM_DESTROY handling must recognise that the owner is gone.
  ownerDies();
  EXPECT_TRUE(DestroyWindow(window));  // under the sanitizer a free into the dead pool would fail here
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
