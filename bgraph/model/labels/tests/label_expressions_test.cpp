// Display items: the text part of each, the label expressions a new graph
// gives them, and filling only the empty ones, the pie legend with its own.
#include <gtest/gtest.h>

#include <string>

#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"

namespace {

// Checks which text part stands behind each display item and which expression it starts with. The
// helper reads an item's expression, giving an empty string for a missing part as well as for an
// unset text, so the test asserts separately that the parts exist.
std::string expressionOf(int16_t item, const BgrGraph* graph) {
  const BgrTextPart* part = bgrDisplayItemPart(item, graph);
  return part && part->labelExpression.text ? part->labelExpression.text : "";
}

TEST_F(GraphTest, DisplayItemsStartWithTheirDefaultExpressions) {
  const char* expected[BGR_DISPLAY_ITEMS] = {
      "title",    "seriesaxislabel", "categoryaxislabel", "valuesaxislabel", "series",
      "category", "value",           "series",            "if(seriescount > 1, series,string(percentofseries,\"0.00%\"))"};
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) {
    ASSERT_NE(bgrDisplayItemPart(item, graph), nullptr) << item;
    EXPECT_EQ(expressionOf(item, graph), expected[item - 1]) << item;
  }
  EXPECT_EQ(bgrDisplayItemPart(0, graph), nullptr);
  EXPECT_EQ(bgrDisplayItemPart(10, graph), nullptr);
  // Items 8 and 9 are not parts of their own: they lead to the legend's text part and the graph's
  // pie label part.
  EXPECT_EQ(bgrDisplayItemPart(8, graph), graph->legend->textPart);
  EXPECT_EQ(bgrDisplayItemPart(9, graph), graph->pieLabelPart);

  bgrSetGraphType(12, 0, graph);
  // Items 8 and 1 are emptied and item 6 gets its own text, so one fill shows both outcomes: empty
  // ones replaced, others kept.
  bgrSetLabelExpression("", bgrDisplayItemPart(8, graph));
  bgrSetLabelExpression("", bgrDisplayItemPart(1, graph));
  bgrSetLabelExpression("mine", bgrDisplayItemPart(6, graph));
  bgrFillDefaultLabelExpressions(graph);
  EXPECT_EQ(expressionOf(8, graph), "category") << "a pie graph's legend";
  EXPECT_EQ(expressionOf(1, graph), "title");
  EXPECT_EQ(expressionOf(6, graph), "mine") << "set expressions stay";
}

}  // namespace
