// The spin of an edit-mask control: pressing and holding it on the platform
// clock, numeric ranges and exact decimals, date and time parts, the AM/PM
// toggle, code tables, its width, and a picture of a focused control.
#include <filesystem>
#include <string>

#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/control/spin_window.h"
#include "format/edit_mask/control/tests/mask_control_fixture.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/mask_record.h"
#include "platform/kernel/clock.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/paint/window_picture.h"

namespace {

// Drives the spin of an edit-mask control with simulated mouse, key and clock input and reads back
// the text, the selection, the capture and the notifications sent to the parent. The clock is
// fixed after the base set-up and released before the base tear-down, so time moves when a test
// advances it. Input and clock changes are followed by pumping the message queue, since the
// control reacts as it handles its messages. The helpers work on the current control of the
// fixture, so a test makes that control first and may destroy it and make another.
class SpinTest : public MaskControlTest {
 protected:
  void SetUp() override {
    MaskControlTest::SetUp();
    // Time stands still from here until a test advances it, so the number of repeat steps does not
    // depend on how fast the test runs.
    clockFix(LocalTime{2026, 12, 27, 10, 0, 0, 0, 0}, 1000);
  }
  void TearDown() override {
    clockRelease();
    MaskControlTest::TearDown();
  }

  // Read from the record on each call, so it follows a control that a test makes anew and answers
  // 0 once emDestroySpin has run.
  HWND spin() const { return record()->spinWindow; }

  // A screen point in the upper (or lower) half of the spin.
  POINT spinPoint(bool up) const {
    RECT client;
    GetClientRect(spin(), &client);
    // A quarter and three quarters of the height keep clear of the middle line: a client 20 high
    // gives 5 and 15.
    POINT point{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
    ClientToScreen(spin(), &point);
    return point;
  }

  // Ticks of the platform clock, each handled as it comes.
  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      // The queue is emptied after each single period; advancing by all the periods at once could
      // leave one timer message to stand for several steps.
      clockAdvance(EM_SPIN_REPEAT_MS);
      pumpPendingMessages();
    }
  }

  // One step of the spin, as the Up or Down key gives it.
  void step(bool up) { press(up ? VK_UP : VK_DOWN); }

  // A click on the upper or lower half of the spin.
  void clickSpin(bool up) {
    // The press is handled before the button goes up. The clock does not move in between, so a
    // click gives the one step of the press and no repeat.
    userPressMouse(spinPoint(up));
    pumpPendingMessages();
    userReleaseMouse(spinPoint(up));
    pumpPendingMessages();
  }

  std::string stepped(const char* start, bool up) {
    SetWindowText(edit_, "");
    emSetValueText(record(), start);
    step(up);
    return text();
  }
};

TEST_F(SpinTest, HoldingTheButtonStepsAtOnceAndEvery150Milliseconds) {
  make("###", EM_TYPE_NUMBER, EM_CREATE_SPIN, "1", "", 1);
  ASSERT_NE(spin(), 0);
  ASSERT_TRUE(IsWindowVisible(spin()));
  // The press takes 1 to 2 with no time passed; the three periods that follow take it to 5.
  userPressMouse(spinPoint(true));
  pumpPendingMessages();
  EXPECT_EQ(text(), "2") << "a press steps at once";
  EXPECT_EQ(GetCapture(), spin());
  EXPECT_EQ(GetFocus(), edit_);
  tick(3);
  EXPECT_EQ(text(), "5");
  // One millisecond short of the period must leave 5 standing; the single millisecond added next
  // completes the period and gives 6.
  clockAdvance(EM_SPIN_REPEAT_MS - 1);
  pumpPendingMessages();
  EXPECT_EQ(text(), "5") << "not before 150 ms";
  clockAdvance(1);
  pumpPendingMessages();
  EXPECT_EQ(text(), "6");

  // Off the spin the stepping pauses; back on, it resumes.
  RECT bounds;
  // Window bounds are in screen coordinates, as spinPoint's results are, so a point 40 to the left
  // of them is clearly off the spin.
  GetWindowRect(spin(), &bounds);
  userMoveMouse(POINT{bounds.left - 40, bounds.top});
  pumpPendingMessages();
  // Four periods pass outside without a step, and they are not made up later: the two periods
  // after the return give 8, not 12.
  tick(4);
  EXPECT_EQ(text(), "6");
  // The pointer comes back over the lower half, yet the value goes on rising from 6. The direction
  // is settled by the press, not by where the pointer is now.
  userMoveMouse(spinPoint(false));
  pumpPendingMessages();
  tick(2);
  EXPECT_EQ(text(), "8") << "the half pressed first resumes";

  userReleaseMouse(spinPoint(true));
  pumpPendingMessages();
  EXPECT_EQ(GetCapture(), 0);
  tick(3);
  EXPECT_EQ(text(), "8") << "released: no more steps";
  // The loop below would pass on an empty list, so there must be at least one notification first.
  EXPECT_EQ(commands(EN_CHANGE).empty(), false);
  for (const ParentCommand& command : commands(EN_CHANGE)) EXPECT_EQ(command.id, static_cast<WPARAM>(kControlId));
}

