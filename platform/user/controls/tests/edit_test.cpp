// The edit control as a person and a program use it: one table of cases
// (start text and selection, what is typed or sent, the text, selection and
// caret after), the notifications to the parent, the line queries of a
// multi-line edit and the clipboard keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/responder.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

constexpr MessageKind Sent = MessageKind::Sent;

// The average character width of the system font, which edits use by
// default.
int systemCharWidth() {
  // The width is measured, not fixed, so the click tests can aim at a column whatever the font's
  // size. The screen DC is borrowed and has to go back through ReleaseDC.
  HDC screen = GetDC(0);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  ReleaseDC(0, screen);
  return metrics.tmAveCharWidth;
}

// The column of `text` whose left edge lies at `x` on the line at `y`, as
// the system font measures it; -1 when no column starts there.
int columnAt(const std::string& text, int x, int y) {
  HDC screen = GetDC(0);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  std::string line = text;
  // Whole lines are skipped by dividing y by the cell height: with a height of 16, y = 16 skips
  // one line, so "abcd\r\nef" leaves "ef". When the text runs out of line breaks the line becomes
  // empty, and only column 0 can still match.
  for (int skipped = 0; skipped < y / metrics.tmHeight; ++skipped) {
    std::size_t end = line.find("\r\n");
    line = end == std::string::npos ? std::string() : line.substr(end + 2);
  }
  // Without a line break find returns npos, and substr then keeps the whole line.
  line = line.substr(0, line.find("\r\n"));
  int column = -1;
  // Lengths run up to and including the line's size, because a caret may stand after the last
  // character. The match is exact: a caret one pixel off a character boundary yields -1 and fails
  // the comparison.
  for (int length = 0; length <= static_cast<int>(line.size()) && column < 0; ++length)
    if (LOWORD(GetTextExtent(screen, line.c_str(), length)) == x) column = length;
  ReleaseDC(0, screen);
  return column;
}

struct BeepCounter : Responder {
  int beeps = 0;
  void beep(UINT) override { ++beeps; }
};

class EditTest : public ParentWindowTest {
 protected:
  HWND makeEdit(DWORD style, const char* text) {
    // The position, the one-pixel border and the id matter to other tests: click points are
    // computed from left edge 10 plus border 1, and the parent's notifications are expected with
    // id 9.
    HWND edit = CreateWindow("edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 300, 100, parent_, 9, 0, nullptr);
    SetFocus(edit);
    // Settles the messages caused by creation and focus, so that a test starts with an idle edit.
    pumpPendingMessages();
    return edit;
  }

  std::string text(HWND edit) {
    char buffer[256] = {};
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }

  // Runs the steps of a script: "type:abc", "key:LEFT", "shift:LEFT",
  // "ctrl:RIGHT", "ctrlshift:END", "sel:1,3", "limit:3", "replace:text".
  void run(HWND edit, const std::string& script) {
    // The lookups use at(), so a misspelt key name throws and fails the test. An unknown verb, in
    // contrast, matches none of the branches and does nothing.
    static const std::map<std::string, int> keys = {
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP},         {"DOWN", VK_DOWN}, {"HOME", VK_HOME},
        {"END", VK_END},   {"BACK", VK_BACK},   {"DELETE", VK_DELETE}, {"RETURN", VK_RETURN}};
    std::istringstream steps(script);
    std::string step;
    while (std::getline(steps, step, '|')) {
      // The split is at the first colon, so an argument may hold further colons, but not '|',
      // which ends the step.
      std::string verb = step.substr(0, step.find(':'));
      std::string argument = step.substr(step.find(':') + 1);
      if (verb == "type") userType(argument);
      if (verb == "key") userPressKey(keys.at(argument));
      if (verb == "shift") userPressKey(keys.at(argument), true);
      if (verb == "ctrl") userPressKey(keys.at(argument), false, true);
      if (verb == "ctrlshift") userPressKey(keys.at(argument), true, true);
      if (verb == "sel") {
        // stoi stops at the comma, so "3,1" gives 3 here, and the part after the comma gives 1.
        int start = std::stoi(argument);
        int end = std::stoi(argument.substr(argument.find(',') + 1));
        // Both ends travel as 16-bit halves of lParam, start low and end high, so -1 arrives as
        // 0xFFFF. The order is kept: "sel:3,1" puts the anchor at 3 and the caret at 1.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
      }
      if (verb == "limit") SendMessage(edit, EM_LIMITTEXT, std::stoul(argument), 0);
      if (verb == "replace") SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(argument.c_str()));
      // SendMessage does not wait for the queue, so input has to be handled before the next step;
      // otherwise a following "sel" or "replace" could overtake the keys typed before it.
      pumpPendingMessages();
    }
  }
};

