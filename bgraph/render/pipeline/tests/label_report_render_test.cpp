// A rendering whose texts come from a live label report, as in the
// product: the legend names the series and the category axis the
// categories, each read back through its display item's expression.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value_text.h"
#include "platform/gdi/tests/canvas.h"

namespace {

class LabelReportRender : public LabelReportTest {
 protected:
  void SetUp() override {
    bgrInstallTextDrawer();
    bgrSetLabelSource(bgrReportLabelSource());
  }
  void TearDown() override { bgrSetLabelSource(nullptr); }

  // The texts of the text elements of `part`, in the order they were added.
  std::vector<std::string> textsOf(const BgrPart* part) const {
    std::vector<std::string> texts;
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next) {
      auto* text = dynamic_cast<BgrTextElement*>(static_cast<BgrShape*>(link));
      if (text && text->part == part) texts.push_back(bgrValueDisplayText(text->value, nullptr));
    }
    return texts;
  }
};

TEST_F(LabelReportRender, LegendAndAxisTextsComeFromTheReport) {
  bgrSetGraphType(BGR_TYPE_COLUMN, 0, graph);
  for (const char* name : {"North", "South"}) {
    BgrSeries* series = bgrGraphSeries(bgrAddSeries(name, 0, graph), graph);
    bgrSeriesAddPointText(series, 0, "Q1", 10);
    bgrSeriesAddPointText(series, 0, "Q2", 30);
  }
  setExpression(6, "'Quarter ' + category");
  Canvas canvas(400, 300);
  ASSERT_EQ(bgrPaintGraph(canvas.dc(), canvas.dc(), 0, 0, 400, 300, graph), 0);
  EXPECT_EQ(textsOf(graph->legend), (std::vector<std::string>{"North", "South"}));
  EXPECT_EQ(textsOf(graph->categoryAxis), (std::vector<std::string>{"Quarter Q1", "Quarter Q2"}));
  EXPECT_FALSE(textsOf(graph->valuesAxis).empty());
  EXPECT_EQ(graph->labelReport, HWND{}) << "the report lives only during the rendering";
}

}  // namespace
