// The expression dialog driven through the responder: templates and columns
// inserted with their placeholder selected, a column after a skipped one
// named by its own number, OK on an empty text refused, Verify's message;
// and the filter check as a table.
#include "expr/dialogs/expr_dialog.h"

#include <functional>
#include <string>
#include <vector>

#include "expr/dialogs/dialog_strings.h"
#include "expr/tests/expr_fixture.h"
#include "platform/kernel/module_table.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

namespace {

// The dialog's template as the resource module would supply it.
DialogTemplate expressionTemplate() {
  // The tests reach the controls by id, so an id that a test presses, fills or reads needs an item
  // in this template.
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION;
  dialog.cx = 300;
  dialog.cy = 160;
  dialog.caption = "Modify Expression";
  dialog.items = {
      {"edit", "", GF_EXPR_EDIT, 5, 5, 290, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {"button", "&Verify", GF_EXPR_VERIFY, 5, 140, 40, 14, BS_PUSHBUTTON},
      {"listbox", "", GF_EXPR_COLUMNS, 5, 25, 140, 100, LBS_NOTIFY | WS_VSCROLL},
      {"listbox", "", GF_EXPR_FUNCTIONS, 150, 25, 145, 100, LBS_NOTIFY | WS_VSCROLL},
      {"button", "+", GF_EXPR_PLUS, 50, 140, 14, 14, BS_PUSHBUTTON},
      {"button", "OK", IDOK, 200, 140, 40, 14, BS_DEFPUSHBUTTON},
      {"button", "Cancel", IDCANCEL, 250, 140, 40, 14, BS_PUSHBUTTON},
  };
  return dialog;
}

// Runs a script on the waiting dialog and notes the message boxes and beeps.
struct ScriptedDialog : Responder {
  void dialog(HWND window) override {
    // A script runs once and is then dropped, so a second dialog in the same test would find none,
    // and the references it captured to the test's locals are not used again.
    if (script) script(window);
    script = nullptr;
  }
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT) override {
    // Caption and text are joined, so one comparison checks both, as in "Gridform: Expression is
    // OK."
    boxes.push_back(caption + ": " + text);
    return IDOK;
  }
  void beep(UINT) override { ++beeps; }

  std::function<void(HWND)> script;
  std::vector<std::string> boxes;
  int beeps = 0;
};

// Drives the dialog with the messages a user's actions would cause. A test sets `scripted.script`
// first and then calls gfExprDialog; the script runs while that call is still waiting, so what it
// sees is noted in locals and checked after the call returns.
class ExprDialogTest : public ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    // SetUp runs for each test, but the static local makes the registration happen once per
    // process.
    static const bool registered = [] {
      registerDialogResource(shGetLibraryInstance(), GF_EXPR_DIALOG_TEMPLATE, expressionTemplate());
      return true;
    }();
    (void)registered;
  }

  static std::string editText(HWND dialog) {
    // Texts of 256 characters or more would be cut off here; those used below are far shorter.
    char text[256] = {};
    GetDlgItemText(dialog, GF_EXPR_EDIT, text, sizeof text);
    return text;
  }
  static std::string selection(HWND dialog) {
    // The answer packs the start in the low word and the end, which is exclusive, in the high
    // word. In "avg( #x for all )" a selection of 5 to 7 gives "#x"; equal words give the empty
    // text.
    DWORD range = static_cast<DWORD>(SendDlgItemMessage(dialog, GF_EXPR_EDIT, EM_GETSEL, 0, 0));
    return editText(dialog).substr(LOWORD(range), HIWORD(range) - LOWORD(range));
  }
  // Chooses the item `text` of list `id` as a click would.
  static void choose(HWND dialog, int id, const char* text) {
    HWND list = GetDlgItem(dialog, id);
    // A start index of -1 searches the whole list from the top.
    LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    // A failed assertion leaves only this helper; the script that called it goes on.
    ASSERT_GE(index, 0) << text;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand. The id
    // travels in wParam, the list's handle and the notification code together in lParam.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(list, LBN_SELCHANGE));
  }
  // Both ends lie past the text, so the edit control puts the caret at its end with nothing
  // selected.
  static void toEnd(HWND dialog) { SendDlgItemMessage(dialog, GF_EXPR_EDIT, EM_SETSEL, 0, MAKELONG(255, 255)); }
  static void press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }

  // Members are destroyed in reverse order, so `scripted` has to stay declared before the
  // responder that refers to it.
  ScriptedDialog scripted;
  ScopedResponder responder{scripted};
};

