// Dialogs: a modal dialog answered by the responder as a person would
// (typing, checking, pressing OK), the Cancel that comes without an answer,
// the keyboard interface of the dialog manager and its text and number
// helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"

namespace {

// Runs dialogs built from in-memory templates and checks what their procedures, controls and owner
// window see. The modal tests install a responder that fills in the dialog while
// DialogBoxIndirectParam is still running, or leave it out to get the Cancel path; the others
// create modeless dialogs and drive them with simulated keys or direct messages. optionsProc logs
// into a DialogRecord that each test owns and passes as the creation parameter, reached through
// one global pointer. The last tests check how the template's font scales dialog units to pixels.
constexpr int nameEdit = 101;
constexpr int totalsBox = 102;
constexpr int disabledButton = 103;

DialogTemplate optionsDialog() {
  DialogTemplate dialog;
  // WS_VISIBLE is left out here; the keyboard test, which creates its dialog modeless, adds it
  // itself.
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  dialog.x = 10;
  dialog.y = 10;
  dialog.cx = 160;
  dialog.cy = 80;
  dialog.caption = "Options";
  // The order of the items is the tab order that TheKeyboardInterface walks through, so moving or
  // adding a tab stop changes its expected steps.
  dialog.items = {
      {"static", "&Name:", -1, 4, 6, 30, 9, WS_VISIBLE},
      {"edit", "", nameEdit, 36, 4, 80, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
      {"button", "&Totals", totalsBox, 4, 20, 60, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {"button", "Never", disabledButton, 4, 34, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_DISABLED},
      {"button", "OK", IDOK, 120, 4, 36, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {"button", "Cancel", IDCANCEL, 120, 22, 36, 14, WS_VISIBLE | WS_TABSTOP},
  };
  return dialog;
}

// What one run of optionsProc saw. The name and the check state are filled in only on IDOK;
// clearing endOnCancel makes the procedure take IDCANCEL without ending the dialog.
struct DialogRecord {
  std::vector<std::pair<UINT, WPARAM>> messages;
  std::string name;
  UINT totals = 0;
  bool endOnCancel = true;
};

// Points at a local of the running test, set anew by each WM_INITDIALOG and cleared in TearDown,
// so only one dialog at a time can be logged.
DialogRecord* record = nullptr;

BOOL optionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The creation parameter must be the address of a DialogRecord, as it is used at once without
    // a null check.
    record = reinterpret_cast<DialogRecord*>(lParam);
    record->messages.emplace_back(message, 0);
    SetDlgItemText(dialog, nameEdit, "start");
    return TRUE;
  }
  // Setting up controls can send notifications before WM_INITDIALOG has supplied a record; those
  // are left unhandled.
  if (message != WM_COMMAND || !record) return FALSE;
  if (wParam == nameEdit) return TRUE;  // the edit's notifications are not under test here
  // The whole wParam is kept and compared with plain control ids, so the expected lists hold ids
  // alone.
  record->messages.emplace_back(message, wParam);
  if (wParam == IDOK) {
    char text[64] = {};
    // The controls are read before EndDialog, while the dialog is still open.
    GetDlgItemText(dialog, nameEdit, text, sizeof text);
    record->name = text;
    record->totals = IsDlgButtonChecked(dialog, totalsBox);
    EndDialog(dialog, IDOK);
  }
  if (wParam == IDCANCEL && record->endOnCancel) EndDialog(dialog, IDCANCEL);
  return TRUE;
}

// Plays the person at the dialog. dialog() is called from inside the modal call, so it can observe
// the state that exists only while the dialog is up and must press a button that ends it.
struct FillingResponder : Responder {
  // The window whose enabled state is sampled; the test sets it, and it need not be the window
  // passed as the dialog's owner.
  HWND owner = 0;
  bool ownerWasDisabled = false;
  std::string caption;
  void dialog(HWND dialog) override {
    char text[64] = {};
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    // Sampled here because the owner is enabled again by the time the modal call returns.
    ownerWasDisabled = !IsWindowEnabled(owner);
    userTypeInto(GetDlgItem(dialog, nameEdit), "Quarterly");
    userClick(GetDlgItem(dialog, totalsBox));
    userPressButton(dialog, IDOK);
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindow(plainWindowClass(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    // Handles what creating the window left in the queue, so that a test starts with no messages
    // of its owner pending.
    pumpPendingMessages();
  }
  void TearDown() override {
    DestroyWindow(owner_);
    record = nullptr;
  }
  HWND owner_ = 0;
};

TEST_F(DialogTest, AModalDialogAnsweredByTheResponder) {
  FillingResponder responder;
  responder.owner = owner_;
  // Declared after the responder, so it is destroyed before the responder it refers to.
  ScopedResponder scope(responder);
  DialogTemplate dialog = optionsDialog();
  DialogRecord seen;
  int result = DialogBoxIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(responder.caption, "Options");
  EXPECT_TRUE(responder.ownerWasDisabled) << "a modal dialog disables its owner";
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_) << "the owner is active again";
  // The procedure had put "start" into the edit; the typed text has replaced it, not been added to
  // it.
  EXPECT_EQ(seen.name, "Quarterly");
  // One click is enough because a BS_AUTOCHECKBOX toggles its own state; the procedure only reads
  // it.
  EXPECT_EQ(seen.totals, 1u);
  EXPECT_EQ(seen.messages, (std::vector<std::pair<UINT, WPARAM>>{
                               {WM_INITDIALOG, 0}, {WM_COMMAND, totalsBox}, {WM_COMMAND, IDOK}}));
}

// The dialog is owned by a child window, but the responder watches owner_, the top-level window
// above it, because that is the one a modal dialog has to disable.
TEST_F(DialogTest, AChildOwnerDisablesItsTopLevelWindow) {
  HWND control = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, owner_, 1, 0, nullptr);
  SetFocus(control);
  FillingResponder responder;
  responder.owner = owner_;
  ScopedResponder scope(responder);
  DialogTemplate dialog = optionsDialog();
  DialogRecord seen;
  EXPECT_EQ(DialogBoxIndirectParam(0, &dialog, control, optionsProc, reinterpret_cast<LPARAM>(&seen)), IDOK);
  EXPECT_TRUE(responder.ownerWasDisabled) << "the browser window holding the control is disabled";
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_TRUE(IsWindowEnabled(control));
  EXPECT_EQ(GetActiveWindow(), owner_);
}

// No responder is installed by the test, so no button gets pressed. The dialog then receives
// IDCANCEL as a command, and the result is IDCANCEL whether the procedure ends the dialog or, like
// the stubborn one, ignores the request.
TEST_F(DialogTest, WithoutAnAnswerTheDialogIsCancelled) {
  DialogTemplate dialog = optionsDialog();
  DialogRecord seen;
  EXPECT_EQ(DialogBoxIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&seen)), IDCANCEL);
  EXPECT_EQ(seen.messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_INITDIALOG, 0}, {WM_COMMAND, IDCANCEL}}));
  DialogRecord stubborn;
  stubborn.endOnCancel = false;
  EXPECT_EQ(DialogBoxIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&stubborn)), IDCANCEL)
      << "a dialog that will not close is ended rather than waited on for ever";
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, TemplatesByNameAndUnknownOnes) {
  registerDialogResource(0x51, MAKEINTRESOURCE(11), optionsDialog());
  DialogRecord seen;
  // IDCANCEL rather than -1 shows that the template was found and the dialog really ran.
  EXPECT_EQ(DialogBoxParam(0x51, MAKEINTRESOURCE(11), owner_, optionsProc, reinterpret_cast<LPARAM>(&seen)), IDCANCEL);
  // A null parameter is possible only because the lookup fails first: optionsProc would
  // dereference it on WM_INITDIALOG.
  EXPECT_EQ(DialogBoxParam(0x51, MAKEINTRESOURCE(12), owner_, optionsProc, 0), -1);
  EXPECT_EQ(DialogBoxParam(0x52, MAKEINTRESOURCE(11), owner_, optionsProc, 0), -1) << "templates belong to a module";
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, TheKeyboardInterface) {
  DialogTemplate dialog = optionsDialog();
  dialog.style |= WS_VISIBLE;
  DialogRecord seen;
  HWND hwnd = CreateDialogIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&seen));
  ASSERT_NE(hwnd, 0);
  pumpPendingMessages();
  HWND edit = GetDlgItem(hwnd, nameEdit);
  EXPECT_EQ(GetFocus(), edit) << "WM_INITDIALOG answering TRUE focuses the first tab stop";
  // "start" has five characters, so a full selection runs from 0 to 5, with the start in the low
  // word and the end in the high word.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5))) << "with its text selected";
  struct Step {
    int key;
    bool shift;
    int focusedId;
  };
  // Forward from the edit, Tab passes over "Never" and wraps from Cancel to the edit; the shifted
  // steps go back the same way, wrapping first. The walk ends on the check box, which matters for
  // the Enter that follows: the focus is then not on a push button, so the default button answers.
  const Step steps[] = {
      {VK_TAB, false, totalsBox},
      {VK_TAB, false, IDOK},
      {VK_TAB, false, IDCANCEL},
      {VK_TAB, false, nameEdit},
      {VK_TAB, true, IDCANCEL},
      {VK_TAB, true, IDOK},
      {VK_TAB, true, totalsBox},
  };
  for (const Step& step : steps) {
    userPressKey(step.key, step.shift);
    pumpPendingMessages();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focusedId) << "disabled controls and statics are skipped";
  }
  userPressKey(VK_RETURN);
  pumpPendingMessages();
  ASSERT_FALSE(seen.messages.empty());
  EXPECT_EQ(seen.messages.back(), (std::pair<UINT, WPARAM>{WM_COMMAND, IDOK})) << "Enter presses the default button";
  // Empties the log so that its last entry can only come from the second dialog.
  seen.messages.clear();
  HWND again = CreateDialogIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&seen));
  pumpPendingMessages();
  userPressKey(VK_ESCAPE);
  pumpPendingMessages();
  EXPECT_EQ(seen.messages.back(), (std::pair<UINT, WPARAM>{WM_COMMAND, IDCANCEL}));
  DestroyWindow(hwnd);
  DestroyWindow(again);
}

