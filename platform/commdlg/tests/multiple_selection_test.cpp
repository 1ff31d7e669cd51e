// The Open dialog's multiple selection: names typed with blanks between them,
// quotes around a name that holds blanks, and the two forms of the answer.
#include <gtest/gtest.h>

#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"

namespace {

// Types one line of names into the Open dialog, presses OK and checks how the answer is laid out
// in the caller's buffer. The flags and the number of names decide between a plain path and a
// directory followed by names.
struct Typist : Responder {
  std::string typed;
  void dialog(HWND dialog) override {
    userTypeInto(GetDlgItem(dialog, edt1), typed);
    userPressButton(dialog, IDOK);
  }
};

TEST(MultipleSelectionTest, BothFormsOfTheAnswer) {
  TemporaryDirectory directory;
  const std::string& dir = directory.path();
  struct Case {
    DWORD flags;
    const char* typed;
    std::string answer;  // up to the first of two NULs
    UINT fileOffset;
  };
  // Quotes hold a name together while typing and are gone from the answer. A single name gives an
  // ordinary path even with OFN_EXPLORER. The literal with NULs needs its length spelled out, 1 +
  // 7 + 1 + 5 = 14, or it would end at the first NUL.
  const Case cases[] = {
      {OFN_ALLOWMULTISELECT, "a.gfr  b.gfr", dir + " a.gfr b.gfr", static_cast<UINT>(dir.size() + 1)},
      {OFN_ALLOWMULTISELECT, "\"a b.gfr\" c.gfr", dir + " a b.gfr c.gfr", static_cast<UINT>(dir.size() + 1)},
      {OFN_ALLOWMULTISELECT | OFN_EXPLORER, "\"a b.gfr\" c.gfr", dir + std::string("\0a b.gfr\0c.gfr", 14),
       static_cast<UINT>(dir.size() + 1)},
      {OFN_ALLOWMULTISELECT | OFN_EXPLORER, "\"a b.gfr\"", dir + "/a b.gfr", static_cast<UINT>(dir.size() + 1)},
      {0, "a b.gfr", dir + "/a b.gfr", static_cast<UINT>(dir.size() + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    char file[256];
    // Filler makes a missing terminator show up; the NUL at the front means no name is proposed.
    std::fill(std::begin(file), std::end(file), 'x');
    file[0] = '\0';
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = dir.c_str();
    ofn.Flags = c.flags | OFN_HIDEREADONLY;
    Typist person;
    person.typed = c.typed;
    ScopedResponder scope(person);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // Taken by length, as the explorer answer contains NULs.
    std::string answer(file, c.answer.size());
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(file[c.answer.size()], '\0');
    // True just for several names, where a NUL and not a slash follows the directory.
    if ((c.flags & OFN_EXPLORER) && c.answer.size() > dir.size() + 1 && c.answer[dir.size()] == '\0') {
      EXPECT_EQ(file[c.answer.size() + 1], '\0') << "the explorer form ends in two NULs";
    }
    EXPECT_EQ(ofn.nFileOffset, c.fileOffset);
  }
}

}  // namespace