TEST_F(ExprDialogTest, TemplatesAndColumnsGoInWithTheirPlaceholderSelected) {
  std::vector<std::string> seen;
  scripted.script = [&](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, GF_EXPR_FUNCTIONS, LB_GETCOUNT, 0, 0), 103);
    choose(dialog, GF_EXPR_FUNCTIONS, "avg( #x for all )");
    seen.push_back(editText(dialog) + "|" + selection(dialog));
    EXPECT_EQ(SendDlgItemMessage(dialog, GF_EXPR_FUNCTIONS, LB_GETCURSEL, 0, 0), LB_ERR) << "selection cleared";
    choose(dialog, GF_EXPR_COLUMNS, "price");  // replaces the selected "#x"
    seen.push_back(editText(dialog) + "|" + selection(dialog));
    toEnd(dialog);
    choose(dialog, GF_EXPR_COLUMNS, "2nd");  // after the skipped blob column: still column 9
    seen.push_back(editText(dialog) + "|" + selection(dialog));
    // Without this the next insertion would replace the "#9" that is still selected.
    toEnd(dialog);
    choose(dialog, GF_EXPR_COLUMNS, "#8");  // the column without a name
    toEnd(dialog);
    // The plus sign has no placeholder, so nothing stays selected and the next template follows it
    // without a call of toEnd.
    press(dialog, GF_EXPR_PLUS);
    choose(dialog, GF_EXPR_FUNCTIONS, "isRowNew()");
    seen.push_back(editText(dialog) + "|" + selection(dialog));
    // The pieced-together text has operands side by side with no operator, so a well-formed one
    // takes its place before OK.
    SetDlgItemText(dialog, GF_EXPR_EDIT, "avg( price for all ) + 1");
    press(dialog, IDOK);
  };
  char* text = nullptr;
  EXPECT_EQ(gfExprDialog(&report, 0, "Edit", &text), 1);
  // An assertion, because the lines below index `seen`.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "avg( #x for all )|#x");
  // The column goes in with a blank on each side, next to the template's own blanks, hence the
  // double ones around "price".
  EXPECT_EQ(seen[1], "avg(  price  for all )|");
  EXPECT_EQ(seen[2], "avg(  price  for all ) #9 |#9");
  EXPECT_EQ(seen[3], "avg(  price  for all ) #9  #8  + isRowNew()|");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "avg( price for all ) + 1");
  EXPECT_TRUE(scripted.boxes.empty());
}

TEST_F(ExprDialogTest, TheColumnListLeavesOutBlobsAndComputedColumns) {
  std::vector<std::string> columns;
  scripted.script = [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, GF_EXPR_COLUMNS);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char name[64] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      columns.push_back(name);
    }
    press(dialog, IDCANCEL);
  };
  // Marked before the dialog opens, this column has to be missing from the list along with the
  // blob.
  report.table->columns[COL_QTY].flags |= TCFLAG_DESTROYED;
  char* text = nullptr;
  EXPECT_EQ(gfExprDialog(&report, 0, nullptr, &text), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(columns, (std::vector<std::string>{"name", "price", "born", "start", "stamp", "#8", "2nd"}));
}

TEST_F(ExprDialogTest, OkOnAnEmptyTextIsRefusedAndVerifyTellsTheOutcome) {
  bool stillOpen = false;
  scripted.script = [&](HWND dialog) {
    // A text of blanks only counts as empty.
    SetDlgItemText(dialog, GF_EXPR_EDIT, "   ");
    press(dialog, IDOK);
    // Noted inside the script, since the dialog is gone by the time gfExprDialog returns.
    stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
    SetDlgItemText(dialog, GF_EXPR_EDIT, "price * 2");
    press(dialog, GF_EXPR_VERIFY);
    // The right operand is missing, so the third box carries the compiler's message, of which only
    // the caption is checked.
    SetDlgItemText(dialog, GF_EXPR_EDIT, "price *");
    press(dialog, GF_EXPR_VERIFY);
    press(dialog, IDCANCEL);
  };
  char original[] = "qty";
  char* text = original;
  EXPECT_EQ(gfExprDialog(&report, 0, nullptr, &text), 0);
  // Both sides are char pointers, so this compares addresses: the caller's pointer itself must be
  // unchanged, not just the characters.
  EXPECT_EQ(text, original) << "a cancelled dialog leaves the text";
  EXPECT_TRUE(stillOpen);
  // The count covers the whole script: one beep across the refused OK and the two Verify presses.
  EXPECT_EQ(scripted.beeps, 1);
  ASSERT_EQ(scripted.boxes.size(), 3u);
  EXPECT_EQ(scripted.boxes[0], "Gridform: NULL expression is not valid.");
  EXPECT_EQ(scripted.boxes[1], "Gridform: Expression is OK.");
  EXPECT_NE(scripted.boxes[2].find("Gridform: "), std::string::npos) << "the compiler's own message";
}

