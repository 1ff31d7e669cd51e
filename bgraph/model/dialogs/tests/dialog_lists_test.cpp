// The dialogs' lists and conversions: texts and values both ways, fill
// orders seen in a combo box, lists whose strings are absent, rotation texts
// of any angle, round-to units by data type and quoting for report syntax.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bgraph/model/dialogs/dialog_lists.h"
#include "bgraph/text/tests/graph_text_fixture.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Checks the list, rotation, round-to, conversion and quoting helpers by their return values and,
// for the fill functions, by what ends up in a real drop-down combo box. The fixture makes a new
// combo box for each test after the text fixture's own set-up and destroys it before that
// fixture's tear-down. A fill writes into the control and items() reads the entries back in index
// order, so one comparison covers both the content and the order.
class DialogLists : public GraphTextTest {
 protected:
  void SetUp() override {
    GraphTextTest::SetUp();
    // Without CBS_SORT the control keeps entries in the order they were added, which lets the
    // tests see the fill order itself.
    combo = CreateWindow("combobox", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(combo);
    GraphTextTest::TearDown();
  }
  std::vector<std::string> items() {
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT is given no buffer size, so an entry must fit in 63 characters and its
      // terminator.
      char text[64] = "";
      SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  HWND combo = 0;
};

using Items = std::vector<std::string>;

TEST_F(DialogLists, ListsTurnValuesIntoTextsAndBackAndFillInTheirOrder) {
  EXPECT_STREQ(bgrDialogListText(BgrDialogList::LineStyle, 3), "Dash-Dot");
  EXPECT_EQ(bgrDialogListText(BgrDialogList::LineStyle, 6), nullptr);
  // "(None)" has value 5 yet comes first in the fill below, so a combo index in this list is not
  // its value.
  EXPECT_EQ(bgrDialogListValue(BgrDialogList::LineStyle, "(None)"), 5);
  EXPECT_EQ(bgrDialogListValue(BgrDialogList::LineStyle, "dash"), 99) << "byte compare";
  EXPECT_EQ(bgrDialogListValue(BgrDialogList::Alignment, nullptr), 99);
  bgrFillDialogList(BgrDialogList::LineStyle, combo, false);
  EXPECT_EQ(items(), (Items{"(None)", "Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"}));
  // The combo still holds the six line styles here; exactly three items afterwards shows that a
  // fill empties the control first.
  bgrFillDialogList(BgrDialogList::Alignment, combo, false);
  EXPECT_EQ(items(), (Items{"Center", "Left", "Right"}));
  EXPECT_EQ(bgrDialogListText(BgrDialogList::LegendPosition, 2), nullptr) << "its strings are absent";
  // Three alignments are in the combo before this call, so an empty result means the old entries
  // go even when there are none to add.
  bgrFillDialogList(BgrDialogList::LegendPosition, combo, false);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(bgrDialogListValue(BgrDialogList::RoundToUnit, "Days"), 99);
}

TEST_F(DialogLists, RotationTextsTakeAnyAngle) {
  // Angles are tenths of a degree and whole turns drop out: 4050 is 3600 + 450, so it reads as 45
  // degrees left, and -450 is the same as 3150, 45 degrees right. 2000 is no multiple of 450 and
  // still gets a text.
  struct Case {
    int32_t angle;
    const char* text;
  } cases[] = {{0, "(None)"},          {4050, "45 Degrees Left"},  {450, "45 Degrees Left"},
               {900, "90 Degrees Left"}, {2000, "90 Degrees Right"}, {-450, "45 Degrees Right"},
               {-4050, "45 Degrees Right"}, {3600, "(None)"}};
  for (const Case& c : cases) EXPECT_STREQ(bgrRotationText(c.angle), c.text) << c.angle;
  EXPECT_EQ(bgrRotationFromText("90 Degrees Right"), 2700);
  EXPECT_EQ(bgrRotationFromText("45 Degrees Right"), 3150);
  EXPECT_EQ(bgrRotationFromText("sideways"), -1);
  bgrFillRotationList(combo);
  EXPECT_EQ(items(), (Items{"(None)", "45 Degrees Left", "90 Degrees Left", "45 Degrees Right", "90 Degrees Right"}));
}

TEST_F(DialogLists, RoundToUnitsAreOfferedByDataTypeAndFixedForStringsAndNumbers) {
  for (int16_t type : {1, 2, 3, 4, 5}) {
    // Types 1 and 2 leave the combo disabled, so it is enabled again before each pass to keep one
    // type's result out of the next.
    EnableWindow(combo, TRUE);
    bgrFillRoundToUnitList(combo, type);
    EXPECT_EQ(IsWindowEnabled(combo) != FALSE, type > 2) << type;
    EXPECT_TRUE(items().empty()) << "the unit names are absent";
  }
}

TEST_F(DialogLists, ConversionsAndQuoting) {
  EXPECT_EQ(bgrDataTypeFromIndex(0), 1);
  EXPECT_EQ(bgrDataTypeFromIndex(4), 5);
  // Indexes count from 0 and types from 1; index 5 is past the last type and gives 0, while an
  // unknown type gives index 5.
  EXPECT_EQ(bgrDataTypeFromIndex(5), 0);
  EXPECT_EQ(bgrIndexFromDataType(3), 2);
  EXPECT_EQ(bgrIndexFromDataType(9), 5);
  EXPECT_STREQ(bgrColumnTypeText(1), "char(255)");
  EXPECT_STREQ(bgrColumnTypeText(3), "datetime");
  EXPECT_STREQ(bgrColumnTypeText(4), "date");
  EXPECT_STREQ(bgrColumnTypeText(5), "time");
  EXPECT_EQ(bgrColumnTypeText(6), nullptr);
  EXPECT_EQ(bgrCheckTextSelector(9), 9);
  EXPECT_EQ(bgrCheckTextSelector(10), 99);

  // The quoted text a~"b needs 4 characters and the terminator, so size 5 just fits. At size 3 the
  // tilde alone would still fit but is left out, because the escape and its quote are written
  // together or not at all.
  struct Case {
    int32_t size;
    int16_t result;
    const char* quoted;
  } cases[] = {{5, 0, "a~\"b"}, {4, -3, "a~\""}, {3, -3, "a"}, {1, -3, ""}};
  for (const Case& c : cases) {
    char buffer[8];
    // The filler makes a write past the given size visible: the byte at index size must still be
    // 'x', and the largest size, 5, stays inside the 8 bytes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(bgrQuoteForSyntax("a\"b", buffer, c.size), c.result) << c.size;
    EXPECT_STREQ(buffer, c.quoted) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "nothing past the given size";
  }
  char buffer[4];
  EXPECT_EQ(bgrQuoteForSyntax(nullptr, buffer, 4), -1);
  EXPECT_EQ(bgrQuoteForSyntax("a", buffer, 0), -2);
}

}  // namespace
