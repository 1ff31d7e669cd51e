// The common dialogs driven by a responder as a person would use them:
// the hook sees what a Windows hook sees, names are checked as the flags
// ask, and the results land in the caller's structure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"

namespace {

// Drives GetOpenFileName, GetSaveFileName and PrintDlg without a real user and compares what comes
// back. A ScopedResponder puts a Person in charge before the call; its act then presses the
// controls of the shown dialog, while message boxes are noted in boxes and answered with
// boxAnswer. The file dialogs also call recordingHook, a plain function with no context of its
// own, which writes to the running fixture's record through hookRecord. Each test then checks the
// return value, the caller's structure and CommDlgExtendedError, which separates a cancelled
// dialog from a failed one.
struct Person : Responder {
  std::function<void(HWND)> act;
  std::vector<std::string> boxes;
  int boxAnswer = IDOK;
  void dialog(HWND dialog) override {
    if (act) act(dialog);
  }
  int messageBox(HWND, const std::string& text, const std::string&, UINT) override {
    boxes.push_back(text);
    return boxAnswer;
  }
};

struct HookRecord {
  std::vector<UINT> commands;
  LPARAM initParam = 0;
};
// Must point at a live record before a hooked dialog runs, since recordingHook uses it unchecked;
// SetUp sets it and TearDown clears it.
HookRecord* hookRecord = nullptr;

UINT recordingHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) hookRecord->initParam = lParam;
  // Other commands, such as notifications from the edit field or the lists, are dropped so that
  // the recorded sequence holds just the closing and Help buttons.
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL || wParam == pshHelp))
    hookRecord->commands.push_back(static_cast<UINT>(wParam));
  // 0 leaves the message to the dialog's own handling.
  return 0;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = temporary_.path();
    hookRecord = &hook_;
  }
  void TearDown() override { hookRecord = nullptr; }

  // The structure borrows file_, title_ and directory_, so it is good only while the fixture
  // lives. file_ is not cleared here: a second request in one test starts with what the earlier
  // dialog left in it.
  OPENFILENAME request(DWORD flags) {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    // Pairs of label and pattern, each ended by a NUL; the literal's own terminator supplies the
    // second NUL that closes the list.
    ofn.lpstrFilter = "Text (*.txt)\0*.txt\0CSV (*.csv)\0*.csv\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    ofn.lpstrFileTitle = title_;
    ofn.nMaxFileTitle = sizeof title_;
    ofn.lpstrInitialDir = directory_.c_str();
    ofn.lpstrDefExt = "txt";
    // The hook flag is added to whatever the test asks for, which is why clearing lpfnHook alone
    // is enough to provoke CDERR_NOHOOK below.
    ofn.Flags = flags | OFN_ENABLEHOOK;
    ofn.lpfnHook = recordingHook;
    ofn.lCustData = 0x5A5A;
    return ofn;
  }

  // Captures the name by value, so a temporary such as the 300-character string below may be gone
  // by the time the dialog runs the function.
  static std::function<void(HWND)> typeAndPress(const std::string& name, int button = IDOK) {
    return [name, button](HWND dialog) {
      userTypeInto(GetDlgItem(dialog, edt1), name);
      userPressButton(dialog, button);
    };
  }

  TemporaryDirectory temporary_;
  std::string directory_;
  char file_[256] = {};
  char title_[64] = {};
  HookRecord hook_;
};

