// The GRAPH statement: each of the nine text-part prefixes, in any case,
// reaches its own text part; the three axes take their values by kind; the
// rejects; and which values two graphs share.
#include <gtest/gtest.h>

#include <string>

#include "expr/tree/expr_tree.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "model/tests/compile_fixture.h"
#include "model/tests/report_lookup.h"

namespace {

using GraphStatementTest = CompileTest;

// Both columns stand in one statement that ends in a line break, so a graph statement can be
// appended directly. The graph expressions below refer to these names: sales is a number, region a
// char(9).
const std::string kTable =
    "table(column=(type=number name=sales dbname=\"s.sales\") column=(type=char(9) name=region dbname=\"s.r\"))\r\n";

// Fixes the band and the four geometry values, so a test varies just the name and the tail. The
// caller supplies the attributes with their own quotes. The closing line break lets two results be
// joined into one source, as the sharing test does.
std::string graph(const std::string& name, const std::string& attributes) {
  return "graph(band=summary name=" + name + " x=\"1\" y=\"2\" width=\"300\" height=\"200\" " + attributes + ")\r\n";
}

TEST_F(GraphStatementTest, EveryTextPartPrefixReachesItsOwnPartInAnyCase) {
  const struct {
    const char* prefix;
    // A pointer to member ties the prefix to the field it must fill, so one loop body can check
    // nine different fields of the object.
    GraphTextPart GraphObject::*part;
  } prefixes[] = {
      {"category.dispattr.", &GraphObject::categoryText},  {"CATEGORY.LABELDISPATTR.", &GraphObject::categoryLabel},
      {"Values.DispAttr.", &GraphObject::valuesText},      {"values.labeldispattr.", &GraphObject::valuesLabel},
      {"series.dispattr.", &GraphObject::seriesText},      {"Series.LabelDispAttr.", &GraphObject::seriesLabel},
      {"TITLE.DISPATTR.", &GraphObject::titleText},        {"legend.dispattr.", &GraphObject::legendText},
      {"pie.dispattr.", &GraphObject::pieText},
  };
  for (const auto& prefix : prefixes) {
    SCOPED_TRACE(prefix.prefix);
    // The std::string copy makes the + chains below join text. For legend.dispattr. the first
    // piece becomes legend.dispattr.font.face="Arial".
    const std::string p = prefix.prefix;
    ReportObject* report = compiled(release6(
        kTable + graph("g", p + "font.face=\"Arial\" " + p + "font.width=\"7\" " + p + "textcolor=\"255\" " + p +
                                "format=\"0.0\" " + p + "displayexpression=\"'x'\" " + p + "Autosize=\"1\"")));
    ASSERT_NE(report, nullptr);
    auto* object = named<GraphObject>(report, "g");
    const GraphTextPart& part = object->*prefix.part;
    EXPECT_STREQ(part.font.face->text, "Arial");
    // The sub-attributes do not share one kind: the width is an integer that scales along the
    // horizontal axis, while the colour is a plain integer with 255 as its default value.
    EXPECT_EQ(exprRootAs<IntegerRoot>(part.font.width)->axis, AXIS_HORIZONTAL);
    EXPECT_EQ(exprRootAs<IntegerRoot>(part.textColor)->defaultValue, 255);
    EXPECT_EQ(part.format->head.type, ROOT_STRING);
    EXPECT_EQ(part.displayExpression->head.type, ROOT_STRING);
    EXPECT_NE(part.autoSize, nullptr);
    // A prefix routed to a neighbouring part would leave a non-null face there, so this loop
    // catches it and prints that neighbour's prefix. The face alone is compared for the other
    // eight parts.
    for (const auto& other : prefixes) {
      if (other.part != prefix.part) {
        EXPECT_EQ((object->*other.part).font.face, nullptr) << other.prefix;
      }
    }
  }
}

TEST_F(GraphStatementTest, GraphAttributesAndAxesTakeTheirValueKinds) {
  ReportObject* report = compiled(release6(
      kTable + graph("g", "graphtype=\"7\" title=\"Sales\" category=\"region\" series=\"'all'\" "
                          "values=\"sum(sales for graph), count(sales for graph)\" series.sort=\"1\" "
                          "category.sort=\"2\" legend=\"3\" overlappercent=\"10\" depth=\"20\" rotation=\"-30\" "
                          "elevation=\"40\" perspective=\"5\" spacing=\"60\" color=\"1\" backcolor=\"2\" "
                          "shadecolor=\"3\" border=\"1\" range=7000 sizetodisplay=1 moveable=1 hidesnaked=1 "
                          "values.autoscale=\"1\" values.label=\"Amount\" values.maximumvalue=\"99.5\" "
                          "values.minimumvalue=\"-1\" values.roundto=\"0.5\" values.shadebackedge=\"1\" "
                          "category.maxvaldatetime=\"2024-01-02 03:04:05\" category.minvaldatetime=\"2023-01-01\" "
                          "series.majortic=\"2\" series.minortic=\"3\" series.displayeverynlabels=\"4\"")));
  ASSERT_NE(report, nullptr);
  auto* object = named<GraphObject>(report, "g");
  EXPECT_EQ(object->range, 7000);
  // Compared whole instead of masked, so an extra flag fails as well. The three switches are
  // unquoted numbers in the statement, as range is.
  EXPECT_EQ(object->head.flags, OBJFLAG_SIZETODISPLAY | OBJFLAG_MOVEABLE | OBJFLAG_HIDESNAKED);
  EXPECT_STREQ(object->title->text, "Sales");
  // Two expressions separated by a comma, sum and count, become one list root.
  EXPECT_EQ(object->values->head.type, ROOT_LIST);
  EXPECT_EQ(exprRootAs<IntegerRoot>(object->rotation)->defaultValue, -30);
  EXPECT_EQ(exprRootAs<IntegerRoot>(object->x)->axis, AXIS_HORIZONTAL);
  EXPECT_EQ(exprRootAs<IntegerRoot>(object->height)->axis, AXIS_VERTICAL);
  EXPECT_EQ(object->valuesAxis.label->head.type, ROOT_STRING);
  EXPECT_EQ(object->valuesAxis.maximumValue->head.type, ROOT_NUMBER);
  // Number values have no default part: the text is the expression.
  const auto* roundTo = exprAs<NumberLiteralNode>(object->valuesAxis.roundTo->tree);
  ASSERT_NE(roundTo, nullptr);
  // Exact comparison works because 0.5 has an exact binary form; a value such as 0.1 would be a
  // poor choice here.
  EXPECT_EQ(roundTo->value, 0.5);
  EXPECT_EQ(object->valuesAxis.shadeBackEdge->head.type, ROOT_INTEGER);
  // The maximum was given with a time and the minimum as a bare date; both must end up as datetime
  // roots.
  EXPECT_EQ(object->categoryAxis.maximumDateTime->head.type, ROOT_DATETIME);
  EXPECT_EQ(object->categoryAxis.minimumDateTime->head.type, ROOT_DATETIME);
  EXPECT_EQ(exprRootAs<IntegerRoot>(object->seriesAxis.majorTick)->defaultValue, 2);
  EXPECT_EQ(exprRootAs<IntegerRoot>(object->seriesAxis.displayEveryNLabels)->defaultValue, 4);
  // values.label was given and series.label was not, so a null here shows that the axes do not
  // write into one another.
  EXPECT_EQ(object->seriesAxis.label, nullptr);
  EXPECT_NE(report->stateFlags & STATE_HAS_GRAPHS, 0u);
  EXPECT_NE(report->stateFlags & STATE_MOUSE_TRACKING, 0u);
}

TEST_F(GraphStatementTest, RejectsUnknownSubAttributesValuesSortMissingGeometryAndAttributeLists) {
  // Each entry breaks one rule: an unknown name after a prefix, a missing equals sign, a prefix
  // with nothing after it, a sort on the values axis, names that are no graph attributes, a quoted
  // range, no width, no band. The last two also lack a name, but that is not what fails them,
  // since a graph compiles without one.
  const std::string rejects[] = {
      graph("g", "title.dispattr.color=\"1\""),
      graph("g", "title.dispattr.font.face \"Arial\""),
      graph("g", "legend.dispattr.=\"1\""),
      graph("g", "values.sort=\"1\""),
      graph("g", "attributes=\"x\""),
      graph("g", "type=\"1\""),
      graph("g", "range=\"1\""),
      "graph(band=summary x=\"1\" y=\"2\" height=\"200\")\r\n",
      "graph(x=\"1\" y=\"2\" width=\"3\" height=\"200\")\r\n",
  };
  for (const std::string& statement : rejects) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(compile(release6(kTable + statement)), nullptr);
  }
  // The counterpart to the values.sort reject: the same attribute is accepted on the other two
  // axes.
  EXPECT_NE(compile(release6(kTable + graph("g", "series.sort=\"1\" category.sort=\"1\""))), nullptr) << error;
}

