// Directory lists in a dialog over a real temporary directory: which entries
// the attribute flags bring, how the path spec and the current directory
// change, and a directory that does not exist.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/dlg_dir_list.h"
#include "platform/user/windows/window.h"

namespace {

// Fills a list box and a combo box from a temporary directory and compares the entries, the path
// shown and the rewritten path spec. Each test gets a new directory and an unshown dialog whose
// controls are read back by message. Successful listings change the current directory of the whole
// process, so it is saved in SetUp and restored in TearDown, and later calls within a test build
// on the directory an earlier one left.
constexpr int kList = 201;
constexpr int kCombo = 202;
constexpr int kPath = 203;

BOOL quietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class DlgDirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(getcwd(previous_, sizeof previous_));
    directory_.write("a.txt", "a");
    directory_.write("B.TXT", "b");
    directory_.write("c.csv", "c");
    directory_.write(".hidden.txt", "h");
    mkdir(directory_.file("sub").c_str(), 0755);
    // A directory whose name fits *.TXT, to show that the pattern filters directories too.
    mkdir(directory_.file("old.txt").c_str(), 0755);
    DialogTemplate dialog;
    dialog.style = WS_POPUP;
    dialog.cx = 100;
    dialog.cy = 100;
    dialog.items = {
        {"listbox", "", kList, 0, 0, 50, 80, WS_VISIBLE},
        {"combobox", "", kCombo, 50, 0, 50, 80, WS_VISIBLE | CBS_DROPDOWNLIST},
        {"static", "", kPath, 0, 80, 100, 10, WS_VISIBLE},
    };
    dialog_ = CreateDialogIndirectParam(0, &dialog, 0, quietProc, 0);
    ASSERT_NE(dialog_, 0);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    // Fixture members are destroyed after TearDown, so the process has left the temporary
    // directory before directory_ goes.
    ASSERT_EQ(chdir(previous_), 0);
  }

  // The messages are parameters because list boxes and combo boxes use different ones. The text
  // messages carry no buffer size, so entries must stay shorter than 64 characters.
  std::vector<std::string> items(int id, UINT countMessage, UINT textMessage) const {
    std::vector<std::string> texts;
    LRESULT count = SendDlgItemMessage(dialog_, id, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[64] = {};
      SendDlgItemMessage(dialog_, id, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  std::string shownPath() const {
    char text[PATH_MAX] = {};
    GetDlgItemText(dialog_, kPath, text, sizeof text);
    return text;
  }

  TemporaryDirectory directory_;
  HWND dialog_ = 0;
  char previous_[PATH_MAX] = {};
};

TEST_F(DlgDirListTest, FlagsChooseTheEntries) {
  std::string windowsDirectory = windowsFullPath(directory_.path());
  std::string spec = windowsDirectory + "\\*.TXT";
  ASSERT_TRUE(DlgDirList(dialog_, spec.data(), kList, kPath, DDL_DIRECTORY | DDL_DRIVES));
  // Files come first, then directories, then drives. "sub" does not fit the pattern, "[..]"
  // appears although it does not fit either, and the hidden file needs DDL_HIDDEN.
  EXPECT_EQ(items(kList, LB_GETCOUNT, LB_GETTEXT),
            (std::vector<std::string>{"B.TXT", "a.txt", "[..]", "[old.txt]", "[-c-]"}));
  // The call writes into the string's buffer without changing its size, so the text is compared
  // only up to the terminator.
  EXPECT_STREQ(spec.c_str(), "*.TXT") << "only the pattern is left";
  EXPECT_EQ(shownPath(), windowsDirectory);
  char current[PATH_MAX] = {};
  ASSERT_TRUE(getcwd(current, sizeof current));
  EXPECT_EQ(windowsFullPath(current), windowsDirectory) << "the directory became the current one";

  // Having no directory part, this spec lists the current directory, which the call above has set.
  char all[] = "*.*";
  ASSERT_TRUE(DlgDirList(dialog_, all, kList, 0, DDL_HIDDEN));
  EXPECT_EQ(items(kList, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{".hidden.txt", "B.TXT", "a.txt", "c.csv"}));
  // DDL_EXCLUSIVE leaves out the ordinary files that the previous listing showed.
  char exclusive[] = "*.*";
  ASSERT_TRUE(DlgDirListComboBox(dialog_, exclusive, kCombo, 0, DDL_EXCLUSIVE | DDL_DIRECTORY));
  EXPECT_EQ(items(kCombo, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"[..]", "[old.txt]", "[sub]"}));
}

TEST_F(DlgDirListTest, ADirectoryAloneListsAllItHolds) {
  std::string spec = windowsFullPath(directory_.file("sub"));
  // Kept because the call overwrites spec with the pattern.
  std::string shown = spec;
  ASSERT_TRUE(DlgDirList(dialog_, spec.data(), kList, kPath, DDL_DIRECTORY));
  EXPECT_EQ(items(kList, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"[..]"}));
  EXPECT_EQ(shownPath(), shown);
  EXPECT_STREQ(spec.c_str(), "*.*");

  std::string missing = windowsFullPath(directory_.file("nowhere")) + "\\*.txt";
  std::string before = missing;
  // A failed call must leave the spec as well as the list untouched.
  EXPECT_FALSE(DlgDirList(dialog_, missing.data(), kList, kPath, DDL_DIRECTORY));
  EXPECT_EQ(missing, before);
  EXPECT_EQ(items(kList, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"[..]"})) << "nothing changed";
}

}  // namespace
