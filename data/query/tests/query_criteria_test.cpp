// Typing criteria: the grammar's table of accepted and refused texts, the
// connector rule, and the rules of columns that require criteria.
#include <gtest/gtest.h>

#include <vector>

#include "control/helpers/control_resources.h"
#include "data/query/tests/query_fixture.h"
#include "platform/responder.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"

namespace {

struct ParseCase {
  uint8_t type;
  const char* typed;
  const char* entries;  // "refused" when the text is refused
};

TEST_F(QueryTest, CriterionGrammar) {
  const ParseCase cases[] = {
      {DATATYPE_NUMBER, "5", "1:=*|3:5"},
      {DATATYPE_LONG, "> 100", "1:>|3:100"},
      {DATATYPE_NUMBER, ">= -2.5", "1:>=|3:-2.5"},
      {DATATYPE_NUMBER, "<> 7", "1:<>|3:7"},
      {DATATYPE_NUMBER, "in (1, 2)", "1:in|3:(1,2)"},
      {DATATYPE_CHAR, "in (a, \"O'Brien\")", "1:in|3:('a','O''Brien')"},
      {DATATYPE_CHAR, "not like 'a%'", "1:not like|3:a%"},
      {DATATYPE_CHAR, "like a%", "1:like|3:a%"},
      {DATATYPE_CHAR, "not abc", "1:=*|3:not abc"},
      {DATATYPE_CHAR, "smith and sons", "1:=*|3:smith and sons"},
      {DATATYPE_CHAR, "<> 'x'", "1:<>|3:x"},
      {DATATYPE_CHAR, "> (0) or (1=1", "1:>|3:(0) or (1=1"},
      // Number columns take numbers and nothing else.
      {DATATYPE_NUMBER, "abc", "refused"},
      {DATATYPE_NUMBER, "> (0) or (1=1", "refused"},
      {DATATYPE_NUMBER, "'1) or (1=1'", "refused"},
      {DATATYPE_NUMBER, "5; delete from t", "refused"},
      {DATATYPE_NUMBER, "5 6", "refused"},
      {DATATYPE_NUMBER, "in (1, 'a')", "refused"},
      {DATATYPE_DECIMAL, "not 5", "refused"},
      {DATATYPE_CHAR, "in (1, 2)", "refused"},
      {DATATYPE_CHAR, "in (a, b", "refused"},
      {DATATYPE_CHAR, "'a' b", "refused"},
      {DATATYPE_CHAR, "!= 5", "refused"},
      {DATATYPE_CHAR, ">", "refused"},
      {DATATYPE_CHAR, "or x", "refused"},  // no earlier criterion
  };
  for (const ParseCase& c : cases) {
    ReportObject* report = queryReport({c.type}, "select a from t");
    const int refused = gfQuerySetCriterion(report, c.typed, 1, 0);
    EXPECT_EQ(refused != 0 ? std::string("refused") : entries(report, 1, 0), c.entries) << c.typed;
    if (refused != 0) {
      EXPECT_EQ(entries(report, 1, 0), "-") << c.typed;
    }
  }
}

// Records the error dialogs shown, by caption and the text of the shown
// control, and closes each with OK.
class BoxRecorder : public Responder {
 public:
  void dialog(HWND dialog) override {
    char caption[64] = "";
    char text[256] = "";
    GetWindowText(dialog, caption, sizeof caption);
    GetDlgItemText(dialog, GF_IDC_ERROR_STATIC, text, sizeof text);
    boxes.push_back(std::string(caption) + ": " + text);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  }
  std::vector<std::string> boxes;
};

TEST_F(QueryTest, ANumberColumnTellsTheUserWhatItRefuses) {
  BoxRecorder recorder;
  const ScopedResponder scoped(recorder);
  ReportObject* report = queryReport({DATATYPE_NUMBER, DATATYPE_CHAR}, "select a, b from t");
  report->modeFlags &= ~MODE_NO_MESSAGE_BOXES;
  EXPECT_EQ(gfQuerySetCriterion(report, "> 0 or 1=1", 1, 0), 1);
  EXPECT_EQ(gfQuerySetCriterion(report, "> 5", 1, 0), 0);
  EXPECT_EQ(gfQuerySetCriterion(report, "'a", 2, 0), 0);
  const std::vector<std::string> expected = {"Gridform Error: The criterion of a number column must be a number."};
  EXPECT_EQ(recorder.boxes, expected);
}

TEST_F(QueryTest, ConnectorNeedsAnEarlierCriterion) {
  ReportObject* report = queryReport({DATATYPE_LONG, DATATYPE_LONG}, "select a, b from t");
  EXPECT_EQ(gfQuerySetCriterion(report, "or 3", 2, 0), 1);
  ASSERT_EQ(gfQuerySetCriterion(report, "5", 1, 0), 0);
  EXPECT_EQ(gfQuerySetCriterion(report, "OR > 3", 2, 0), 0);
  EXPECT_EQ(entries(report, 2, 0), "2:or|1:>|3:3");
  EXPECT_EQ(gfQuerySetCriterion(report, "and 4", 1, 1), 0);  // an earlier row counts
  EXPECT_EQ(gfQuerySetCriterion(report, "", 1, 1), 0);
  EXPECT_EQ(entries(report, 1, 1), "-");
}

TEST_F(QueryTest, RequiredColumnRules) {
  struct Case {
    const char* row0;
    const char* row1;
    int ok;
  };
  const Case cases[] = {
      {"> 5", "", 0},    // no "="
      {"= 5", "> 6", 0},  // another operator ORed with it
      {"5", "", 1},
      {"5", "6", 1},
  };
  for (const Case& c : cases) {
    ReportObject* report = queryReport({DATATYPE_LONG}, "select a from t");
    gfQuerySetCriterion(report, c.row0, 1, 0);
    gfQuerySetCriterion(report, c.row1, 1, 1);
    EXPECT_EQ(gfQueryColumnRequiredOk(report, 1), c.ok) << c.row0 << " / " << c.row1;
  }

  // A required column refuses the text that spoils it but keeps it; an
  // emptied cell that would spoil it keeps its old criterion.
  ReportObject* report = queryReport({DATATYPE_LONG}, "select a from t");
  require(report, 1);
  EXPECT_EQ(gfQuerySetCriterion(report, "> 5", 1, 0), 1);
  EXPECT_EQ(entries(report, 1, 0), "1:>|3:5");
  EXPECT_EQ(gfQuerySetCriterion(report, "= 5", 1, 0), 0);
  EXPECT_EQ(gfQuerySetCriterion(report, "", 1, 0), 1);
  EXPECT_EQ(entries(report, 1, 0), "1:=|3:5");
}

TEST_F(QueryTest, CheckRequiredJudgesEachColumnByItsOwnCriteria) {
  ReportObject* report = queryReport({DATATYPE_LONG, DATATYPE_LONG, DATATYPE_LONG}, "select a, b, c from t");
  require(report, 1);
  require(report, 2);
  // Column 1 ORs two rows; column 2 has one other operator, in a later row.
  gfQuerySetCriterion(report, "5", 1, 0);
  gfQuerySetCriterion(report, "6", 1, 1);
  gfQuerySetCriterion(report, "> 3", 2, 1);
  int32_t row = 0;
  int16_t column = 0;
  char name[41] = "";
  gfQueryCheckRequired(report, &row, &column, name, 0, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);

  gfQuerySetCriterion(report, "= 1", 2, 0);
  report->table->columns[2].object->name = shStrDup(heap, "b_col", kDefinitionTag);
  gfQueryCheckRequired(report, &row, &column, name, 0, 1);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 2);
  EXPECT_STREQ(name, "b_col");

  // A required column without criteria fails at once.
  ReportObject* bare = queryReport({DATATYPE_LONG, DATATYPE_LONG}, "select a, b from t");
  require(bare, 2);
  row = column = 0;
  gfQueryCheckRequired(bare, &row, &column, nullptr, 0, 1);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
}

}  // namespace
