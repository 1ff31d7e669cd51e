// The standard controls as they show: button faces in the Windows 3.1 look
// and the parent's WM_CTLCOLOR brush, check marks, static rectangles and
// text, an edit's text, selection and caret, the lines a multi-line edit
// wraps into, the width a single-line edit stops typing at, a list box's
// selection and its owner-drawn items. Figures come from the fixed-metric
// test font.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/tests/window_pictures.h"
#include "platform/user/windows/window.h"

namespace {

// Paints controls and checks the pictures through Shown, by single pixels where the place is known
// and by counting a colour in a rectangle where text is drawn. SetUp gives each test a parent
// window run by parentProc; a test steers its WM_CTLCOLOR answer through ctlColorAnswer and reads
// the drawing requests from drawnItems, and both are reset before each test. Controls from make
// use a font with cells 8 wide and 16 high, from which most rectangles and wrap points below are
// worked out.
const COLORREF kFace = GetSysColor(COLOR_BTNFACE);
const COLORREF kShadow = GetSysColor(COLOR_BTNSHADOW);

// What the parent answers to WM_CTLCOLOR (0: DefWindowProc's default), and
// the owner-drawn items it was asked to draw.
HBRUSH ctlColorAnswer = 0;
std::vector<DRAWITEMSTRUCT> drawnItems;

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && ctlColorAnswer) return ctlColorAnswer;
  if (message == WM_DRAWITEM) {
    // Stores a copy, so a test can read the item after the message has returned.
    drawnItems.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Stands in as the responder during a test to count the beeps an edit makes when it refuses a
// character.
struct BeepCounter : Responder {
  int beeps = 0;
  void beep(UINT) override { ++beeps; }
};

class ControlPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for every test, but a class name can be registered only once, so the static
    // initializer does it on the first run.
    static const char* name = [] {
      // A class background may be a system colour index plus one, so the parent is filled with the
      // window colour.
      WNDCLASS wndClass{0, parentProc, 0, 0, 0, 0, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr, "ControlParent"};
      RegisterClass(&wndClass);
      return "ControlParent";
    }();
    parent_ = makeTopWindow(name, 0, 400, 300);
    font_ = testFont(16, 8);
    ctlColorAnswer = 0;
    drawnItems.clear();
  }
  void TearDown() override {
    // The window goes first, because controls left in it by a failed assertion may still hold the
    // font.
    DestroyWindow(parent_);
    DeleteObject(font_);
  }
  // A control at (10, 10) in the parent, drawing in the test font.
  HWND make(const char* className, const char* text, DWORD style, int width, int height) {
    HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_, 7, 0, nullptr);
    // FALSE asks for no repaint, which isn't needed before the picture is taken.
    SendMessage(control, WM_SETFONT, font_, FALSE);
    return control;
  }
  HWND parent_ = 0;
  HFONT font_ = 0;
};

// Row 1 lies just inside the top outline: white on a raised button, black on a default one with
// its second outline, and shadow on a pushed one. Row h - 2 = 22 is its counterpart at the bottom.
TEST_F(ControlPaintTest, PushButtonFaces) {
  struct Case {
    const char* what;
    DWORD style;
    bool pushed;
    POINT probe;
    COLORREF expected;
  };
  const int h = 24;
  const Case cases[] = {
      {"the corner shows the parent's brush", BS_PUSHBUTTON, false, {0, 0}, kWhite},
      {"a black outline", BS_PUSHBUTTON, false, {5, 0}, kBlack},
      {"lit from the top left", BS_PUSHBUTTON, false, {5, 1}, kWhite},
      {"shadowed at the bottom right", BS_PUSHBUTTON, false, {5, h - 2}, kShadow},
      {"the face", BS_PUSHBUTTON, false, {3, h / 2}, kFace},
      {"the default button's second outline", BS_DEFPUSHBUTTON, false, {5, 1}, kBlack},
      {"pushed, the shadow is at the top left", BS_PUSHBUTTON, true, {5, 1}, kShadow},
      {"pushed, no shadow at the bottom", BS_PUSHBUTTON, true, {5, h - 2}, kFace},
  };
  for (const Case& c : cases) {
    HWND button = make("button", "OK", c.style, 60, h);
    // Sets the pushed look directly, without mouse input or capture.
    SendMessage(button, BM_SETSTATE, c.pushed, 0);
    Shown shown(button);
    EXPECT_EQ(shown.at(c.probe.x, c.probe.y), c.expected) << c.what;
    EXPECT_GT(shown.count(kBlack, RECT{8, 4, 52, 20}), 10) << c.what << ": the text";
    DestroyWindow(button);
  }
  HBRUSH red = CreateSolidBrush(kRed);
  ctlColorAnswer = red;
  HWND button = make("button", "OK", BS_PUSHBUTTON, 60, h);
  EXPECT_EQ(Shown(button).at(0, 0), kRed) << "the brush the parent answers to WM_CTLCOLOR";
  DestroyWindow(button);
  // Cleared before the brush is deleted, so parentProc can't hand out a dead handle.
  ctlColorAnswer = 0;
  DeleteObject(red);
}