TEST_F(FileDialogTest, SaveAsFillsTheRequestAndTellsTheHook) {
  Person person;
  person.act = [](HWND dialog) {
    // List positions count from 0 and nFilterIndex from 1, so choosing position 1, the CSV filter,
    // must come back as 2.
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, 1, 0);
    userTypeInto(GetDlgItem(dialog, edt1), "rows");
    userPressButton(dialog, pshHelp);
    userPressButton(dialog, IDOK);
  };
  ScopedResponder scope(person);
  OPENFILENAME ofn = request(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP);
  ASSERT_TRUE(GetSaveFileName(&ofn));
  // The ending comes from lpstrDefExt, even though the CSV filter was chosen.
  std::string expected = directory_ + "/rows.txt";
  EXPECT_EQ(std::string(file_), expected);
  EXPECT_STREQ(title_, "rows.txt");
  // Both offsets count from the start of the path. With a directory "/tmp/d" the result
  // "/tmp/d/rows.txt" has 15 characters: the name starts at 6 + 1 = 7 and the extension, after its
  // dot, at 15 - 3 = 12.
  EXPECT_EQ(ofn.nFileOffset, directory_.size() + 1);
  EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_EQ(hook_.initParam, reinterpret_cast<LPARAM>(&ofn)) << "the hook gets the structure with WM_INITDIALOG";
  // Help comes first and the dialog stays open after it, or IDOK could not follow.
  EXPECT_EQ(hook_.commands, (std::vector<UINT>{pshHelp, IDOK}));
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, ChecksTheFlagsAskFor) {
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // any dialog looks for it.
  std::ofstream(directory_ + "/old.txt") << "rows";
  struct Case {
    const char* what;
    bool save;
    DWORD flags;
    const char* typed;
    // Where no box is expected the answer still matters: IDNO in the case without the prompt would
    // turn a stray question into a refusal.
    int boxAnswer;
    BOOL result;
    size_t boxes;
  };
  const Case cases[] = {
      {"replacing is confirmed", true, OFN_OVERWRITEPROMPT, "old", IDYES, TRUE, 1},
      {"refusing to replace keeps the dialog, which is then cancelled", true, OFN_OVERWRITEPROMPT, "old", IDNO, FALSE, 1},
      {"without the prompt nothing is asked", true, 0, "old", IDNO, TRUE, 0},
      {"a missing file is refused", false, OFN_FILEMUSTEXIST, "missing", IDOK, FALSE, 1},
      {"an existing file opens", false, OFN_FILEMUSTEXIST, "old.txt", IDOK, TRUE, 0},
      {"a missing directory is refused", true, OFN_PATHMUSTEXIST, "nowhere/x.txt", IDOK, FALSE, 1},
  };
  for (const Case& c : cases) {
    // A new Person for each case starts the count of boxes at zero.
    Person person;
    person.act = typeAndPress(c.typed);
    person.boxAnswer = c.boxAnswer;
    ScopedResponder scope(person);
    OPENFILENAME ofn = request(c.flags);
    BOOL result = c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(person.boxes.size(), c.boxes) << c.what;
    // A refused name is no dialog error: the box is shown, the dialog ends as cancelled and the
    // extended error stays 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << c.what;
  }
}

TEST_F(FileDialogTest, FailuresAreToldApartFromCancel) {
  // No responder is installed yet, so this dialog ends by itself and the hook sees IDCANCEL.
  OPENFILENAME ofn = request(0);
  EXPECT_FALSE(GetOpenFileName(&ofn)) << "no one answers: Cancel";
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(hook_.commands, (std::vector<UINT>{IDCANCEL}));

  Person person;
  person.act = typeAndPress(std::string(300, 'n'));
  ScopedResponder scope(person);
  ofn = request(0);
  // Far below the length of the typed name, so the path cannot fit.
  ofn.nMaxFile = 40;
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // On this error the first two bytes of the file buffer hold the size needed instead of text;
  // they are copied out because file_ is a char array.
  WORD needed = 0;
  std::memcpy(&needed, file_, sizeof needed);
  EXPECT_GT(needed, 40);

  // Rebuilt before each check so that only one thing is wrong with the request at a time.
  ofn = request(0);
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  ofn = request(0);
  ofn.lpfnHook = nullptr;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
}

