// Tests of the print and printer-setup dialogs, run through the dialog
// manager with a responder that fills their controls and presses their
// buttons as a person would, on a control window of a report: the print
// properties the choices set, typed page lists and file paths holding
// quotes and tildes, the report's modified state kept, the current-page
// choice outside preview, and printer setup against a WIN.INI of a
// temporary settings folder.
#include "render/print/print_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/commdlg/commdlg.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/windows/window.h"
#include "render/print/print_dialog_resources.h"

namespace fs = std::filesystem;

namespace {

// Answers each dialog with the next script, in order; a dialog without a
// script is left alone and so cancelled.
struct Person : Responder {
  // Notes the caption even when no script is left, so a test can check which dialogs appeared. The
  // script is copied and removed before it runs, so a dialog opened while it is running gets the
  // next script and not the same one again.
  void dialog(HWND window) override {
    char caption[64] = "";
    GetWindowText(window, caption, sizeof caption);
    seen.push_back(caption);
    if (scripts.empty()) return;
    auto script = scripts.front();
    scripts.pop_front();
    script(window);
  }
  // Message boxes are answered with OK and leave no trace in seen.
  int messageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }

  std::deque<std::function<void(HWND)>> scripts;
  std::vector<std::string> seen;
};

std::string itemText(HWND dialog, int id, int index) {
  char text[128] = "";
  SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// Gives each test an empty temporary folder that also serves as the settings directory, so the
// profile calls of the dialogs and of the tests work on a WIN.INI of their own. A test queues
// scripts on person and makes it the responder for a scope around the dialog call.
class PrintDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart; the folder is emptied
    // first in case an earlier run left one of that name.
    root = fs::temp_directory_path() / ("print_dialog_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    setSettingsDirectory(root.string());
    gfEngineRegister();
    gfCtlLibInit(0);
  }
  void TearDown() override {
    // The window goes first and its remaining messages are pumped while the control library is
    // still initialised; only then is the library shut down and the folder removed.
    if (window != 0) DestroyWindow(window);
    pumpPendingMessages();
    gfCtlLibExit();
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // A control window for a small report, in print preview or not.
  ReportObject* control(bool preview) {
    // Builds a report with one numeric column and three rows, and returns the report the window
    // holds in its first window long, which is the one the tests must look at. The window is kept
    // for TearDown to destroy.
    char errors[256] = {};
    const std::string source = std::string("release 6;\n") + "gridform(units=1 print.preview=" +
                               (preview ? "yes" : "no") +
                               ")\nheader(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
                               "table(column=(type=long name=id dbname=\"t.id\"))\n"
                               "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n"
                               "data(1, 2, 3)\n";
    ReportObject* report = gfCompile(source.c_str(), errors, nullptr);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and null is returned for the caller to assert on.
    EXPECT_NE(report, nullptr) << errors;
    if (report == nullptr) return nullptr;
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    window = gfCreateControlWindow("ignored", "", WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, report);
    return reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  }

  fs::path root;
  HWND window = 0;
  // Its seen list grows over all dialogs of one test, so indexes into it count from the test's
  // first dialog.
  Person person;
};

TEST_F(PrintDialogs, ChoicesBecomePrintPropertiesAndTheModifiedStateStays) {
  ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
  ReportObject* report = control(true);
  ASSERT_NE(report, nullptr);
  // Taken before the dialog runs, so the last check compares against the report's own starting
  // state and not against a fixed value.
  const uint32_t modifiedBefore = report->stateFlags & STATE_SYNTAX_MODIFIED;
  bool pagesChosen = false;
  std::string printerShown;
  person.scripts.push_back([&](HWND dialog) {
    char text[128] = "";
    GetDlgItemText(dialog, GF_IDC_PRINTER_TEXT, text, sizeof text);
    printerShown = text;
    EXPECT_EQ(IsDlgButtonChecked(dialog, GF_IDC_RANGE_ALL), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, GF_IDC_COLLATE), 1u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, GF_IDC_RANGE_CURRENT)));
    userTypeInto(GetDlgItem(dialog, GF_IDC_COPIES), "3");
    userPressButton(dialog, GF_IDC_COLLATE);
    // A quote and a tilde stay part of the page list, not of the request.
    userTypeInto(GetDlgItem(dialog, GF_IDC_PAGES), "2,5' print.copies=9 ~x");
    // Lets the dialog handle what the typing caused before the Pages button is read.
    pumpPendingMessages();
    // Read inside the script, as the controls are no longer there to ask once the dialog has
    // closed.
    pagesChosen = IsDlgButtonChecked(dialog, GF_IDC_RANGE_PAGES) == 1;
    // The third entry, index 2, is expected back as printRangeInclude 2.
    SendDlgItemMessage(dialog, GF_IDC_PAGES_INCLUDE, CB_SETCURSEL, 2, 0);
    userPressButton(dialog, IDOK);
  });
  {
    ScopedResponder answering(person);
    EXPECT_EQ(gfPrintDialog(report, window), 1);
  }
  EXPECT_TRUE(pagesChosen) << "typing a page list chooses Pages";
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the port open.
  EXPECT_EQ(printerShown.rfind("Gridform Printer on ", 0), 0u) << printerShown;
  // 3 is the typed number; a 9 would mean that the "print.copies=9" inside the page list had been
  // read as a property.
  EXPECT_EQ(report->printCopies, 3);
  EXPECT_EQ(report->modeFlags & MODE_PRINT_COLLATE, 0u);
  ASSERT_NE(report->printPageRange, nullptr);
  EXPECT_STREQ(report->printPageRange, "2,5' print.copies=9 ~x");
  EXPECT_EQ(report->printRangeInclude, 2);
  EXPECT_EQ(report->stateFlags & STATE_SYNTAX_MODIFIED, modifiedBefore);
}

