// The label report as the source of the axes' tick labels: each tick is
// written into its context cell and the label expression's text read
// back, with the series or category context written first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/labels/tests/label_report_fixture.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_text.h"

namespace {

class ReportLabelSource : public LabelReportTest {
 protected:
  void SetUp() override {
    bgrSetLabelSource(bgrReportLabelSource());
    bgrSetGraphType(7, 0, graph);  // 3D, so that the series axis is walked too
    for (const char* name : {"North", "South"}) {
      BgrSeries* series = bgrGraphSeries(bgrAddSeries(name, 0, graph), graph);
      bgrSeriesAddPointText(series, 0, "Q1", 10);
      bgrSeriesAddPointText(series, 0, "Q2", 30);
    }
    bgrAutoscaleAxes(graph);
    ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  }
  void TearDown() override { bgrSetLabelSource(nullptr); }

  // The texts of every label of an ascending walk.
  std::vector<std::string> walk(BgrAxis* axis) {
    std::vector<std::string> texts;
    for (int16_t result = bgrAxisFirstLabel(axis); result == 0;) {
      texts.push_back(bgrValueDisplayText(axis->labelText, nullptr));
      BgrValue* shown = axis->labelText;
      result = bgrAxisNextLabel(axis);
      bgrDeleteObject(shown);
      if (axis->labelText == shown) axis->labelText = nullptr;
    }
    return texts;
  }
};

TEST_F(ReportLabelSource, CategoryAndSeriesTicksReadBackThroughTheirExpressions) {
  EXPECT_EQ(walk(graph->categoryAxis), (std::vector<std::string>{"Q1", "Q2"}));
  setExpression(6, "category + ' sum ' + string(sumforcategory)");
  ASSERT_EQ(bgrCreateLabelReport(graph), 0);
  EXPECT_EQ(walk(graph->categoryAxis), (std::vector<std::string>{"Q1 sum 20", "Q2 sum 60"}));
  EXPECT_EQ(walk(graph->seriesAxis), (std::vector<std::string>{"North", "South"}));
}

TEST_F(ReportLabelSource, NumberTicksAreWrittenBeforeTheirLabelIsRead) {
  const std::vector<std::string> labels = walk(graph->valuesAxis);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0], "0");
  EXPECT_NE(labels[1], labels[0]) << "each tick evaluated anew";
}

}  // namespace