TEST_F(ExprDialogTest, NoDialogForControlsThatShowNoMessagesOrWithoutAControl) {
  report.modeFlags |= MODE_NO_MESSAGE_BOXES;
  bool shown = false;
  scripted.script = [&](HWND dialog) {
    shown = true;
    // Cancels a dialog that opens against expectation, so that the test fails on `shown` and does
    // not hang.
    press(dialog, IDCANCEL);
  };
  char* text = nullptr;
  EXPECT_EQ(gfExprDialog(&report, 0, nullptr, &text), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(GFEXPRDIALOG(0, 0, 0, 0, &text), GF_EXPR_DIALOG_NOT_CONTROL);
}

TEST(ExprPlaceholderTest, WhatTheUserTypesOver) {
  // With a '#', the placeholder runs from it to the next blank, so a comma can be included.
  // Without one it is all that stands between the parentheses, blanks included: "abs( x )" gives 4
  // to 7. Empty parentheses or a lone one give none.
  struct Case {
    const char* inserted;
    const char* placeholder;  // nullptr: none
  } cases[] = {
      {"avg( #x for all )", "#x"},
      {"large( #x, #x, n for all )", "#x,"},  // the first blank after the '#'
      {"lookupdisplay( #x )", "#x"},
      {" #9 ", "#9"},
      {"abs( x )", " x "},
      {"mid( s, start, len )", " s, start, len "},
      {"isRowNew()", nullptr},
      {" + ", nullptr},
      {" ( ", nullptr},
      {" ) ", nullptr},
  };
  for (const Case& c : cases) {
    int start = -1, end = -1;
    bool found = gfExprPlaceholder(c.inserted, &start, &end);
    if (!c.placeholder) {
      EXPECT_FALSE(found) << c.inserted;
      continue;
    }
    // An assertion, because the offsets are used only when a placeholder was found.
    ASSERT_TRUE(found) << c.inserted;
    EXPECT_EQ(std::string(c.inserted).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
              c.placeholder)
        << c.inserted;
  }
}

TEST_F(ExprDialogTest, FilterCheck) {
  // The aggregate case is itself a comparison, so it passes the test for a boolean and is caught
  // by the later one. "price + 1" and "name" compile, but to other kinds.
  struct Case {
    const char* text;
    int valid;
    int message;  // 0: valid; -1: the compiler's own message
  } cases[] = {
      {"price > 0", 1, 0},
      {"name = 'x' and not isRowNew()", 1, 0},
      {"sum( price for all ) > 0", 0, GF_STR_EXPR_HAS_AGGREGATE},
      {"price + 1", 0, GF_STR_EXPR_NOT_BOOLEAN},
      {"name", 0, GF_STR_EXPR_NOT_BOOLEAN},
      {"", 0, GF_STR_EXPR_NOT_VALID},
      {"price >", 0, -1},
      {"nosuchcolumn > 1", 0, -1},
  };
  for (const Case& c : cases) {
    symbols()->text = c.text;
    const uint32_t tag = symbols()->tag;
    EXPECT_EQ(gfInfoVerifyFilter(symbols()), c.valid) << c.text;
    EXPECT_EQ(symbols()->tag, tag) << "the owner tag is put back";
    // The loop does not reset the buffer, so the empty text, which comes after "name", also shows
    // that an earlier message does not survive.
    std::string message = symbols()->message;
    if (c.message > 0) {
      char expected[256] = {};
      LoadString(shGetLibraryInstance(), static_cast<UINT>(c.message), expected, sizeof expected);
      EXPECT_EQ(message, expected) << c.text;
    } else if (c.message < 0) {
      EXPECT_FALSE(message.empty()) << c.text;
    }
  }
}

}  // namespace