TEST_F(PrintDialogs, CancelChangesNothingAndOutsidePreviewTheCurrentPageIsOff) {
  ReportObject* report = control(false);
  ASSERT_NE(report, nullptr);
  // Differs from the 7 typed below, so finding 4 afterwards shows that the cancelled entry was
  // dropped.
  report->printCopies = 4;
  // Starts as true, so the check below also fails if the script never ran.
  bool currentEnabled = true;
  person.scripts.push_back([&](HWND dialog) {
    currentEnabled = IsWindowEnabled(GetDlgItem(dialog, GF_IDC_RANGE_CURRENT)) != FALSE;
    userTypeInto(GetDlgItem(dialog, GF_IDC_COPIES), "7");
    userPressButton(dialog, IDCANCEL);
  });
  ScopedResponder answering(person);
  EXPECT_EQ(gfPrintDialog(report, window), 0);
  EXPECT_FALSE(currentEnabled);
  EXPECT_EQ(report->printCopies, 4);
}

TEST_F(PrintDialogs, PrintToAFileWhosePathHoldsAQuoteAndATilde) {
  ReportObject* report = control(true);
  ASSERT_NE(report, nullptr);
  // The quote, the space and the tilde must all reach printFileName unchanged.
  const std::string typed = (root / "o'k ~1.prn").string();
  person.scripts.push_back([&](HWND dialog) {
    // Text that is no number is expected to end as a single copy.
    userTypeInto(GetDlgItem(dialog, GF_IDC_COPIES), "not a number");
    userPressButton(dialog, GF_IDC_PRINT_TO_FILE);
    userPressButton(dialog, IDOK);
  });
  // Answers the file dialog that OK brings up when print to file is checked; seen[1] below
  // confirms that it was this dialog.
  person.scripts.push_back([&](HWND dialog) {
    userTypeInto(GetDlgItem(dialog, edt1), typed);
    userPressButton(dialog, IDOK);
  });
  {
    ScopedResponder answering(person);
    EXPECT_EQ(gfPrintDialog(report, window), 1);
  }
  ASSERT_NE(report->printFileName, nullptr);
  EXPECT_EQ(std::string(report->printFileName), typed);
  EXPECT_EQ(report->printCopies, 1);
  ASSERT_EQ(person.seen.size(), 2u);
  EXPECT_EQ(person.seen[1], "Print to File");

  // Cancelling the file dialog cancels the print, and print to file is off
  // again until chosen.
  person.scripts.push_back([&](HWND dialog) {
    userPressButton(dialog, GF_IDC_PRINT_TO_FILE);
    userPressButton(dialog, IDOK);
  });
  person.scripts.push_back([&](HWND dialog) { userPressButton(dialog, IDCANCEL); });
  ScopedResponder answering(person);
  EXPECT_EQ(gfPrintDialog(report, window), 0);
  // Null and empty both mean no print file; the path from the first run must not survive the
  // cancel.
  EXPECT_TRUE(report->printFileName == nullptr || report->printFileName[0] == '\0');
}

