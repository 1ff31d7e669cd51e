// Graph attributes through Modify and Describe: a table of statements and
// the answers Describe then gives, the routing of the nine text prefixes to
// their text blocks, the words that fail, the range that changes only when
// it differs, the values list's aggregate slots and the attribute list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "props/tests/describe_fixture.h"

namespace {

// The graph sets only category and values, so the title, legend, series and text words in the
// tests start without a value from the source.
const char* const kGraph =
    "release 6;\r\n"
    "gridform(units=1 processing=0 color=16777215)\r\n"
    "header(height=20)\r\n"
    "detail(height=24)\r\n"
    "summary(height=200)\r\n"
    "table(column=(type=char(10) name=region dbname=\"s.region\")\r\n"
    "      column=(type=long name=sales dbname=\"s.sales\"))\r\n"
    "column(band=detail id=1 name=region x=\"1\" y=\"2\" width=\"60\" height=\"16\")\r\n"
    "graph(band=summary name=gr1 x=\"1\" y=\"2\" width=\"300\" height=\"150\" category=\"region\" "
    "values=\"sales\")\r\n"
    "data(\"North\" 10 \"South\" 20)\r\n";

class GraphAttributesTest : public DescribeTest {
 protected:
  // A test whose source failed to compile never made a window, so window_ is still 0 and nothing
  // is destroyed.
  void TearDown() override {
    if (window_ != 0) DestroyWindow(window_);
  }

  // Fills report_, which modify and describe work on, so a test calls this first and asserts the
  // result. It keeps one window for TearDown, so it is meant for one call per test.
  GraphObject* shown() {
    report_ = withRows(kGraph);
    if (report_ == nullptr) return nullptr;
    window_ = testControlWindow(report_);
    return objectAs<GraphObject>(gfPropNamedObject(report_, "gr1"));
  }

  std::string modify(const std::string& text) { return modifyError(report_, text); }
  std::string describe(const std::string& request) { return describeAnswer(report_, request); }

  ReportObject* report_ = nullptr;

