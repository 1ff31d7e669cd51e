// The Open dialog answered by a scripted person: single and multiple
// selections, names with blanks among them, always handed back as
// "directory\0name\0...\0\0" and split into full names; the Save As dialog
// as the common dialog gives it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/task.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"
#include "runtime/files/file_dialogs.h"
#include "runtime/files/path_helpers.h"
#include "runtime/tests/pool_fixture.h"

namespace {

// Plays the user of the common file dialogs and checks what the wrappers hand back. Person types a
// text into the name box and presses OK once a ScopedResponder has installed it; without one the
// dialog counts as cancelled. The fixture's request() points the OPENFILENAME at the shared buffer
// file_, the wrapper fills that buffer, and parts() and split() then read it in two ways. A test
// must therefore read the result before the next dialog overwrites it.
struct Person : Responder {
  std::string typed;
  UINT errorModeSeen = 0;
  void dialog(HWND dialog) override {
    // SetErrorMode answers the previous mode, so the mode is read by setting 0 and put back at
    // once.
    errorModeSeen = SetErrorMode(0);
    SetErrorMode(errorModeSeen);
    userTypeInto(GetDlgItem(dialog, edt1), typed);
    userPressButton(dialog, IDOK);
  }
  int messageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
};

class FileDialogWrapperTest : public PoolTest {
 protected:
  OPENFILENAME request(DWORD flags) {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    // The literal's own NUL follows the written one, which gives the filter list its closing
    // double NUL.
    ofn.lpstrFilter = "Reports (*.gfr)\0*.gfr\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    ofn.lpstrInitialDir = directory_.path().c_str();
    ofn.Flags = flags;
    return ofn;
  }
  // The selection as its parts up to the empty one that ends it.
  std::vector<std::string> parts() const {
    std::vector<std::string> found;
    // Each step skips a string and its NUL; the loop ends at an empty string, so the buffer must
    // close with two NULs.
    for (const char* at = file_; *at; at += std::strlen(at) + 1) found.emplace_back(at);
    return found;
  }
  std::vector<std::string> split() {
    std::vector<std::string> names;
    ShList* list = shSplitMultiSelect(heap, tag, file_);
    for (void* item = shListFirst(list); item; item = shListNext(list)) names.emplace_back(static_cast<char*>(item));
    return names;
  }

  TemporaryDirectory directory_;
  char file_[512] = {};
};

TEST_F(FileDialogWrapperTest, SelectionsComeBackNulSeparated) {
  const std::string& dir = directory_.path();
  struct Case {
    const char* typed;
    std::vector<std::string> parts;
    std::vector<std::string> names;
  };
  // A single selection keeps the '/' that the dialog put before the name, while the names of a
  // multiple one are joined to the directory with '\'.
  const Case cases[] = {
      {"one.gfr", {dir + "/one.gfr"}, {dir + "/one.gfr"}},
      {"\"my report.gfr\"", {dir + "/my report.gfr"}, {dir + "/my report.gfr"}},
      {"\"sales 2024.gfr\" q1.gfr \"year end\"",
       {dir, "sales 2024.gfr", "q1.gfr", "year end"},
       {dir + "\\sales 2024.gfr", dir + "\\q1.gfr", dir + "\\year end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The filler makes a missing final NUL visible, because parts() would run on into the x's. The
    // first byte is then cleared so that the dialog starts without a name.
    std::memset(file_, 'x', sizeof file_);
    file_[0] = '\0';
    Person person;
    person.typed = c.typed;
    ScopedResponder scope(person);
    OPENFILENAME ofn = request(OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY);
    UINT before = SetErrorMode(0);
    ASSERT_TRUE(shOpenFileDialog(&ofn));
    // One call does two jobs: it returns the mode the wrapper left behind, which must be the 0 set
    // above, and puts the test's earlier mode back.
    EXPECT_EQ(SetErrorMode(before), 0u) << "the error mode is restored";
    EXPECT_EQ(person.errorModeSeen, SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    EXPECT_EQ(ofn.nMaxFile, sizeof file_);
    EXPECT_EQ(ofn.Flags & OFN_EXPLORER, 0u) << "the caller's flags come back as they were";
    EXPECT_EQ(parts(), c.parts);
    EXPECT_EQ(split(), c.names);
  }
}

TEST_F(FileDialogWrapperTest, WithoutMultipleSelectionTheNameStandsAsTyped) {
  Person person;
  person.typed = "two words.gfr";
  ScopedResponder scope(person);
  OPENFILENAME ofn = request(OFN_HIDEREADONLY);
  ASSERT_TRUE(shOpenFileDialog(&ofn));
  EXPECT_EQ(std::string(file_), directory_.path() + "/two words.gfr");

  person.typed = "saved";
  // The request is built anew, but file_ still holds the first answer until the Save As dialog
  // replaces it.
  ofn = request(OFN_HIDEREADONLY);
  ofn.lpstrDefExt = "gfr";
  ASSERT_TRUE(shSaveFileDialog(&ofn));
  EXPECT_EQ(std::string(file_), directory_.path() + "/saved.gfr");
}

TEST_F(FileDialogWrapperTest, NobodyThereCancels) {
  OPENFILENAME ofn = request(OFN_ALLOWMULTISELECT);
  // The buffer, its size and the flags must also survive a cancelled dialog, not just a successful
  // one.
  std::strcpy(file_, "kept");
  EXPECT_FALSE(shOpenFileDialog(&ofn));
  EXPECT_EQ(ofn.nMaxFile, sizeof file_);
  EXPECT_EQ(ofn.Flags, OFN_ALLOWMULTISELECT);
  EXPECT_STREQ(file_, "kept");
}

}  // namespace
