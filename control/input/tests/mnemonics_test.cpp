// Alt mnemonics on a live control: which texts answer to which letters,
// a column accelerator moving the current cell, radio buttons choosing the
// value named, a button clicked by its letter, and a letter nobody answers
// to going to the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/input/mnemonics.h"
#include "control/input/tests/input_fixture.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_messages.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"

namespace {

// Checks mnemonic matching first as a plain function on texts, then through messages to a live
// control. WM_SYSCHAR brings an Alt letter, WM_CHAR a letter typed without Alt, and GFM_MNEMONIC a
// letter the edit passes on. A result of 1 means that a button, an accelerator or a radio value
// took the letter. The live tests then look at what changed: the current cell, the accepted value,
// the flags in the record and the codes the host heard.
TEST(MnemonicMatch, TheLetterAfterTheLastSingleAmpersandAnswersInEitherCase) {
  struct Case {
    const char* text;
    char character;
    bool match;
  };
  // A doubled ampersand is literal text, so "&&a &b" answers to b and not to a. Of two single ones
  // the later counts, so "&One &Two" answers to t. An ampersand at the end marks no letter.
  const Case cases[] = {
      {"&&a &b", 'b', true},  {"&&a &b", 'a', false}, {"&&a &B", 'b', true}, {"&Save", 's', true},
      {"&One &Two", 't', true}, {"&One &Two", 'o', false}, {"a&&b", 'b', false}, {"end&", 'd', false},
      {"plain", 'p', false},  {"", 'a', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.character);
    EXPECT_EQ(gfWinMnemonicMatch(c.text, c.character), c.match);
  }
  // Kept out of the table because building the trace text from a null pointer would be undefined.
  EXPECT_FALSE(gfWinMnemonicMatch(nullptr, 'a'));
}

const std::string kButton =
    "button(band=detail name=push x=\"200\" y=\"0\" width=\"60\" height=\"20\" text=\"&&a &b\")\n";

TEST_F(InputTest, AltWithAButtonsLetterClicksItAndAnyOtherLetterGoesToTheHost) {
  open(sixRows("", "", kButton));
  place({2, 0});
  for (const char letter : {'b', 'B'}) {
    SCOPED_TRACE(letter);
    heard.clear();
    EXPECT_EQ(SendMessage(window, WM_SYSCHAR, letter, 0), 1);
    // GFN_SYSCHAR is asked for as well, so that its absence shows the letter did not also go to
    // the host.
    EXPECT_EQ(heardOf({GFN_BUTTONCLICKING, GFN_BUTTONCLICKED, GFN_SYSCHAR}),
              (std::vector<uint16_t>{GFN_BUTTONCLICKING, GFN_BUTTONCLICKED}));
    // The record counts this row from 0, unlike the event argument with the button's row, which
    // counts from 1.
    EXPECT_EQ(report->buttonEventRow, 2) << "the button of the current row";
  }
  int32_t pending = 0;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    // The notification code does not say which letter was typed, so the host asks the control
    // while the notification is running.
    if (code == GFN_SYSCHAR) pending = static_cast<int32_t>(SendMessage(window, GFM_GETSYSCHAR, 0, 0));
    return 0;
  };
  heard.clear();
  EXPECT_EQ(SendMessage(window, WM_SYSCHAR, 'a', 0), 0) << "a doubled ampersand is no mnemonic";
  EXPECT_EQ(heardOf({GFN_BUTTONCLICKING, GFN_SYSCHAR}), std::vector<uint16_t>{GFN_SYSCHAR});
  EXPECT_EQ(pending, 'a');
}

TEST_F(InputTest, AColumnsAcceleratorMakesItCurrentAndEatsTheSystemCommand) {
  open(sixRows("", "accelerator=\"k\""));
  place({3, 0});
  EXPECT_EQ(SendMessage(window, WM_SYSCHAR, 'K', 0), 1);
  EXPECT_EQ(current(), (Cell{3, 1}));
  EXPECT_NE(report->controlFlags & CTLFLAG_EAT_SYSCOMMAND, 0u) << "the menu bar must not see the Alt key";
  // The flag is used up by one system command, so it cannot swallow a later one.
  SendMessage(window, WM_SYSCOMMAND, 0xF100, 'k');
  EXPECT_EQ(report->controlFlags & CTLFLAG_EAT_SYSCOMMAND, 0u);

  place({4, 2});
  EXPECT_EQ(SendMessage(window, WM_CHAR, 'k', 0), 1) << "typed without Alt while the edit is away";
  EXPECT_EQ(current(), (Cell{4, 1}));
  // Typing without Alt moves the cell in the same way but must not leave the flag set.
  EXPECT_EQ(report->controlFlags & CTLFLAG_EAT_SYSCOMMAND, 0u);

  place({5, 2});
  EXPECT_EQ(SendMessage(window, GFM_MNEMONIC, 'k', 0), 1) << "the edit passes Alt keys on";
  EXPECT_EQ(current(), (Cell{5, 1}));
  EXPECT_TRUE(GetFocus() == window || GetFocus() == report->editWindow) << "the control, or its edit";
}

TEST_F(InputTest, RadioButtonsAnswerToTheLetterOfAnyOfTheirValues) {
  const AcceptanceWatch accepted;
  // The marked letter may stand inside the text: w in T&wo chooses the stored value y. Both rows
  // start with x.
  const std::string source = "gridform(processing=0 units=1)\ndetail(height=20)\n"
                             "table(column=(type=long name=a dbname=\"t.a\") column=(type=char(4) name=b "
                             "dbname=\"t.b\" values=\"&One~tx/T&wo~ty/Th&ree~tz\"))\n"
                             "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
                             "column(name=b id=2 x=\"60\" y=\"0\" width=\"150\" height=\"20\" tabsequence=20 "
                             "radiobuttons.columns=3)\n"
                             "data(1, \"x\", 2, \"x\")\n";
  open(source);
  place({1, 0});
  EXPECT_EQ(SendMessage(window, WM_SYSCHAR, 'W', 0), 1);
  EXPECT_EQ(current(), (Cell{1, 1}));
  EXPECT_EQ(accepted.values, std::vector<std::string>{"y"});
  EXPECT_EQ(SendMessage(window, WM_SYSCHAR, 'q', 0), 0);
}

TEST_F(InputTest, NoRowsTakeNoMnemonic) {
  open("gridform(processing=0 units=1)\ndetail(height=20)\n"
       "table(column=(type=long name=a dbname=\"t.a\"))\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10 accelerator=\"a\")\n");
  heard.clear();
  // The accelerator a would match, but without rows there is no cell to make current.
  EXPECT_EQ(SendMessage(window, GFM_MNEMONIC, 'a', 0), 0);
  EXPECT_EQ(gfWinMnemonic(report, '\0'), 0);
}

}  // namespace