// The Print dialog with our printer installed as the default one in a
// settings directory of its own.
class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = settings_.path();
    // A failed assertion here keeps the test body from running without a printer.
    ASSERT_TRUE(installDefaultPrinter(directory_.c_str()));
  }
  // Pages 1 to 9 are allowed and preselected; the DC and both handles start at 0, which the
  // default-printer request depends on.
  static PRINTDLG request(DWORD flags) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 1;
    pd.nToPage = 9;
    pd.nCopies = 1;
    return pd;
  }
  // wDeviceOffset counts from the start of the block. The name is copied into a string before the
  // unlock, after which the pointer may no longer be used.
  static std::string deviceName(HGLOBAL devNames) {
    const auto* bytes = static_cast<const char*>(GlobalLock(devNames));
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    std::string device = bytes + names.wDeviceOffset;
    GlobalUnlock(devNames);
    return device;
  }
  // Handles from a successful PrintDlg belong to the caller, so each successful case must end
  // here; hDC stays 0 unless a flag asked for one.
  static void freeAll(PRINTDLG& pd) {
    if (pd.hDC) DeleteDC(pd.hDC);
    GlobalFree(pd.hDevNames);
    GlobalFree(pd.hDevMode);
  }
  TemporarySettingsDirectory settings_;
  std::string directory_;
};

TEST_F(PrintDialogTest, PageRangeAndCopies) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    BOOL result;
    size_t boxes;
  };
  const Case cases[] = {
      {"pages inside the range", "2", "3", TRUE, 0},
      {"pages outside the range are refused", "2", "12", FALSE, 1},
  };
  for (const Case& c : cases) {
    Person person;
    person.act = [&c](HWND dialog) {
      // Choosing the page-range button is what makes PD_PAGENUMS come back; the check box below
      // does the same for PD_PRINTTOFILE.
      userClick(GetDlgItem(dialog, rad3));
      userTypeInto(GetDlgItem(dialog, edt1), c.from);
      userTypeInto(GetDlgItem(dialog, edt2), c.to);
      userTypeInto(GetDlgItem(dialog, edt3), "2");
      userClick(GetDlgItem(dialog, chx1));
      userPressButton(dialog, IDOK);
    };
    ScopedResponder scope(person);
    PRINTDLG pd = request(0);
    EXPECT_EQ(PrintDlg(&pd), c.result) << c.what;
    EXPECT_EQ(person.boxes.size(), c.boxes) << c.what;
    // A refused range, such as 2 to 12 against a maximum of 9, has no results to compare.
    if (!c.result) continue;
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_PRINTTOFILE), PD_PAGENUMS | PD_PRINTTOFILE);
    EXPECT_EQ(pd.nFromPage, 2u);
    EXPECT_EQ(pd.nToPage, 3u);
    EXPECT_EQ(pd.nCopies, 2u);
    EXPECT_EQ(deviceName(pd.hDevNames), PRINTER_DEVICE_NAME);
    freeAll(pd);
  }
}

TEST_F(PrintDialogTest, PrinterDCsAndTheDefaultPrinter) {
  Person accepting;
  accepting.act = [](HWND dialog) { userPressButton(dialog, IDOK); };
  ScopedResponder scope(accepting);
  for (DWORD flags : {PD_RETURNDC, PD_RETURNIC, PD_RETURNDEFAULT | PD_RETURNDC}) {
    PRINTDLG pd = request(flags);
    ASSERT_TRUE(PrintDlg(&pd)) << flags;
    ASSERT_NE(pd.hDC, 0) << flags;
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(deviceName(pd.hDevNames), PRINTER_DEVICE_NAME);
    // At least, not exactly: a global block may be larger than the size asked for.
    EXPECT_GE(GlobalSize(pd.hDevMode), sizeof(DEVMODE));
    freeAll(pd);
  }
  PRINTDLG given = request(PD_RETURNDEFAULT);
  given.hDevNames = GlobalAlloc(GMEM_MOVEABLE, 64);
  EXPECT_FALSE(PrintDlg(&given));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE) << "the default printer goes only into empty handles";
  GlobalFree(given.hDevNames);
  PRINTDLG unknown = request(PD_RETURNDC);
  unknown.hDevNames = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_FALSE(PrintDlg(&unknown)) << "a DEVNAMES block too small names no printer";
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
  GlobalFree(unknown.hDevNames);
  // A null value deletes the entry that names the default printer, so this check has to come after
  // those that need it.
  WriteProfileString("windows", "device", nullptr);
  PRINTDLG none = request(PD_RETURNDEFAULT);
  EXPECT_FALSE(PrintDlg(&none));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
}

}  // namespace