TEST_F(SpinTest, TheLowerHalfStepsDown) {
  make("###", EM_TYPE_NUMBER, EM_CREATE_SPIN, "5");
  userPressMouse(spinPoint(false));
  pumpPendingMessages();
  // The press has already taken 5 to 4, so one period is enough to reach 3.
  tick(1);
  userReleaseMouse(spinPoint(false));
  pumpPendingMessages();
  EXPECT_EQ(text(), "3");
}

TEST_F(SpinTest, NumbersStayInTheirRange) {
  struct Case {
    const char* range;
    const char* start;
    bool up;
    const char* after;
  };
  // A value on its bound stays there, while one beyond it goes to the opposite bound: 12 up in
  // 1~10 gives 1, and 0 down gives 10. With a minimum only, 3 up would be 4, still below 5, so the
  // minimum is taken.
  const Case cases[] = {
      {"1~10", "10", true, "10"},  // refused
      {"1~10", "12", true, "1"},
      {"1~10", "1", false, "1"},   // refused
      {"1~10", "0", false, "10"},
      {"1~10", "4", true, "5"},
      {"5", "3", true, "5"},       // a minimum only
      {"", "0", false, "0"},       // refused below the minimum 0
  };
  for (const Case& c : cases) {
    // The range is given when the control is made, so each row needs a control of its own.
    make("##0", EM_TYPE_NUMBER, EM_CREATE_SPIN, c.start, c.range, 1);
    step(c.up);
    EXPECT_EQ(text(), c.after) << c.range << " from " << c.start << (c.up ? " up" : " down");
    EXPECT_EQ(selection().start, 0);
    EXPECT_EQ(selection().end, static_cast<int>(text().size())) << "the whole value is selected";
    // Every step tells the parent, a refused one too.
    const std::vector<ParentCommand> changes = commands(EN_CHANGE);
    ASSERT_FALSE(changes.empty()) << c.range << " from " << c.start;
    EXPECT_EQ(changes.back(), (ParentCommand{kControlId, EN_CHANGE}));
    DestroyWindow(edit_);
  }
}

TEST_F(SpinTest, APercentMaskStepsByHundredths) {
  // The value is a fraction but the increment counts hundredths: 0.1 shows as 10%, and an
  // increment of 5 makes it 0.15, shown as 15%. Two steps down from there leave 5%.
  make("##0%", EM_TYPE_NUMBER, EM_CREATE_SPIN, "0.1", "", 5);
  ASSERT_EQ(text(), "10%");
  step(true);
  EXPECT_EQ(text(), "15%");
  step(false);
  step(false);
  EXPECT_EQ(text(), "5%");
}

TEST_F(SpinTest, AnEighteenDigitDecimalStepsWithoutLoss) {
  // Doubles of this size lie 16 apart, so a step of 1 taken through a double would be lost or land
  // on another number. The test holds only if the value stays an exact decimal throughout.
  make("##################", EM_TYPE_DECIMAL, EM_CREATE_SPIN, "123456789012345678");
  ASSERT_EQ(text(), "123456789012345678");
  step(true);
  EXPECT_EQ(text(), "123456789012345679");
  step(false);
  step(false);
  EXPECT_EQ(text(), "123456789012345677");
}

TEST_F(SpinTest, DatePartsWrapWithinThemselves) {
  make("MM/DD/YYYY", EM_TYPE_DATE, EM_CREATE_SPIN, "2026-01-31");
  ASSERT_EQ(text(), "01/31/2026");
  // The caret chooses the part to step: 3 lies in the day, 0 in the month and 7 in the year. A
  // part that passes its end starts again without carrying, so the day goes from 31 to 01 and the
  // month stays 01.
  putCaret(3);
  step(true);
  EXPECT_EQ(text(), "01/01/2026") << "the day of 31 January up";
  EXPECT_EQ(selection().start, 3);
  EXPECT_EQ(selection().end, 5) << "the stepped part stays selected";
  // Day 15 exists in every month, so the month can wrap both ways without the day having to
  // change.
  SetWindowText(edit_, "12/15/2026");
  putCaret(0);
  step(true);
  EXPECT_EQ(text(), "01/15/2026") << "December up is January of the same year";
  putCaret(0);
  step(false);
  EXPECT_EQ(text(), "12/15/2026");
  // Position 7 is the second digit of the year, which shows that the caret need not stand at the
  // start of a part.
  putCaret(7);
  step(true);
  EXPECT_EQ(text(), "12/15/2027");
}

TEST_F(SpinTest, TheYearZeroTakesTheLowerBound) {
  make("MM/DD/YYYY", EM_TYPE_DATE, EM_CREATE_SPIN, nullptr, "01/01/2000~12/31/2000");
  // With the year 0000 the step does not move the day to 02; the whole date becomes the lower
  // bound of the range.
  SetWindowText(edit_, "01/01/0000");
  putCaret(3);
  step(true);
  EXPECT_EQ(text(), "01/01/2000");
}

