// Typing into edit-mask controls as a person does, key by key: dates whose
// caret jumps over literals, a literal typed ahead, auto-skip at the end,
// Backspace over a phone mask, keys the grid keeps, pasting and clicks.
#include <cstring>

#include "format/edit_mask/control/mask_editing.h"
#include "format/edit_mask/control/tests/mask_control_fixture.h"
#include "format/edit_mask/control/window_forms.h"
#include "format/edit_mask/mask_record.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"

namespace {

TEST_F(MaskControlTest, TypingADateFillsItsFieldsOverTheLiterals) {
  make("MM/DD/YY", EM_TYPE_DATE);
  ASSERT_EQ(text(), "00/00/00");
  type("12");
  EXPECT_EQ(text(), "12/00/00");
  EXPECT_EQ(caret(), 3) << "the caret jumps over the slash";
  type("3196");
  EXPECT_EQ(text(), "12/31/96");
  EXPECT_EQ(caret(), 8);
  EXPECT_EQ(beeps.beeps, 0);
  EXPECT_TRUE(commands(EM_NOTIFY_AUTO_SKIP).empty()) << "no auto-skip unless asked for";
}

TEST_F(MaskControlTest, ALiteralTypedAheadCompletesTheField) {
  struct Case {
    const char* keys;
    const char* shown;
    int caret;
  };
  const Case cases[] = {
      {"1/", "01/00/00", 3},     // the month
      {"121/", "12/01/00", 6},   // the day
      {"125", "12/05/00", -1},   // a 5 cannot start a day: "05" at once
  };
  for (const Case& c : cases) {
    make("MM/DD/YY", EM_TYPE_DATE);
    type(c.keys);
    EXPECT_EQ(text(), c.shown) << c.keys;
    if (c.caret >= 0) {
      EXPECT_EQ(caret(), c.caret) << c.keys;
    }
    EXPECT_EQ(beeps.beeps, 0) << c.keys;
    DestroyWindow(edit_);
  }
}

TEST_F(MaskControlTest, ARefusedCharacterBeepsAndChangesNothing) {
  make("MM/DD/YY", EM_TYPE_DATE);
  type("x");
  EXPECT_EQ(text(), "00/00/00");
  EXPECT_EQ(caret(), 0);
  EXPECT_EQ(beeps.beeps, 1);
}

TEST_F(MaskControlTest, AutoSkipTellsTheParentAtTheEndOfTheMask) {
  make("##", EM_TYPE_STRING, EM_CREATE_AUTO_SKIP);
  type("4");
  EXPECT_TRUE(commands(EM_NOTIFY_AUTO_SKIP).empty());
  type("2");
  EXPECT_EQ(text(), "42");
  const std::vector<ParentCommand> expected = {{kControlId, EM_NOTIFY_AUTO_SKIP}};
  EXPECT_EQ(commands(EM_NOTIFY_AUTO_SKIP), expected);
  // Switched off, the caret stays at the end.
  emSetAutoSkip(edit_, 0);
  putCaret(1);
  type("3");
  EXPECT_EQ(text(), "43");
  EXPECT_EQ(caret(), 2);
  EXPECT_EQ(commands(EM_NOTIFY_AUTO_SKIP).size(), 1u);
}

TEST_F(MaskControlTest, BackspaceInAPhoneMaskBlanksDigitsAndKeepsLiterals) {
  make("(###) ###-####", EM_TYPE_STRING, 0, "5551234567");
  ASSERT_EQ(text(), "(555) 123-4567");
  putCaret(14);
  press(VK_BACK);
  EXPECT_EQ(text(), "(555) 123-456 ");
  EXPECT_EQ(caret(), 13);
  for (int i = 0; i < 3; ++i) press(VK_BACK);
  EXPECT_EQ(text(), "(555) 123-    ");
  EXPECT_EQ(caret(), 10);
  press(VK_BACK);
  EXPECT_EQ(text(), "(555) 123-    ") << "the hyphen stays";
  EXPECT_EQ(caret(), 9);
  press(VK_BACK);
  EXPECT_EQ(text(), "(555) 12 -    ");
  EXPECT_EQ(caret(), 8);
  EXPECT_EQ(beeps.beeps, 0);
}

TEST_F(MaskControlTest, DeleteBlanksTheCharacterUnderTheCaret) {
  make("(###) ###-####", EM_TYPE_STRING, 0, "5551234567");
  putCaret(2);
  press(VK_DELETE);
  EXPECT_EQ(text(), "(5 5) 123-4567");
  EXPECT_EQ(caret(), 2);
}

TEST_F(MaskControlTest, TypingOverASelectionEmptiesItFirst) {
  make("(###) ###-####", EM_TYPE_STRING, 0, "5551234567");
  emSelect(record(), 2, 8);
  type("9");
  EXPECT_EQ(text(), "(59 )   3-4567");
  EXPECT_EQ(caret(), 3);
}

TEST_F(MaskControlTest, TabEnterAndEscapeAreLeftToTheGrid) {
  make("MM/DD/YY", EM_TYPE_DATE);
  // A multi-line base edit would take a tab and a line break.
  SetWindowLong(edit_, GWL_STYLE, GetWindowLong(edit_, GWL_STYLE) | ES_MULTILINE);
  type("12");
  for (int key : {VK_TAB, VK_RETURN, VK_ESCAPE}) press(key);
  EXPECT_EQ(text(), "12/00/00");
  EXPECT_EQ(caret(), 3);
  EXPECT_EQ(beeps.beeps, 0);
}

TEST_F(MaskControlTest, ArrowsStepOverLiterals) {
  make("(###) ###-####", EM_TYPE_STRING, 0, "5551234567");
  putCaret(3);
  press(VK_RIGHT);
  EXPECT_EQ(caret(), 6) << "over \") \"";
  press(VK_LEFT);
  EXPECT_EQ(caret(), 3);
  press(VK_RIGHT, true);
  EXPECT_EQ(selection().end, 4) << "Shift+Right selects as the edit does";
}

// Puts text on the clipboard as CF_TEXT.
void putClipboard(HWND owner, const char* text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
  std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

TEST_F(MaskControlTest, PastingThroughTheMask) {
  make("###", EM_TYPE_NUMBER, 0, "12");
  const std::string before = text();
  putClipboard(edit_, "abc");
  SendMessage(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(beeps.beeps, 1);
  EXPECT_EQ(text(), before);
  press(VK_INSERT, true);
  EXPECT_EQ(beeps.beeps, 2) << "Shift+Insert pastes the same way";
  EXPECT_EQ(text(), before);
  EXPECT_EQ(SendMessage(edit_, EM_GETMODIFY, 0, 0), 0);

  putClipboard(edit_, "345");
  SendMessage(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(text(), "345");
  EXPECT_EQ(beeps.beeps, 2);
  EXPECT_NE(SendMessage(edit_, EM_GETMODIFY, 0, 0), 0);
}

// The screen point just inside the left edge of character `index`.
POINT characterPoint(HWND edit, const std::string& shown, int index) {
  RECT format;
  SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  HDC dc = GetDC(edit);
  POINT point{format.left + LOWORD(GetTextExtent(dc, shown.c_str(), index)) + 1, format.top + 2};
  ReleaseDC(edit, dc);
  ClientToScreen(edit, &point);
  return point;
}

TEST_F(MaskControlTest, AClickOnALiteralMovesToTheNearerField) {
  make("(###) ###-####", EM_TYPE_STRING, 0, "5551234567");
  struct Case {
    int clicked;
    int caret;
  };
  // "(" leads to the first field; ")" is nearer the left field, the blank
  // after it nearer the right one; a digit stays.
  for (const Case& c : {Case{0, 1}, Case{4, 3}, Case{5, 6}, Case{9, 10}, Case{7, 7}}) {
    userClickAt(characterPoint(edit_, text(), c.clicked));
    pumpPendingMessages();
    EXPECT_EQ(caret(), c.caret) << "clicked at " << c.clicked;
  }
}

TEST_F(MaskControlTest, TypingIntoANumberKeepsItFormatted) {
  make("#,##0", EM_TYPE_NUMBER, 0, "0");
  ASSERT_EQ(text(), "0");
  emSelect(record(), 0, 1);
  type("1234");
  EXPECT_EQ(text(), "1,234");
  EXPECT_EQ(caret(), 5);
  type("5");
  EXPECT_EQ(text(), "1,234") << "past the end of the mask a character is ignored";
  putCaret(0);
  type("x");
  EXPECT_EQ(beeps.beeps, 1);
  EXPECT_EQ(text(), "1,234");
  char* shown = static_cast<char*>(emGetValueText(edit_));
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown, "1234");
  shPoolFree(pool, shown);
}

// Deleting a selection of a number in insert mode, before the typed digit
// goes in: with only zeros left before a thousands character at the start,
// that character goes too; outside insert mode the number is reformatted.
TEST_F(MaskControlTest, InsertModeDeletionDropsALeadingThousandsCharacter) {
  struct Case {
    const char* initial;
    int end;
    int insertMode;
    const char* left;
  } cases[] = {
      {"12", 1, 1, "012"},     // "0,012" less its first 0: the "," goes
      {"1234", 1, 1, ",234"},  // "1,234" less its 1: a 2 follows, the "," stays
      {"12", 1, 0, "0,012"},   // reformatted
  };
  for (const Case& c : cases) {
    make("0,000", EM_TYPE_NUMBER, 0, c.initial);
    emSelect(record(), 0, c.end);
    EXPECT_EQ(emDeleteSelection(record(), c.insertMode, '5'), 1);
    EXPECT_EQ(text(), c.left) << c.initial << " insert " << c.insertMode;
    EXPECT_EQ(caret(), 0);
  }
}

TEST_F(MaskControlTest, AControlWithoutAMaskIsAPlainEdit) {
  make(nullptr, EM_TYPE_STRING);
  type("a/b");
  EXPECT_EQ(text(), "a/b");
  press(VK_BACK);
  EXPECT_EQ(text(), "a/");
  EXPECT_EQ(beeps.beeps, 0);
}

}  // namespace