TEST_F(EditTest, EditingCasesFollowTheWindowsEdit) {
  struct Case {
    const char* what;
    DWORD style;
    const char* start;
    const char* script;
    const char* text;
    // EM_GETSEL gives the lower offset first whichever end holds the caret; "sel:3,1" and then
    // shift+Left is expected as 0 and 3.
    int selStart;
    int selEnd;
    // A column within the caret's own line, not an offset into the text. After "x\r\ny" the
    // selection stands at offset 4 but the caret at column 1. It also shows which end of a
    // selection moves.
    int caret;
    int beeps;
  };
  // Crossing the anchor, traced: "sel:2,4" has its anchor at 2, and three shift+Left steps take
  // the caret 4, 3, 2, 1, leaving 1 to 2 selected. In the line break case, three backspaces from
  // offset 6 remove "d", "c" and then both characters of "\r\n", leaving "ab".
  const Case cases[] = {
      {"typing into an empty edit", 0, "", "type:abc", "abc", 3, 3, 3, 0},
      {"typing replaces the selection", 0, "hello", "sel:0,5|type:x", "x", 1, 1, 1, 0},
      {"backspace deletes before the caret", 0, "hello", "key:END|key:BACK|key:BACK", "hel", 3, 3, 3, 0},
      {"delete takes the character at the caret", 0, "hello", "key:HOME|key:DELETE", "ello", 0, 0, 0, 0},
      {"shift extends from the caret", 0, "hello", "sel:2,2|shift:RIGHT|shift:RIGHT", "hello", 2, 4, 4, 0},
      {"the anchor stays as the caret crosses it", 0, "hello", "sel:2,4|shift:LEFT|shift:LEFT|shift:LEFT", "hello", 1,
       2, 1, 0},
      {"an arrow collapses the selection at the caret", 0, "hello", "sel:1,3|key:LEFT", "hello", 2, 2, 2, 0},
      {"a reversed selection keeps its caret at the start", 0, "hello", "sel:3,1|shift:LEFT", "hello", 0, 3, 0, 0},
      {"ctrl moves by words and to the end", 0, "one two three", "sel:0,0|ctrl:RIGHT|ctrlshift:END", "one two three",
       4, 13, 13, 0},
      {"minus one as the end selects all", 0, "hello", "sel:0,-1", "hello", 0, 5, 5, 0},
      {"minus one as the start removes the selection", 0, "hello", "sel:1,4|sel:-1,0", "hello", 4, 4, 4, 0},
      {"upper-case style", ES_UPPERCASE, "", "type:abc", "ABC", 3, 3, 3, 0},
      {"the limit stops typing with a beep", 0, "", "limit:3|type:abcd", "abc", 3, 3, 3, 1},
      {"a read-only edit beeps", ES_READONLY, "fixed", "key:END|type:x", "fixed", 5, 5, 5, 1},
      {"a single line keeps the first line of a replacement", 0, "", "replace:a\r\nb", "a", 1, 1, 1, 0},
      {"backspace takes a line break whole", ES_MULTILINE, "ab\r\ncd", "ctrl:END|key:BACK|key:BACK|key:BACK", "ab", 2,
       2, 2, 0},
      {"enter breaks the line of a multi-line edit", ES_MULTILINE | ES_WANTRETURN, "", "type:x|key:RETURN|type:y",
       "x\r\ny", 4, 4, 1, 0},
      {"down keeps the column within the shorter line", ES_MULTILINE, "abcd\r\nef", "sel:3,3|key:DOWN", "abcd\r\nef", 8,
       8, 2, 0},
  };
  for (const Case& c : cases) {
    // A fresh counter for each row keeps beeps from adding up across rows. The scope is declared
    // after the responder, so it is destroyed first and the counter outlives its installation.
    BeepCounter responder;
    ScopedResponder scope(responder);
    HWND edit = makeEdit(c.style, c.start);
    run(edit, c.script);
    DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    EXPECT_EQ(text(edit), c.text) << c.what;
    EXPECT_EQ(LOWORD(selection), c.selStart) << c.what;
    EXPECT_EQ(HIWORD(selection), c.selEnd) << c.what;
    // The column is measured on the expected text, so when the text itself is wrong this check may
    // fail as well. It has to run before DestroyWindow, while the edit still owns the caret.
    EXPECT_EQ(columnAt(c.text, caretState().position.x, caretState().position.y), c.caret) << c.what;
    EXPECT_EQ(responder.beeps, c.beeps) << c.what;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, NotificationsAndTheModifiedFlag) {
  // The recorder exists before the edit does, so the notification caused by the first focus is
  // caught.
  MessageRecorder recorder;
  recorder.name(parent_, "parent");
  recorder.ignore({WM_PARENTNOTIFY, WM_KILLFOCUS, WM_CTLCOLOR});
  HWND edit = makeEdit(0, "abc");
  // WM_COMMAND carries the control id in wParam, and the window and the notification code in the
  // low and high words of lParam. An empty string from compare means that the sequences match. No
  // EN_CHANGE is expected for the text given at creation.
  EXPECT_EQ(recorder.compare({{"parent", WM_COMMAND, Sent, 9, MAKELPARAM(edit, EN_SETFOCUS)}}), "");
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  recorder.clear();
  userType("d");
  pumpPendingMessages();
  EXPECT_EQ(recorder.compare({
                {"parent", WM_COMMAND, Sent, 9, MAKELPARAM(edit, EN_UPDATE)},
                {"parent", WM_COMMAND, Sent, 9, MAKELPARAM(edit, EN_CHANGE)},
            }),
            "");
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  recorder.clear();
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
  EXPECT_EQ(recorder.compare({}), "") << "moving the selection changes nothing";
  // Replacing the text from the program still notifies a single-line edit's parent, yet clears the
  // modified flag that the typed "d" had set.
  SetWindowText(edit, "new");
  EXPECT_EQ(recorder.compare({
                {"parent", WM_COMMAND, Sent, 9, MAKELPARAM(edit, EN_UPDATE)},
                {"parent", WM_COMMAND, Sent, 9, MAKELPARAM(edit, EN_CHANGE)},
            }),
            "");
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0)) << "new text is unmodified";
  DestroyWindow(edit);
  HWND multi = makeEdit(ES_MULTILINE, "");
  // Making the second edit moves the focus and notifies again; clearing here leaves only what
  // SetWindowText causes.
  recorder.clear();
  SetWindowText(multi, "a\r\nb");
  EXPECT_EQ(recorder.compare({}), "") << "a multi-line edit does not notify WM_SETTEXT";
  DestroyWindow(multi);
}