TEST_F(SpinTest, TheAmPmPartToggles) {
  // The two texts differ in their first letter, v against n, and that letter is what the checks
  // below compare.
  settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\ns1159=vm\r\ns2359=nm\r\n");
  make("HH:MM AM/PM", EM_TYPE_TIME, EM_CREATE_SPIN, "09:30:00:000000");
  // The control reads the locale again when WIN.INI changes.
  SendMessage(edit_, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  // The value is cleared and set again so that it is formatted with the texts just read; the part
  // shown before came from the earlier formatting.
  SetWindowText(edit_, "");
  emSetValueText(record(), "09:30:00:000000");
  ASSERT_EQ(text().substr(0, 8), "09:30 vm");
  // The position comes from the record, so the test does not depend on where the mask places the
  // element.
  putCaret(record()->ampmPos);
  step(true);
  EXPECT_EQ(text()[static_cast<size_t>(record()->ampmPos)], 'n') << "the locale's PM text: " << text();
  step(true);
  EXPECT_EQ(text()[static_cast<size_t>(record()->ampmPos)], 'v') << text();
}

TEST_F(SpinTest, ACodeTableIsWalkedEntryByEntry) {
  make(nullptr, EM_TYPE_STRING, EM_CREATE_SPIN | EM_CREATE_CODE_TABLE_MODE, nullptr, "", 1,
       "A\ta/B\tb/C\tc");
  // From an empty text the first step up takes the first entry, and a step up from the last one,
  // C, starts again at A.
  clickSpin(true);
  EXPECT_EQ(text(), "A");
  clickSpin(true);
  EXPECT_EQ(text(), "B");
  clickSpin(true);
  EXPECT_EQ(text(), "C");
  clickSpin(true);
  EXPECT_EQ(text(), "A");
  DestroyWindow(edit_);
  // The same entries behind a leading slash. The control starts empty again, so the step down
  // shows where the walk begins from that end.
  make(nullptr, EM_TYPE_STRING, EM_CREATE_SPIN | EM_CREATE_CODE_TABLE_MODE, nullptr, "", 1, "/A\ta/B\tb/C\tc");
  clickSpin(false);
  EXPECT_EQ(text(), "C") << "down from nothing takes the last";
  EXPECT_TRUE(record()->flags & EM_FLAG_SHOWING_CODE_TEXT);
}

TEST_F(SpinTest, TheWidthFollowsTheHeight) {
  make("###", EM_TYPE_NUMBER, EM_CREATE_SPIN);
  RECT tall{0, 0, 50, 21};
  RECT low{0, 0, 50, 5};
  // Both widths agree at a height of 21, but at a height of 5 the button width is 8 and the window
  // width 7, so one cannot stand in for the other.
  EXPECT_EQ(emSpinWindowWidth(21), 16);
  EXPECT_EQ(emSpinButtonWidth(edit_, &tall), 16);
  EXPECT_EQ(emSpinWindowWidth(5), 7);
  EXPECT_EQ(emSpinButtonWidth(edit_, &low), 8);
  EXPECT_EQ(emSpinWindowWidth(300), GetSystemMetrics(SM_CXVSCROLL) + 2) << "at most a scroll bar and 2";
}

TEST_F(SpinTest, TheSpinSitsAtTheRightEdgeAndTheTextStopsBeforeIt) {
  make("###", EM_TYPE_NUMBER, EM_CREATE_SPIN, "7");
  RECT client;
  GetClientRect(edit_, &client);
  RECT spinBounds;
  GetWindowRect(spin(), &spinBounds);
  POINT origin{0, 0};
  ClientToScreen(edit_, &origin);
  // The spin's bounds are in screen coordinates and the client rectangle is not, so the client
  // origin on the screen is subtracted before they are compared.
  EXPECT_EQ(spinBounds.right - origin.x, client.right);
  EXPECT_EQ(spinBounds.bottom - spinBounds.top, client.bottom);
  RECT format;
  SendMessage(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_LE(format.right, spinBounds.left - origin.x);
  // Removing the spin must clear the record's handle and give the text its full width back, while
  // the value stays as it was.
  emDestroySpin(edit_);
  EXPECT_EQ(record()->spinWindow, 0);
  SendMessage(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.right, client.right);
  EXPECT_EQ(text(), "7");
}

TEST_F(SpinTest, APictureOfAFocusedMaskEditWithItsSpin) {
  make("MM/DD/YYYY", EM_TYPE_DATE, EM_CREATE_SPIN, "2026-12-27", "", 1, nullptr, 24);
  emSetBackColor(edit_, RGB(0xFF, 0xFF, 0xE0));
  putCaret(3);
  UpdateWindow(parent_);
  const std::string path = (std::filesystem::current_path() / "mask_edit_with_spin.png").string();
  ASSERT_TRUE(writeWindowPng(parent_, path.c_str()));
  // The image is not compared with another one; the test asks only that a file of more than 100
  // bytes was written.
  EXPECT_GT(std::filesystem::file_size(path), 100u);
}

}  // namespace
