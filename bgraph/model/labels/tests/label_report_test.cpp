// The hidden label report: its generated source for a default column graph,
// texts that must stay literal however hostile, cuts that keep escapes
// whole, a bad expression told once and never in a box, and the report
// kept until its source changes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/labels/label_source.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/text/text_part.h"
#include "control/api/item_setters.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"

namespace {

// Checks the hidden label report from its generated source to the live window made from it.
// Expressions and formats are set on the display items' text parts, the report is created or
// brought up to date, and its cells, field properties and error notifications are read back.
// Window handles tell whether a report was kept or replaced. The golden source is read in binary,
// so line ends are compared too.
std::string golden(const char* name) {
  std::ifstream file(std::string(GF_TESTDATA) + "/bgraph/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The text between `before` and `after` in `source`.
std::string between(const std::string& source, const std::string& before, const std::string& after) {
  // The search for `after` starts behind `before`, and a failed search gives a marker text, so a
  // comparison fails with a readable reason.
  const std::size_t start = source.find(before);
  if (start == std::string::npos) return "(missing)";
  const std::size_t end = source.find(after, start + before.size());
  if (end == std::string::npos) return "(unterminated)";
  return source.substr(start + before.size(), end - start - before.size());
}

TEST_F(LabelReportTest, ADefaultColumnGraphHasTheGoldenSourceAndItsFieldsAnswer) {
  std::string source;
  ASSERT_EQ(bgrBuildLabelSource(graph, &source), 0);
  EXPECT_EQ(source, golden("label_source_column.txt"));

  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) EXPECT_GT(bgrLabelColumn(item, graph), 1000) << item;
  // 0 is the answer for items outside 1..9.
  EXPECT_EQ(bgrLabelColumn(0, graph), 0);
  EXPECT_EQ(bgrLabelColumn(10, graph), 0);

  gfApiSetItemString(graph->labelReport, 1, 1, "Sales 2026");
  EXPECT_EQ(label(1), "Sales 2026");
  // The new expression changes the source, so the next create makes a new report. The title must
  // therefore be written again, through the handle fetched afterwards.
  setExpression(1, "title + ' (' + string(seriescount) + ')'");
  const double three = 3;
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  HWND window = 0;
  ASSERT_EQ(bgrLabelReportWindow(&window, graph), 0);
  gfApiSetItemString(window, 1, 1, "Sales");
  // Column 16 is the series count the expression reads, hence the "(3)" in the label.
  gfApiSetItemNumber(window, 1, 16, &three);
  EXPECT_EQ(label(1), "Sales (3)");
  EXPECT_EQ(responder.boxes, 0);
}

TEST_F(LabelReportTest, HostileExpressionsAndFormatsStayLiteral) {
  struct Case {
    const char* expression;
    const char* label;
  };
  // The expression language resolves its own tilde escapes when it evaluates: `~~` gives one
  // tilde, `~"` a quote and `~n` a line break. The labels therefore show the evaluated text, while
  // quotes and parentheses inside a literal stay text.
  const Case cases[] = {
      {R"('say "hi"')", R"(say "hi")"},
      {R"('back\slash\')", R"(back\slash\)"},
      {R"('one ~~ tilde, ~~" a tilde and a quote')", R"(one ~ tilde, ~" a tilde and a quote)"},
      {R"('~n stays two characters')", "\n stays two characters"},
      {R"('" ) compute(band=detail name=evil expression="1')", R"(" ) compute(band=detail name=evil expression="1)"},
      {R"('~" name=displaytitle release 3;')", R"(" name=displaytitle release 3;)"},
      {R"("it's")", "it's"},
  };
  for (const Case& c : cases) {
    setExpression(1, c.expression);
    EXPECT_EQ(label(1), c.label) << c.expression;
  }

  // A format that would close its quotes and set the expression instead
  // reaches the field as its format, the expression untouched.
  const char* hostileFormat = R"(@" expression="'owned'" format="~)";
  setExpression(1, "'mine'");
  shStringAssignText(hostileFormat, &bgrDisplayItemPart(1, graph)->displayFormat);
  EXPECT_NE(label(1), "owned");
  // Reading the format back unchanged shows that the escaping is undone exactly once, when the
  // source is read.
  EXPECT_EQ(describe(graph->labelReport, "displaytitle.format"), hostileFormat);
  EXPECT_EQ(describe(graph->labelReport, "displaytitle.expression"), "'mine'");
  EXPECT_EQ(describe(graph->labelReport, "displaypie.expression"),
            R"(if(seriescount > 1, series,string(percentofseries,"0.00%")))");
  EXPECT_EQ(responder.boxes, 0);
  EXPECT_EQ(itemErrorsHeard(), 0);
}

TEST_F(LabelReportTest, CutsKeepEveryEscapeWhole) {
  struct Case {
    const char* escaped;
    std::size_t room;
    std::size_t head;
  };
  // Room 8 leaves 7 characters beside the NUL. In `abcdef~"` the seventh is a tilde whose partner
  // would be lost, so 6 remain; in `abcde~"x` the pair ends at the seventh and is kept. Eight
  // tildes are cut to three pairs.
  const Case cases[] = {
      {"abc", 8, 3},     {"abcdefgh", 8, 7}, {"abcdef~\"", 8, 6}, {"abcde~\"x", 8, 7},
      {"~~~~~~~~", 8, 6}, {"x~~~~~~~", 8, 7}, {"", 8, 0},          {"abc", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(bgrEscapedHeadLength(c.escaped, c.room), c.head) << c.escaped;

  // 10,000 tildes escape to 20,000 characters: the cut keeps 4,095 whole
  // escapes and the quotes around them.
  setExpression(1, std::string(10000, '~'));
  std::string source;
  ASSERT_EQ(bgrBuildLabelSource(graph, &source), 0);
  const std::string kept = between(source, "expression=\"", "\" name=displaytitle ");
  // The room of 8192 leaves 8191 bytes for text, an odd number, so one more byte is given up to
  // end on a whole pair.
  EXPECT_EQ(kept.size(), 8190u);
  EXPECT_EQ(kept.find_first_not_of('~'), std::string::npos);
  // The source goes on with its usual properties after the cut, so the closing quote still closes
  // the expression.
  EXPECT_EQ(between(source, "\" name=displaytitle ", "\n compute(").substr(0, 12), "  font.face=");
}

TEST_F(LabelReportTest, ABadExpressionIsToldOnceAndOpensNoBox) {
  // Starts at a value the notification does not carry, so the 0 expected below shows that the
  // handler ran.
  int16_t row = -1;
  std::string message;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_ITEMERROR) return 0;
    row = static_cast<int16_t>(gfEventArgInt(recordOf(owner), 1));
    message = gfEventArgText(recordOf(owner), 3);
    return 0;
  };
  setExpression(7, "value +");
  setExpression(1, "'the title'");
  // Creation succeeds although one expression is bad; only that item's label is empty.
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(label(7), "") << "the graph goes without that label";
  EXPECT_EQ(label(1), "the title");
  EXPECT_EQ(itemErrorsHeard(), 1);
  EXPECT_EQ(row, 0);
  // The message starts with the name of the failing computed field, which tells the listener which
  // label is meant.
  EXPECT_EQ(message.rfind("displayvalues: ", 0), 0u) << message;

  // Kept, destroyed and made again from the same source: still told once.
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  // What has been told is remembered beyond the report window, so making the window again does not
  // repeat the notification.
  bgrDestroyLabelReport(graph);
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(itemErrorsHeard(), 1);
  EXPECT_EQ(responder.boxes, 0);

  setExpression(7, "value");
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(itemErrorsHeard(), 1);
  setExpression(7, "value + + 1");
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(itemErrorsHeard(), 2) << "a new bad expression is told again";
  EXPECT_EQ(responder.boxes, 0);
}

TEST_F(LabelReportTest, TheReportIsKeptUntilAnExpressionOrFormatChanges) {
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  const HWND first = graph->labelReport;
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(graph->labelReport, first);

  setExpression(5, "series + '!'");
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  const HWND second = graph->labelReport;
  EXPECT_NE(second, first);
  EXPECT_FALSE(IsWindow(first));

  // Only the format changes here; it is part of the source too, so it is enough to replace the
  // report.
  shStringAssignText("@@@", &bgrDisplayItemPart(5, graph)->displayFormat);
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_NE(graph->labelReport, second);

  const HWND third = graph->labelReport;
  bgrDestroyLabelReport(graph);
  EXPECT_FALSE(IsWindow(third));
  HWND window = 0;
  // Asking for the window makes a report when there is none.
  ASSERT_EQ(bgrLabelReportWindow(&window, graph), 0);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(LabelReportTest, FieldTypesFollowTheirExpressionsAndADetachedReportOutlivesTheGraphsHold) {
  int16_t type = 0;
  EXPECT_EQ(bgrLabelColumnType(1, &type, graph), -1) << "no report yet";
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  struct Case {
    int16_t item;
    int16_t type;
  };
  // Items 1 and 9, whose expressions give text, answer 1; item 7, whose expression is the numeric
  // value, answers 2.
  for (const Case& c : {Case{1, 1}, Case{7, 2}, Case{9, 1}}) {
    ASSERT_EQ(bgrLabelColumnType(c.item, &type, graph), 0) << c.item;
    EXPECT_EQ(type, c.type) << c.item;
  }

  HWND detached = 0;
  ASSERT_EQ(bgrDetachLabelReport(owner, &detached, graph), 0);
  // After detaching, the graph no longer owns the window, so this leaves it alone and the test
  // must destroy it at the end.
  bgrDestroyLabelReport(graph);
  EXPECT_EQ(graph->labelReport, 0);
  EXPECT_TRUE(IsWindow(detached)) << "the new parent's now";
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_NE(graph->labelReport, detached);
  DestroyWindow(detached);
}

}  // namespace