TEST_F(EditTest, LineQueriesOfAMultiLineEdit) {
  // The line starts follow from counting "\r\n" as two characters: "first" begins at 0, "second
  // line" at 7, the empty line at 20 and "last" at 22.
  HWND edit = makeEdit(ES_MULTILINE, "first\r\nsecond line\r\n\r\nlast");
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT expected;
  };
  const Case cases[] = {
      {EM_GETLINECOUNT, 0, 4}, {EM_LINEINDEX, 0, 0},    {EM_LINEINDEX, 1, 7},    {EM_LINEINDEX, 3, 22},
      {EM_LINEINDEX, 4, -1},   {EM_LINELENGTH, 8, 11},  {EM_LINELENGTH, 20, 0},  {EM_LINEFROMCHAR, 6, 0},
      {EM_LINEFROMCHAR, 7, 1}, {EM_LINEFROMCHAR, 25, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(edit, c.message, c.wParam, 0), c.expected) << messageName(c.message) << " " << c.wParam;
  char line[16] = {};
  WORD size = sizeof line;
  // EM_GETLINE reads the buffer's capacity from its first word, so the size has to be stored there
  // before the call; the text then overwrites it.
  std::memcpy(line, &size, sizeof size);
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 11);
  // The string is built with an explicit length because EM_GETLINE does not promise a terminating
  // null.
  EXPECT_EQ(std::string(line, 11), "second line");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(9, 9));
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1) << "-1 means the caret's line";
  DestroyWindow(edit);
}

std::string clipboardText() {
  OpenClipboard(0);
  HGLOBAL block = GetClipboardData(CF_TEXT);
  // The block belongs to the clipboard, so it is locked and unlocked but not freed. The text is
  // copied into the string before the unlock and close; with no text on the clipboard the result
  // is empty.
  std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
  if (block) GlobalUnlock(block);
  CloseClipboard();
  return text;
}