TEST_F(PrintDialogs, PrinterSetupListsEachPortAndWritesOnlyTheSettingsWinIni) {
  // Two ports on one device must give two items. The next device has " on " in its name, to check
  // that reading an item back splits it at the right place.
  ASSERT_TRUE(WriteProfileString("devices", "D", "GFPRINT,LPT1:,FILE:"));
  ASSERT_TRUE(WriteProfileString("devices", "Desk on Floor", "GFPRINT,LPT2:"));
  ASSERT_TRUE(WriteProfileString("windows", "device", "D,GFPRINT,LPT1:"));
  std::vector<std::string> items;
  // Neither an index nor LB_ERR, which is -1, so a script that never ran cannot pass for a result.
  int selection = -2;
  person.scripts.push_back([&](HWND dialog) {
    const auto count = SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) items.push_back(itemText(dialog, GF_IDC_PRINTER_LIST, i));
    selection = static_cast<int>(SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_GETCURSEL, 0, 0));
    // Index 1 is "D on FILE:", another port of the device that is already the default, so only the
    // port may change.
    SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_SETCURSEL, 1, 0);
    userPressButton(dialog, IDOK);
  });
  {
    ScopedResponder answering(person);
    EXPECT_EQ(gfPrintSetupDialog(0, 0), 0);
  }
  // Items follow the order of the [devices] entries and, within each, of its ports. The default
  // "D,GFPRINT,LPT1:" is the first of them, hence selection 0.
  EXPECT_EQ(items, (std::vector<std::string>{"D on LPT1:", "D on FILE:", "Desk on Floor on LPT2:"}));
  EXPECT_EQ(selection, 0);
  char device[128] = "";
  GetProfileString("windows", "device", "", device, sizeof device);
  // Only the chosen port is written, not the device's whole port list.
  EXPECT_STREQ(device, "D,GFPRINT,FILE:");
  // Either spelling will do, since file names may be case-sensitive where the test runs.
  EXPECT_TRUE(fs::exists(root / "WIN.INI") || fs::exists(root / "win.ini"));

  // A device whose name holds " on " is still found in [devices].
  person.scripts.push_back([&](HWND dialog) {
    SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_SETCURSEL, 2, 0);
    userPressButton(dialog, IDOK);
  });
  {
    ScopedResponder answering(person);
    gfPrintSetupDialog(0, 0);
  }
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "Desk on Floor,GFPRINT,LPT2:");

  // Cancel writes nothing.
  person.scripts.push_back([&](HWND dialog) {
    // Selects a printer other than the current default first, so a write despite Cancel would show
    // as "D,GFPRINT,LPT1:".
    SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_SETCURSEL, 0, 0);
    userPressButton(dialog, IDCANCEL);
  });
  ScopedResponder answering(person);
  gfPrintSetupDialog(0, 0);
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "Desk on Floor,GFPRINT,LPT2:");
}

TEST_F(PrintDialogs, SetupRunsTheDriversOwnDialog) {
  ASSERT_TRUE(WriteProfileString("devices", "Gridform Printer", "GFPRINT,LPT1:"));
  person.scripts.push_back([&](HWND dialog) {
    // No default printer is set in this test, so the script has to select the item itself; without
    // a selection the setup button does nothing.
    SendDlgItemMessage(dialog, GF_IDC_PRINTER_LIST, LB_SETCURSEL, 0, 0);
    userPressButton(dialog, GF_IDC_DRIVER_SETUP);
    pumpPendingMessages();
    userPressButton(dialog, IDCANCEL);
  });
  // The driver's dialog finds no script left, so it is only noted in seen and then cancelled.
  ScopedResponder answering(person);
  gfPrintSetupDialog(0, 0);
  ASSERT_EQ(person.seen.size(), 2u);
  EXPECT_EQ(person.seen[0], "Printer Setup");
  // The caption belongs to the driver, so the test asks only that it is a different dialog.
  EXPECT_NE(person.seen[1], "Printer Setup");
}

// Calls the split directly, without a dialog. The second case would give "Desk" and "Floor on
// FILE:" if the first separator were used, and the third has no separator, so its port must come
// back empty.
TEST_F(PrintDialogs, DeviceItemsSplitAtTheirLastOn) {
  struct Case {
    const char* item;
    const char* device;
    const char* port;
  } cases[] = {{"D on LPT1:", "D", "LPT1:"}, {"Desk on Floor on FILE:", "Desk on Floor", "FILE:"}, {"Alone", "Alone", ""}};
  for (const Case& c : cases) {
    char device[64];
    char port[64];
    gfPrintSplitDeviceItem(c.item, device, sizeof device, port, sizeof port);
    EXPECT_STREQ(device, c.device) << c.item;
    EXPECT_STREQ(port, c.port) << c.item;
  }
}

}  // namespace