TEST_F(ControlPaintTest, CheckMarksAndStatics) {
  for (DWORD style : {static_cast<DWORD>(BS_CHECKBOX), static_cast<DWORD>(BS_RADIOBUTTON)}) {
    HWND button = make("button", "", style, 80, 20);
    RECT mark{0, 0, 14, 20};
    // The empty box or circle has black pixels of its own, so the mark is measured as an increase
    // over this count.
    int unchecked = Shown(button).count(kBlack, mark);
    SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(Shown(button).count(kBlack, mark), unchecked + 4) << "style " << style;
    DestroyWindow(button);
  }
  struct StaticCase {
    DWORD style;
    COLORREF inside;
  };
  for (const StaticCase& c : {StaticCase{SS_BLACKRECT, kBlack}, StaticCase{SS_WHITERECT, kWhite},
                              StaticCase{SS_GRAYRECT, GetSysColor(COLOR_BACKGROUND)}}) {
    HWND shape = make("static", "", c.style, 30, 20);
    // 30 * 20 = 600, so every pixel must have the colour.
    EXPECT_EQ(Shown(shape).count(c.inside, RECT{0, 0, 30, 20}), 600) << "style " << c.style;
    DestroyWindow(shape);
  }
  HWND label = make("static", "ab", SS_LEFT, 80, 20);
  Shown shown(label);
  EXPECT_GT(shown.count(kBlack, RECT{0, 0, 16, 16}), 10) << "the text in the first two cells";
  EXPECT_EQ(shown.count(kBlack, RECT{16, 0, 80, 20}), 0) << "nothing after it";
  DestroyWindow(label);
}

// Three characters of 8 pixels put the caret at x 24. It is one pixel wide and 16 high, so column
// 25 and row 17 must be free of black.
TEST_F(ControlPaintTest, EditTextSelectionAndCaret) {
  HWND edit = make("edit", "abc", 0, 200, 20);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
  Shown typed(edit);
  EXPECT_GT(typed.count(kBlack, RECT{0, 0, 24, 16}), 10) << "three cells of text";
  EXPECT_EQ(typed.at(24, 8), kBlack) << "the caret after the third character";
  EXPECT_EQ(typed.at(24, 17), kWhite) << "one line high";
  EXPECT_EQ(typed.count(kBlack, RECT{25, 0, 200, 20}), 0);

  // The low word is the start and the high word the end, so this selects only the first character,
  // pixels 0 to 7.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 1));
  Shown selected(edit);
  EXPECT_GT(selected.count(kNavy, RECT{0, 0, 8, 16}), 20) << "the selection in the highlight colour";
  EXPECT_GT(selected.count(kWhite, RECT{0, 0, 8, 16}), 0) << "its text in the highlight text colour";
  EXPECT_EQ(selected.count(kNavy, RECT{8, 0, 200, 20}), 0);
  SetFocus(parent_);
  EXPECT_EQ(Shown(edit).count(kNavy, RECT{0, 0, 200, 20}), 0) << "the selection hides without the focus";
  DestroyWindow(edit);
}

// Line starts are character indexes. "aaaa bbbb " fills ten cells, so the next line starts at 10.
// The long word starts at 7 and is cut after ten characters, at 17. CR and LF count as two
// characters, so "cd" starts at 4, and the blanks after ten letters stay on the first line, which
// puts "b" at 13.
TEST_F(ControlPaintTest, MultiLineEditsWrapWordsAtTheirWidth) {
  struct Case {
    const char* what;
    DWORD style;
    const char* text;
    std::vector<int> lineStarts;
  };
  // Ten cells of 8 pixels make a line of the 80-pixel edit.
  const Case cases[] = {
      {"after the last blank that fits", 0, "aaaa bbbb cccc", {0, 10}},
      {"a word too long for a line is cut", 0, "a long wordthatdoesnotfit", {0, 7, 17}},
      {"CR LF ends a line", 0, "ab\r\ncd", {0, 4}},
      {"blanks stay at the end of the line", 0, "aaaaaaaaaa   b", {0, 13}},
      {"ES_AUTOHSCROLL does not wrap", ES_AUTOHSCROLL, "aaaa bbbb cccc", {0}},
  };
  for (const Case& c : cases) {
    HWND edit = make("edit", c.text, ES_MULTILINE | c.style, 80, 64);
    // An assertion that stops the test, so the loop doesn't ask for the starts of lines that don't
    // exist.
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(c.lineStarts.size())) << c.what;
    for (size_t line = 0; line < c.lineStarts.size(); ++line)
      EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, line, 0), c.lineStarts[line]) << c.what << ", line " << line;
    DestroyWindow(edit);
  }
  HWND edit = make("edit", "aaaa bbbb cccc", ES_MULTILINE, 80, 64);
  Shown shown(edit);
  // Lines are 16 pixels high, so rows 16 to 31 are the second line, and four letters take 32
  // pixels.
  EXPECT_GT(shown.count(kBlack, RECT{0, 16, 32, 32}), 10) << "the third word on the second line";
  EXPECT_EQ(shown.count(kBlack, RECT{0, 32, 80, 64}), 0);
  DestroyWindow(edit);
}