TEST_F(EditTest, ClipboardKeys) {
  HWND edit = makeEdit(0, "copy this");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
  // Ctrl+Insert copies, Shift+Delete cuts and Shift+Insert pastes. Cutting offsets 4 to 9 leaves
  // "copy" and puts " this" on the clipboard; pasting at 0 then gives " thiscopy".
  userPressKey(VK_INSERT, false, true);
  pumpPendingMessages();
  EXPECT_EQ(clipboardText(), "copy");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 9));
  userPressKey(VK_DELETE, true);
  pumpPendingMessages();
  EXPECT_EQ(text(edit), "copy");
  EXPECT_EQ(clipboardText(), " this");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0));
  userPressKey(VK_INSERT, true);
  pumpPendingMessages();
  EXPECT_EQ(text(edit), " thiscopy");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  // Ctrl plus a letter arrives as a control character, the letter's place in the alphabet: X is 24
  // (0x18) and V is 22 (0x16).
  userType("\x18");
  pumpPendingMessages();
  EXPECT_EQ(text(edit), "copy");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 4));
  userType("\x16");
  pumpPendingMessages();
  EXPECT_EQ(text(edit), "copy this") << "Ctrl+X and Ctrl+V";
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  // WM_CLEAR deletes without touching the clipboard, which is why the WM_PASTE that follows still
  // brings back " this".
  SendMessage(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(text(edit), "");
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(text(edit), " this");
  HWND password = makeEdit(ES_PASSWORD, "secret");
  SendMessage(password, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SendMessage(password, WM_COPY, 0, 0);
  EXPECT_EQ(clipboardText(), " this") << "a password is never copied";
  DestroyWindow(password);
  DestroyWindow(edit);
}

// lettersOnly forwards to this procedure, so it has to be set before the first window of the class
// is created: creation already sends messages.
WNDPROC baseEdit = nullptr;
int filtered = 0;

// A class built on the system edit, as an edit-mask control is: it eats
// digits and passes everything else to the base procedure.
LRESULT lettersOnly(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the character message is stopped. Returning 0 without calling the base procedure means
  // the edit's text stays as it was.
  if (message == WM_CHAR && wParam >= '0' && wParam <= '9') {
    ++filtered;
    return 0;
  }
  return CallWindowProc(baseEdit, hwnd, message, wParam, lParam);
}

TEST_F(EditTest, AClassBuiltOnTheSystemEdit) {
  WNDCLASS edit{};
  // Starting from the system class's own record keeps its styles and extra window bytes, which the
  // base procedure may rely on. Only the procedure, the name and one style flag are changed.
  ASSERT_TRUE(GetClassInfo(0, "edit", &edit));
  baseEdit = edit.lpfnWndProc;
  edit.lpfnWndProc = lettersOnly;
  edit.lpszClassName = "LettersEdit";
  edit.style |= CS_GLOBALCLASS;
  ASSERT_NE(RegisterClass(&edit), 0);
  HWND hwnd = CreateWindow("LettersEdit", "x", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent_, 3, 0, nullptr);
  SetFocus(hwnd);
  // The caret goes after "x", so of "a1b2" the letters are appended to give "xab", and the two
  // digits are counted.
  SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(1, 1));
  userType("a1b2");
  pumpPendingMessages();
  EXPECT_EQ(text(hwnd), "xab");
  EXPECT_EQ(filtered, 2);
  // The window goes first, because a class cannot be unregistered while windows of it exist.
  DestroyWindow(hwnd);
  UnregisterClass("LettersEdit", 0);
}

TEST_F(EditTest, AClickPlacesTheCaretAndTakesTheFocus) {
  HWND edit = makeEdit(0, "abcdefgh");
  // makeEdit has already focused the edit, so the focus is moved away to show that the click
  // brings it back.
  SetFocus(parent_);
  // Left edge, border, three character widths, then two pixels into the fourth character: with a
  // width of 8, x is 37. The small offset stays close to the boundary before "d", so the caret
  // lands at 3.
  POINT point{10 + 1 + 3 * systemCharWidth() + 2, 20};
  userClickAt(point);
  pumpPendingMessages();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0))), 3);
  DestroyWindow(edit);
}

}  // namespace

TEST_F(EditTest, RedrawingOffKeepsChangesFromBeingPainted) {
  HWND edit = makeEdit(0, "abc");
  RECT update;
  SendMessage(edit, WM_SETREDRAW, FALSE, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 2));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XY"));
  SetWindowText(edit, "changed");
  EXPECT_FALSE(GetUpdateRect(edit, &update, FALSE)) << "nothing waits to be painted";
  EXPECT_EQ(text(edit), "changed") << "the text changes all the same";
  SendMessage(edit, WM_SETREDRAW, TRUE, 0);
  // Checked before any pumping, since handling WM_PAINT would empty the update region.
  EXPECT_TRUE(GetUpdateRect(edit, &update, FALSE)) << "turning it on repaints the edit";
  // Paints the pending region away, so the next check can only succeed because of the new
  // selection.
  pumpPendingMessages();
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 3));
  EXPECT_TRUE(GetUpdateRect(edit, &update, FALSE));
  DestroyWindow(edit);
}

TEST_F(EditTest, APressHeldWhileTimePassesThenReleased) {
  HWND edit = makeEdit(0, "abcdefgh");
  POINT from{10 + 1 + 1 * systemCharWidth() + 2, 20};
  POINT to{10 + 1 + 4 * systemCharWidth() + 2, 20};
  // Press and release are separate steps with a pump between them, so the edit has to return from
  // the press and keep the mouse captured until the release arrives.
  userPressMouse(from);
  pumpPendingMessages();
  EXPECT_EQ(GetCapture(), edit) << "the button is still down";
  userReleaseMouse(to);
  pumpPendingMessages();
  EXPECT_EQ(GetCapture(), 0);
  DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(selection), 1);
  EXPECT_EQ(HIWORD(selection), 4) << "the release moved over the text with the button down";
  DestroyWindow(edit);
}
