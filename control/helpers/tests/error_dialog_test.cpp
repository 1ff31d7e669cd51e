// Dialog 11 through the dialog manager: which control shows a text of 100
// and of 101 characters, the caption, the owner disabled while it is open,
// and the controls that show nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/helpers/control_resources.h"
#include "control/helpers/error_dialog.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "files/owner_context.h"
#include "platform/responder.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

// What the user saw in each error dialog; closes it with OK.
class ErrorDialogReader : public Responder {
 public:
  // Holds copies, since the dialog is already closed when the tests look at them.
  struct Seen {
    std::string caption;
    int shownControl;  // 110 or 111, 0 when neither or both are visible
    std::string text;
    bool ownerEnabled;
  };

  // Reads everything while the dialog is still open and sends OK last, so that the call which
  // opened it can return.
  void dialog(HWND dialog) override {
    Seen seen;
    char caption[64] = "";
    GetWindowText(dialog, caption, sizeof caption);
    seen.caption = caption;
    const bool edit = IsWindowVisible(GetDlgItem(dialog, GF_IDC_ERROR_EDIT)) != FALSE;
    const bool label = IsWindowVisible(GetDlgItem(dialog, GF_IDC_ERROR_STATIC)) != FALSE;
    // Equal flags mean that both or neither are visible, which gives 0 and leaves the text empty.
    seen.shownControl = edit == label ? 0 : edit ? GF_IDC_ERROR_EDIT : GF_IDC_ERROR_STATIC;
    char text[512] = "";
    if (seen.shownControl != 0) GetDlgItemText(dialog, seen.shownControl, text, sizeof text);
    seen.text = text;
    // Without an owner this is false as well, so the fixture has to set the owner before a dialog
    // opens.
    seen.ownerEnabled = owner != 0 && IsWindowEnabled(owner) != FALSE;
    dialogs.push_back(seen);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  }

  HWND owner = 0;
  std::vector<Seen> dialogs;
};

class ErrorDialogTest : public HelpersTest {
 protected:
  // Makes an empty report and gives it a window, which the reader watches as the dialog's owner.
  ErrorDialogTest() : scoped_(reader_) {
    control_ = report("gridform(units=1)\r\n");
    if (control_ != nullptr) reader_.owner = windowFor(control_);
  }

  ErrorDialogReader reader_;
  ReportObject* control_ = nullptr;

 private:
  // Declared after reader_, which it refers to: members are built in this order and destroyed in
  // reverse, so the reader exists for as long as it is registered.
  ScopedResponder scoped_;
};

TEST_F(ErrorDialogTest, LongTextsGoIntoTheEditShortOnesIntoTheStatic) {
  ASSERT_NE(control_, nullptr);
  const std::string hundred(100, 'a');
  // The differing 101st character would be missing if the text were cut at 100.
  const std::string longer = std::string(100, 'b') + "c";
  gfCtlShowErrorDialog(control_, hundred.c_str());
  gfCtlShowErrorDialog(control_, longer.c_str());
  gfCtlShowErrorDialog(control_, "");
  // The entries are read by index below, so a missing dialog must stop the test here.
  ASSERT_EQ(reader_.dialogs.size(), 3u);
  EXPECT_EQ(reader_.dialogs[0].shownControl, GF_IDC_ERROR_STATIC);
  EXPECT_EQ(reader_.dialogs[0].text, hundred);
  EXPECT_EQ(reader_.dialogs[1].shownControl, GF_IDC_ERROR_EDIT);
  EXPECT_EQ(reader_.dialogs[1].text, longer);
  EXPECT_EQ(reader_.dialogs[2].shownControl, GF_IDC_ERROR_STATIC);
  for (const auto& seen : reader_.dialogs) {
    EXPECT_EQ(seen.caption, "Gridform Error");
    EXPECT_FALSE(seen.ownerEnabled);
  }
  // The owner is disabled only while the dialog is open and must accept input again afterwards.
  EXPECT_NE(IsWindowEnabled(control_->window), FALSE);
}

TEST_F(ErrorDialogTest, TheReportsTitleBecomesTheCaption) {
  ASSERT_NE(control_, nullptr);
  char title[] = "Orders";
  control_->messageTitle = title;
  gfCtlShowErrorDialog(control_, "failed");
  // The report was given a pointer to the local array, so it is cleared before the array goes
  // away.
  control_->messageTitle = nullptr;
  ASSERT_EQ(reader_.dialogs.size(), 1u);
  EXPECT_EQ(reader_.dialogs[0].caption, "Orders");
}

TEST_F(ErrorDialogTest, QuietAndHeadlessControlsShowNothing) {
  ASSERT_NE(control_, nullptr);
  OwnerContext quiet{1};
  control_->ownerContext = &quiet;
  gfCtlShowErrorDialog(control_, "quiet owner");
  // Each reason for silence is removed before the next is set, so each one is tested alone.
  control_->ownerContext = nullptr;
  control_->modeFlags |= MODE_NO_MESSAGE_BOXES;
  gfCtlShowErrorDialog(control_, "quiet control");
  control_->modeFlags &= ~MODE_NO_MESSAGE_BOXES;
  control_->windowStyle |= 0x0400;
  gfCtlShowErrorDialog(control_, "headless");
  control_->windowStyle &= ~0x0400u;
  EXPECT_TRUE(reader_.dialogs.empty());
}

TEST_F(ErrorDialogTest, TheCursorComesBackAfterTheDialog) {
  ASSERT_NE(control_, nullptr);
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  SetCursor(arrow);
  // ShowCursor returns the changed display count, so raising it and lowering it again reads the
  // count without altering it. The same pair after the dialog must give the same number.
  const int shown = ShowCursor(TRUE);
  ShowCursor(FALSE);
  gfCtlShowErrorDialog(control_, "failed");
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(ShowCursor(TRUE), shown);
  ShowCursor(FALSE);
}

TEST(ErrorDialogProcedure, AnswersInitAndCommandsOnly) {
  // A command is answered even with no window behind it. FALSE for other messages leaves them to
  // the dialog manager's default handling.
  EXPECT_EQ(GFMESSAGEBOXDLGPROC(0, WM_COMMAND, IDCANCEL, 0), TRUE);
  EXPECT_EQ(GFMESSAGEBOXDLGPROC(0, WM_PAINT, 0, 0), FALSE);
}

}  // namespace
