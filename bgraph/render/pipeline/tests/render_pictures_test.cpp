// Whole graphs rendered at 400 x 300 in the fixed-metric test face through
// the paint entry, held to checked-in pictures: a default column graph, a
// stacked bar graph, a 3D column graph and a column graph on a logarithmic
// values axis. Texts come from fakes that show what a reader expects: tick
// values and category names as labels, series names in the legend.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bgraph/render/pipeline/tests/picture_fixture.h"

namespace {

// Tick labels as the ticks read: numbers as %g, names as they are.
class TickTexts : public BgrLabelSource {
 public:
  bool ready(BgrGraph*) override { return true; }
  int16_t setSeriesContext(int32_t, BgrGraph*) override { return 0; }
  int16_t setCategoryContext(int32_t, BgrGraph*) override { return 0; }
  BgrValue* evaluate(BgrGraph* graph, int16_t item, const BgrValue* tick, BgrTextPart* holder) override {
    std::string text = item == 3 ? "Quarter" : item == 4 ? "Units" : "";
    double number = 0;
    const char* name = nullptr;
    char buffer[32];
    if (tick && tick->getNumber(&number) == 0) {
      std::snprintf(buffer, sizeof buffer, "%g", number);
      text = buffer;
    } else if (tick && tick->getText(&name) == 0 && name) {
      text = name;
    }
    return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, holder, text.c_str());
  }
};

// The title, the axis titles, and series names in the legend.
BgrValue* graphTexts(BgrGraph* graph, int16_t item, int32_t series, int32_t) {
  const char* fixed[] = {"", "Sales", "", "Quarter", "Units"};
  const std::string text = item <= 4 ? fixed[item] : "Series " + std::to_string(series);
  return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, bgrDisplayItemPart(item, graph), text.c_str());
}

constexpr BgrLabelTexts kGraphTexts = {graphTexts};

class RenderPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    bgrSetLabelSource(&ticks);
    bgrSetLabelTexts(&kGraphTexts);
  }

  // A graph of `type` with three series over four quarters.
  void makeQuarters(int16_t type, const std::vector<std::vector<double>>& values) {
    makeGraph(type, 0, 0, BGR_LEGEND_BOTTOM);
    graph->valuesAxis->autoscale = 1;
    for (size_t s = 0; s < values.size(); ++s) {
      BgrSeries* series = bgrGraphSeries(bgrAddSeries(("Series " + std::to_string(s + 1)).c_str(), 0, graph), graph);
      for (size_t c = 0; c < values[s].size(); ++c)
        bgrSeriesAddPointText(series, 0, ("Q" + std::to_string(c + 1)).c_str(), values[s][c]);
    }
    for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) useTestFace(bgrDisplayItemPart(item, graph));
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) {
      useTestFace(axis->labelPart);
      if (axis->title) useTestFace(axis->title->format);
    }
  }

  TickTexts ticks;
  const std::vector<std::vector<double>> kSales = {{20, 35, 30, 45}, {15, 25, 40, 30}, {10, 20, 15, 25}};
};

TEST_F(RenderPictures, DefaultColumnGraph) {
  makeQuarters(6, kSales);
  expectPicture("pipeline_column.png");
}

TEST_F(RenderPictures, StackedBarGraph) {
  makeQuarters(4, kSales);
  expectPicture("pipeline_stacked_bar.png");
}

TEST_F(RenderPictures, ThreeDColumnGraph) {
  makeQuarters(7, kSales);
  expectPicture("pipeline_column_3d.png");
}

TEST_F(RenderPictures, LogarithmicValuesAxis) {
  makeQuarters(6, {{2, 30, 400, 5000}, {8, 60, 900, 2000}});
  graph->valuesAxis->scaleType = 1;
  expectPicture("pipeline_column_log.png");
}

}  // namespace
