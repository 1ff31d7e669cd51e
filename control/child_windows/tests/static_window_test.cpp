// The static drop-down child through its messages: type-ahead on the
// message time, the choices it reports, its text, and the click that
// toggles the drop-down.
#include <gtest/gtest.h>

#include <string>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/child_windows/list_box.h"
#include "control/child_windows/static_window.h"
#include "control/child_windows/tests/child_window_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

class StaticWindowTest : public ChildWindowTest {
 protected:
  void SetUp() override {
    list_ = list({"cab", "cat", "cattle", "dog"}, 4);
    // Slot 2 makes the notification id 12, which the type-ahead test expects.
    SetProp(list_, kSlotProperty, 2);
    static_ = CreateWindow(kStaticShortClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 16, ownerWindow, 0, 0, &owner);
    // An lParam of 0 marks the drop-down as a list box, so typed characters take the list search
    // rather than the child report's.
    SendMessage(static_, GFST_SETLIST, list_, 0);
  }

  const StaticState* state() const { return reinterpret_cast<StaticState*>(GetWindowLong(static_, 0)); }
  LRESULT selection() const { return SendMessage(list_, GFLB_GETCURSEL, 0, 0); }
  void typeText(const char* text) {
    for (const char* at = text; *at != '\0'; ++at) type(static_, *at);
  }

  HWND list_ = 0;
  HWND static_ = 0;
};

TEST_F(StaticWindowTest, CharactersTypedWithinASecondSearchTogether) {
  typeText("ca");
  // One millisecond less than the pause still extends the search, so "t" joins "ca".
  clockAdvance(kTypingPause - 1);
  type(static_, 't');
  EXPECT_STREQ(state()->typed, "cat");
  EXPECT_EQ(selection(), 2);  // each search starts after the selection: "cab", "cat", then "cattle"
  // The three notifications are equal although three different items were chosen, because they
  // carry the list window and the code but not the index.
  const Command choice{12, static_cast<LPARAM>(MAKELONG(list_, GFST_LIST_CHOICE))};
  EXPECT_EQ(commands, (std::vector<Command>{choice, choice, choice}));

  // Exactly the full pause is enough to drop "cat", so "d" stands alone and finds "dog" at 3.
  clockAdvance(kTypingPause);
  type(static_, 'd');
  EXPECT_STREQ(state()->typed, "d");
  EXPECT_EQ(selection(), 3);
}

// "c" and "ca" select 0 and 1. "cad" matches nothing, so "d" is tried alone and selects 3. For "x"
// both "dx" and "x" fail, which empties the buffer but keeps the selection.
TEST_F(StaticWindowTest, ACharacterThatMatchesNothingStartsAgainWithItself) {
  typeText("cad");
  EXPECT_STREQ(state()->typed, "d");
  EXPECT_EQ(selection(), 3);
  type(static_, 'x');
  EXPECT_STREQ(state()->typed, "");
  EXPECT_EQ(selection(), 3);
}

TEST_F(StaticWindowTest, TheTwentiethCharacterStartsANewSearch) {
  // All 25 items consist of 25 equal letters, so every longer prefix matches the item after the
  // selection and each key moves on by one.
  const std::string item(25, 'c');
  HWND longList = list(std::vector<const char*>(25, item.c_str()), 4);
  SendMessage(static_, GFST_SETLIST, longList, 0);
  for (int count = 0; count < kTypedLimit; ++count) {
    // The short steps stay far below the typing pause, so only the length limit can end the
    // search.
    clockAdvance(10);
    type(static_, 'c');
  }
  EXPECT_EQ(state()->typedLength, kTypedLimit);
  // Nineteen keys from no selection end at index 18. The twentieth restarts the buffer with "c"
  // and still moves on to 19.
  EXPECT_EQ(SendMessage(longList, GFLB_GETCURSEL, 0, 0), kTypedLimit - 1);
  type(static_, 'c');
  EXPECT_STREQ(state()->typed, "c");
  EXPECT_EQ(SendMessage(longList, GFLB_GETCURSEL, 0, 0), kTypedLimit);
}

TEST_F(StaticWindowTest, TwoClicksOpenAndCloseTheDropDown) {
  owner.hasInputFocus = 1;  // a list only drops down from a focused control
  EXPECT_EQ(SendMessage(static_, WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(list_));
  EXPECT_TRUE(gfDropDownIsOpen(&owner));
  // The same message closes the drop-down, since the direction depends only on whether the list is
  // visible at that moment.
  SendMessage(static_, WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(IsWindowVisible(list_));
  EXPECT_FALSE(gfDropDownIsOpen(&owner));
}

TEST_F(StaticWindowTest, TextIsCopiedAndReadBackWithinTheBuffer) {
  // No text has been stored yet, and the length of a missing text is 0.
  EXPECT_EQ(SendMessage(static_, WM_GETTEXTLENGTH, 0, 0), 0);
  SetWindowText(static_, "Cattle");
  EXPECT_EQ(SendMessage(static_, WM_GETTEXTLENGTH, 0, 0), 6);
  char text[4] = "xyz";
  EXPECT_EQ(SendMessage(static_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_STREQ(text, "Cat");
  // A size of 0 leaves no room even for the terminator, so nothing is written.
  EXPECT_EQ(SendMessage(static_, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_EQ(SendMessage(static_, WM_GETDLGCODE, 0, 0), 4);
}

TEST_F(StaticWindowTest, AStaticDestroyedAfterItsOwnerLeavesTheOwnersPoolAlone) {
  SetWindowText(static_, "text");
  // The list goes while its owner is alive, which leaves the static child as the one window
  // destroyed after the pool.
  DestroyWindow(list_);
  ownerDies();
  EXPECT_TRUE(DestroyWindow(static_));
  EXPECT_FALSE(IsWindow(static_));
}

// The static child erases with its owner's own background: its colour, and
// button face in print preview.
TEST_F(StaticWindowTest, BackgroundsAreTheOwnersBackground) {
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 16);
  HGDIOBJ old = SelectObject(memory, bitmap);
  struct Case {
    uint32_t color;
    uint32_t state;
    COLORREF shown;
  } cases[] = {
      {RGB(200, 10, 20), 0, RGB(200, 10, 20)},
      {RGB(200, 10, 20), STATE_PRINT_PREVIEW, GetSysColor(COLOR_BTNFACE)},
  };
  for (const Case& c : cases) {
    owner.color = c.color;
    owner.stateFlags = c.state;
    // The bitmap is first filled with a colour that neither case expects, so the pixel can match
    // only if the erase really painted.
    HBRUSH fill = CreateSolidBrush(RGB(1, 2, 3));
    RECT all{0, 0, 80, 16};
    FillRect(memory, &all, fill);
    DeleteObject(fill);
    EXPECT_EQ(SendMessage(static_, WM_ERASEBKGND, static_cast<WPARAM>(memory), 0), 1);
    EXPECT_EQ(GetPixel(memory, 5, 5), c.shown) << c.color << " state " << c.state;
  }
  owner.stateFlags = 0;
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(0, screen);
}

}  // namespace