TEST_F(DialogTest, NumbersTextsAndButtons) {
  DialogTemplate dialog = optionsDialog();
  DialogRecord seen;
  HWND hwnd = CreateDialogIndirectParam(0, &dialog, owner_, optionsProc, reinterpret_cast<LPARAM>(&seen));
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  // The accepted range is that of a 16-bit integer: 65535 passes unsigned and 65536 does not,
  // while 32768 is already too large when signed. Leading blanks and a plus sign are accepted, but
  // a trailing letter or an empty text fails with the value 0, and so does a minus sign in an
  // unsigned read.
  const Case cases[] = {
      {"42", FALSE, TRUE, 42},           {"  7", FALSE, TRUE, 7},        {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},           {"12x", FALSE, FALSE, 0},       {"", FALSE, FALSE, 0},
      {"65535", FALSE, TRUE, 65535},     {"65536", FALSE, FALSE, 0},     {"32768", TRUE, FALSE, 0},
      {"+12", TRUE, TRUE, 12},
  };
  for (const Case& c : cases) {
    SetDlgItemText(hwnd, nameEdit, c.text);
    // Starts as neither TRUE nor FALSE, so a call that failed to set it would show up.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(hwnd, nameEdit, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  SetDlgItemInt(hwnd, nameEdit, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemText(hwnd, nameEdit, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  CheckDlgButton(hwnd, totalsBox, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(hwnd, totalsBox), 1u);
  // The range is this one button and the id to check, 0, lies outside it, so the call only clears
  // the mark.
  CheckRadioButton(hwnd, totalsBox, totalsBox, 0);
  EXPECT_EQ(IsDlgButtonChecked(hwnd, totalsBox), 0u);
  EXPECT_EQ(SendDlgItemMessage(hwnd, 999, WM_GETTEXTLENGTH, 0, 0), 0) << "no such control";
  EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(hwnd, DM_GETDEFID, 0, 0))), DC_HASDEFID);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(hwnd, DM_GETDEFID, 0, 0))), IDOK);
  // Making Cancel the default must also take the default style from OK, which the two
  // WM_GETDLGCODE answers show.
  SendMessage(hwnd, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessage(GetDlgItem(hwnd, IDCANCEL), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(GetDlgItem(hwnd, IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  DestroyWindow(hwnd);
}

}  // namespace

namespace {

// What a dialog procedure saw of the font before its controls existed.
HFONT fontSeenByTheDialog = 0;

BOOL fontProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_SETFONT) fontSeenByTheDialog = static_cast<HFONT>(wParam);
  // TRUE for WM_INITDIALOG leaves the initial focus to the dialog manager; other messages get
  // default handling.
  return message == WM_INITDIALOG;
}

// The rectangle of a child in its parent's client coordinates.
RECT childRect(HWND child) {
  // Only the top left corner is converted; the width and height are carried over from the screen
  // rectangle.
  RECT rect{};
  GetWindowRect(child, &rect);
  POINT corner{rect.left, rect.top};
  ScreenToClient(GetParent(child), &corner);
  return {corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
}

}  // namespace

TEST_F(DialogTest, ATemplateFontSetsTheBaseUnitsAndTheControlsFont) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 100;
  dialog.fontName = "MS Sans Serif";
  dialog.pointSize = 8;
  dialog.items = {{"button", "OK", IDOK, 10, 10, 50, 14, WS_VISIBLE | BS_PUSHBUTTON},
                  {"static", "Name", 200, 7, 31, 40, 9, WS_VISIBLE}};
  fontSeenByTheDialog = 0;
  // Counted before the dialog exists, so that its font falls within the difference checked at the
  // end.
  std::size_t objects = gdiLiveObjectCount();
  HWND hwnd = CreateDialogIndirectParam(0, &dialog, owner_, fontProc, 0);
  ASSERT_NE(hwnd, 0);
  // MS Sans Serif 8 measures 6 × 13 base units on Windows: a dialog unit is
  // 1.5 pixels across and 1.625 down, rounded as MulDiv rounds.
  RECT client{};
  GetClientRect(hwnd, &client);
  // 200 × 6 / 4 is 300, and 100 × 13 / 8 is 162.5, rounded up to 163.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 163);
  RECT button = childRect(GetDlgItem(hwnd, IDOK));
  EXPECT_EQ(button.left, 15);
  EXPECT_EQ(button.top, 16);
  EXPECT_EQ(button.right, 90);
  // The height is scaled by itself and then added: 14 × 13 / 8 is 22.75, so 23, below a top of 16
  // gives 39.
  EXPECT_EQ(button.bottom, 39);
  RECT units{7, 31, 47, 40};
  MapDialogRect(hwnd, &units);
  // 7 × 6 / 4 is 10.5, which rounds up to 11, and 47 gives 70.5 and so 71.
  EXPECT_EQ(units.left, 11);
  EXPECT_EQ(units.top, 50);
  EXPECT_EQ(units.right, 71);
  EXPECT_EQ(units.bottom, 65);
  EXPECT_EQ(childRect(GetDlgItem(hwnd, 200)).top, 50);
  // The dialog and every control were given the font.
  auto font = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  EXPECT_EQ(fontSeenByTheDialog, font);
  EXPECT_EQ(static_cast<HFONT>(SendDlgItemMessage(hwnd, IDOK, WM_GETFONT, 0, 0)), font);
  EXPECT_EQ(static_cast<HFONT>(SendDlgItemMessage(hwnd, 200, WM_GETFONT, 0, 0)), font);
  HDC screen = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  char face[LF_FACESIZE] = {};
  GetTextFace(screen, sizeof face, face);
  // The font is taken out of the device context before either is destroyed.
  SelectObject(screen, previous);
  DeleteDC(screen);
  EXPECT_STREQ(face, "MS Sans Serif");
  EXPECT_EQ(metrics.tmHeight, 13);
  // The average width in the metrics is 5, not the 6 used as the horizontal base unit; scaling by
  // 5 would put the button's left edge at 13 instead of 15.
  EXPECT_EQ(metrics.tmAveCharWidth, 5);
  DestroyWindow(hwnd);
  EXPECT_EQ(gdiLiveObjectCount(), objects) << "the dialog's font goes with it";
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16)) << "the system font's units are unchanged";
}

TEST_F(DialogTest, WithoutATemplateFontTheSystemFontsUnitsHold) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP;
  dialog.cx = 100;
  dialog.cy = 50;
  dialog.items = {{"button", "OK", IDOK, 10, 10, 50, 14, WS_VISIBLE | BS_PUSHBUTTON}};
  HWND hwnd = CreateDialogIndirectParam(0, &dialog, owner_, fontProc, 0);
  ASSERT_NE(hwnd, 0);
  RECT client{};
  GetClientRect(hwnd, &client);
  // With base units of 8 × 16 a dialog unit is exactly 2 pixels both ways, so 100 × 50 becomes 200
  // × 100.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(SendMessage(hwnd, WM_GETFONT, 0, 0), 0) << "controls draw with the system font";
  DestroyWindow(hwnd);
}