TEST_F(GraphStatementTest, TwoGraphsShareEqualTextsButNotNumbersDatesOrLists) {
  const std::string shared = "title=\"Sales\" values.label=\"Amount\" values.maximumvalue=\"10\" "
                             "values.majortic=\"2\" series.minvaldatetime=\"2024-01-01\" category=\"region\"";
  ReportObject* report = compiled(release6(kTable + graph("a", shared) + graph("b", shared)));
  ASSERT_NE(report, nullptr);
  auto* a = named<GraphObject>(report, "a");
  auto* b = named<GraphObject>(report, "b");
  // These compare addresses, not contents: equal texts and equal integers must lead to the very
  // same record.
  EXPECT_EQ(a->title, b->title);
  // Two users of one record give a shared value of 1, not 2.
  EXPECT_EQ(exprRootAs<StringRoot>(a->title)->shared, 1);
  EXPECT_EQ(a->valuesAxis.label, b->valuesAxis.label);
  EXPECT_EQ(a->valuesAxis.majorTick, b->valuesAxis.majorTick);
  // The source text is identical in both graphs, yet number, datetime and list values each get a
  // record of their own. Code that changes a value through one graph must therefore know which
  // kind it holds.
  EXPECT_NE(a->valuesAxis.maximumValue, b->valuesAxis.maximumValue);
  EXPECT_NE(a->seriesAxis.minimumDateTime, b->seriesAxis.minimumDateTime);
  EXPECT_NE(a->category, b->category);
}

}  // namespace