// The edit is 40 pixels wide, room for five characters. Without ES_AUTOHSCROLL the last two of
// "abcdefg" are refused with a beep each; with it all seven stay and 7 - 5 = 2 scroll off the
// left.
TEST_F(ControlPaintTest, ASingleLineEditWithoutAutoScrollStopsAtItsWidth) {
  struct Case {
    DWORD style;
    const char* text;
    int beeps;
    LRESULT firstVisible;
  };
  for (const Case& c : {Case{0, "abcde", 2, 0}, Case{ES_AUTOHSCROLL, "abcdefg", 0, 2}}) {
    // A new counter for each case, put in place before the typing so that it hears every beep.
    BeepCounter person;
    ScopedResponder scope(person);
    HWND edit = make("edit", "", c.style, 40, 20);
    SetFocus(edit);
    userType("abcdefg");
    pumpPendingMessages();
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(person.beeps, c.beeps);
    // For a single-line edit this message gives the index of the first visible character, not a
    // line.
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), c.firstVisible) << "characters scrolled off the left";
    DestroyWindow(edit);
  }
}

// Items are 16 pixels high, so index 1 covers rows 16 to 31. Its row has 100 * 16 = 1600 pixels,
// and the highlight must fill more than 1000 of them, which text alone could not.
TEST_F(ControlPaintTest, ListBoxSelectionAndOwnerDrawnItems) {
  HWND list = make("listbox", "", 0, 100, 64);
  for (const char* item : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  Shown shown(list);
  RECT first{0, 0, 100, 16};
  RECT second{0, 16, 100, 32};
  EXPECT_EQ(shown.count(kNavy, first), 0);
  EXPECT_GT(shown.count(kBlack, first), 10) << "an item's text";
  EXPECT_GT(shown.count(kNavy, second), 1000) << "the selected item is highlighted across the list";
  EXPECT_GT(shown.count(kWhite, second), 10) << "its text in the highlight text colour";
  DestroyWindow(list);

  HWND drawn = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 10, 10, 100, 40, parent_, 8, 0, nullptr);
  // An owner-drawn list without LBS_HASSTRINGS keeps lParam itself as the item's data, so 11 must
  // come back in itemData.
  for (LPARAM data : {11, 22, 33}) SendMessage(drawn, LB_ADDSTRING, 0, data);
  SendMessage(drawn, LB_SETCURSEL, 0, 0);
  // Drops requests made while the list was being filled, so the count below covers a single
  // painting.
  drawnItems.clear();
  captureWindow(parent_);
  ASSERT_EQ(drawnItems.size(), 3u) << "every item in view is drawn, the one cut at the bottom too";
  EXPECT_EQ(drawnItems[0].itemData, 11);
  EXPECT_EQ(drawnItems[0].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(drawnItems[1].itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(drawnItems[1].rcItem.top, drawnItems[0].rcItem.bottom);
  EXPECT_EQ(drawnItems[2].CtlType, ODT_LISTBOX);
  DestroyWindow(drawn);
}

// The picture is of the parent, so the combo's coordinates start at (10, 10). The field ends at 10
// + 24 = 34; after one pixel of edge and a first item of 16 the selected second item begins at 51.
TEST_F(ControlPaintTest, DroppedComboListsAndScrollThumbs) {
  HWND combo = make("combobox", "", CBS_DROPDOWNLIST, 120, 100);
  for (const char* item : {"one", "two"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  RECT combed;
  GetWindowRect(combo, &combed);
  EXPECT_EQ(combed.bottom - combed.top, 24) << "the window is the field; the height it was made with is the list's";
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Shown shown(parent_);
  EXPECT_GT(shown.count(kBlack, RECT{12, 12, 100, 32}), 10) << "the field shows the selection";
  EXPECT_GT(shown.count(kBlack, RECT{113, 14, 128, 30}), 10) << "the button's arrow";
  EXPECT_GT(shown.count(kNavy, RECT{12, 51, 128, 67}), 1000) << "the dropped list lies over the parent, its selection lit";
  DestroyWindow(combo);

  // The bar is 200 long with arrows of 17, so at position 0 the thumb covers columns 17 to 33 and
  // its outline shows at 33. At position 10, the maximum, it has moved by the whole travel of 149
  // and starts at 166.
  HWND bar = make("scrollbar", "", SBS_HORZ, 200, 17);
  SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
  EXPECT_EQ(Shown(bar).at(33, 8), kBlack) << "the thumb's outline beside the left arrow";
  SetScrollPos(bar, SB_CTL, 10, TRUE);
  Shown moved(bar);
  EXPECT_EQ(moved.at(33, 8), GetSysColor(COLOR_SCROLLBAR)) << "the track where the thumb was";
  EXPECT_EQ(moved.at(166, 8), kBlack) << "the thumb beside the right arrow";
  DestroyWindow(bar);
}

}  // namespace