 private:
  HWND window_ = 0;
};

// Reads the constant behind a compiled attribute. An expression without an integer root gives -1,
// as would a stored -1, so the tests store positive values when they check through here.
int32_t constantOf(const CompiledExpr* value) {
  const auto* integer = exprRootAs<IntegerRoot>(value);
  return integer != nullptr ? integer->defaultValue : -1;
}

struct Case {
  const char* statement;
  const char* request;
  const char* answer;
};

// All rows run in turn on one report, so each statement also meets the settings of the rows before
// it.
TEST_F(GraphAttributesTest, SettingsReadBack) {
  ASSERT_NE(shown(), nullptr);
  // The request is kept apart from the statement because it leaves out the value. Quoted texts
  // come back without their quotes, and 100.5 keeps its fraction.
  const std::vector<Case> cases = {
      {"gr1.title='Sales'", "gr1.title", "Sales"},
      {"gr1.graphtype=7", "gr1.graphtype", "7"},
      {"gr1.x=20", "gr1.x", "20"},
      {"gr1.height=90", "gr1.height", "90"},
      {"gr1.legend=2", "gr1.legend", "2"},
      {"gr1.depth=30", "gr1.depth", "30"},
      {"gr1.shadecolor=8", "gr1.shadecolor", "8"},
      {"gr1.series='region'", "gr1.series", "region"},
      {"gr1.series.sort=1", "gr1.series.sort", "1"},
      {"gr1.category.sort=2", "gr1.category.sort", "2"},
      {"gr1.category.label='Region'", "gr1.category.label", "Region"},
      {"gr1.values.maximumvalue=100.5", "gr1.values.maximumvalue", "100.5"},
      {"gr1.values.shadebackedge=1", "gr1.values.shadebackedge", "1"},
      {"gr1.series.majordivisions=4", "gr1.series.majordivisions", "4"},
      {"gr1.sizetodisplay=1", "gr1.sizetodisplay", "1"},
      {"gr1.hidesnaked=1", "gr1.hidesnaked", "1"},
      {"gr1.moveable=1", "gr1.moveable", "1"},
      {"gr1.slideleft=yes", "gr1.slideleft", "yes"},
      {"gr1.range=3", "gr1.range", "3"},
      {"gr1.visible=0", "gr1.visible", "0"},
      {"gr1.values='sales * 2'", "gr1.values", "sales * 2"},
      {"gr1.values.labeldispattr.font.face='Arial'", "gr1.values.labeldispattr.font.face", "Arial"},
      {"gr1.values.dispattr.font.face='Courier'", "gr1.values.dispattr.font.face", "Courier"},
      {"gr1.title.dispattr.format='0.0'", "gr1.title.dispattr.format", "0.0"},
      {"gr1.pie.dispattr.font.width=7", "gr1.pie.dispattr.font.width", "7"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(modify(item.statement), "") << item.statement;
    EXPECT_EQ(describe(item.request), item.answer) << item.statement;
  }
  // Type, name and band can be read although Modify refuses them. The label block of values got a
  // font face above but no height, so the height answers "?".
  EXPECT_EQ(describe("gr1.type gr1.name gr1.band gr1.values.labeldispattr.font.height"), "graph\ngr1\nsummary\n?");
}

// Each block gets its own number, 1 for the first route up to 9 for the last, so a value landing
// in a neighbouring block shows up as a wrong number.
TEST_F(GraphAttributesTest, EachTextPrefixReachesItsOwnTextBlock) {
  GraphObject* graph = shown();
  ASSERT_NE(graph, nullptr);
  const struct {
    const char* prefix;
    // A pointer to member lets the loop look into the graph itself. Describe alone would not do:
    // if setting and reading took the same wrong route, they would still agree.
    GraphTextPart GraphObject::*part;
  } routes[] = {
      {"category.dispattr.", &GraphObject::categoryText}, {"category.labeldispattr.", &GraphObject::categoryLabel},
      {"values.dispattr.", &GraphObject::valuesText},     {"values.labeldispattr.", &GraphObject::valuesLabel},
      {"series.dispattr.", &GraphObject::seriesText},     {"series.labeldispattr.", &GraphObject::seriesLabel},
      {"title.dispattr.", &GraphObject::titleText},       {"legend.dispattr.", &GraphObject::legendText},
      {"pie.dispattr.", &GraphObject::pieText},
  };
  int32_t alignment = 1;
  for (const auto& route : routes) {
    const std::string word = std::string("gr1.") + route.prefix + "alignment";
    EXPECT_EQ(modify(word + "=" + std::to_string(alignment)), "") << route.prefix;
    EXPECT_EQ(constantOf((graph->*route.part).alignment), alignment) << route.prefix;
    EXPECT_EQ(describe(word), std::to_string(alignment)) << route.prefix;
    ++alignment;
  }
  EXPECT_EQ(modify("gr1.legend.dispattr.font.weight=700"), "");
  EXPECT_EQ(constantOf(graph->legendText.font.weight), 700);
  // Setting the weight must leave the height of the same font unset, which constantOf reports as
  // -1.
  EXPECT_EQ(constantOf(graph->legendText.font.height), -1);
}

// The statements fail for different reasons: foo is no text prefix, values takes no sort, size is
// no text word, name, type, band and attributes cannot be set, and the last two carry a value of
// the wrong kind.
TEST_F(GraphAttributesTest, UnknownAndReadOnlyWordsFail) {
  ASSERT_NE(shown(), nullptr);
  for (const char* statement : {"gr1.foo.dispattr.alignment=1", "gr1.values.sort=1", "gr1.values.dispattr.size=1",
                                "gr1.name='g'", "gr1.type='g'", "gr1.band='detail'", "gr1.attributes='x'",
                                "gr1.values.label=3", "gr1.range=x"}) {
    EXPECT_NE(modify(statement), "") << statement;
  }
  // The same word works under category, so the failure above comes from the values prefix and not
  // from sort itself.
  EXPECT_EQ(modify("gr1.category.sort=1"), "");
  // "!" answers a word that does not exist here, while "?" answers a known word that has no value.
  EXPECT_EQ(describe("gr1.values.sort"), "!");
  EXPECT_EQ(describe("gr1.pie.dispattr.size"), "!");
}

TEST_F(GraphAttributesTest, TheSameRangeAgainChangesNothing) {
  GraphObject* graph = shown();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(modify("gr1.range=3"), "");
  EXPECT_EQ(graph->range, 3);
  EXPECT_EQ(modify("gr1.range=3"), "");
  EXPECT_EQ(graph->range, 3);
  // A negative range is stored as it stands, neither refused nor raised to 0.
  EXPECT_EQ(modify("gr1.range=-1"), "");
  EXPECT_EQ(describe("gr1.range"), "-1");
}

TEST_F(GraphAttributesTest, AValuesListWithAggregatesKeepsItsSlots) {
  GraphObject* graph = shown();
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(modify("gr1.values='sum(sales for graph), count(sales for graph)'"), "");
  // The sum and the count take one slot each. Only the difference is checked, since the position
  // of the first slot is not what matters here.
  EXPECT_EQ(graph->aggregatesAfter - graph->aggregatesBefore, 2);
  // A list without aggregates must put both marks back to 0; otherwise the graph would still claim
  // the two slots of the list it replaced.
  ASSERT_EQ(modify("gr1.values='sales'"), "");
  EXPECT_EQ(graph->aggregatesBefore, 0);
  EXPECT_EQ(graph->aggregatesAfter, 0);
}

TEST_F(GraphAttributesTest, TheAttributeListHoldsEveryWordAndThePrefixedTextWords) {
  ASSERT_NE(shown(), nullptr);
  const std::string answer = describe("gr1.attributes");
  // Describe parts the answers to several requests with newlines, so a newline inside the list
  // would read as the start of another answer.
  EXPECT_EQ(answer.find('\n'), std::string::npos);
  std::vector<std::string> words;
  std::stringstream stream(answer);
  for (std::string word; std::getline(stream, word, '\t');) words.push_back(word);
  // The list has 105 words of its own and 18 text words under each of the nine prefixes, 105 + 162
  // = 267. Adding a graph word or a text word changes this count.
  ASSERT_EQ(words.size(), 105u + 9u * 18u);
  EXPECT_EQ(words.front(), "attributes");
  auto has = [&](const char* word) { return std::find(words.begin(), words.end(), word) != words.end(); };
  for (const char* word : {"hidesnaked", "values.shadebackedge", "category.sort", "category.dispattr.backcolor",
                           "pie.dispattr.textcolor", "series.labeldispattr.font.face"}) {
    EXPECT_TRUE(has(word)) << word;
  }
  // The list must agree with Modify and Describe, which both refuse values.sort.
  EXPECT_FALSE(has("values.sort"));
  // The 15 characters are "1" and a newline for x, the ten of "attributes", a tab and the first
  // two letters of the next word.
  EXPECT_EQ(describe("gr1.x gr1.attributes").substr(0, 15), "1\nattributes\tba");
}

}  // namespace
