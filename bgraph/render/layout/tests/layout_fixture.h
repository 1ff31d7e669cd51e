// A 400 x 300 graph whose texts are measured in the fixed-metric test face
// on a memory DC: display item texts and axis labels come from fakes whose
// lengths the test chooses (every tick label "88", titles as set), so that
// areas can be worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_text.h"
#include "platform/gdi/gdi.h"

class LayoutTest : public GraphTest {
 protected:
  // Axis labels: every tick "88"; axis titles (items 2..4) from `titles`.
  class FakeLabels : public BgrLabelSource {
   public:
    bool ready(BgrGraph*) override { return true; }
    int16_t setSeriesContext(int32_t, BgrGraph*) override { return 0; }
    int16_t setCategoryContext(int32_t, BgrGraph*) override { return 0; }
    BgrValue* evaluate(BgrGraph* graph, int16_t item, const BgrValue* tick, BgrTextPart* holder) override {
      const std::string text = tick ? "88" : titles[item];
      return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, holder, text.c_str());
    }
    std::map<int16_t, std::string> titles;
  };

  void SetUp() override {
    GraphTest::SetUp();
    current = this;
    bgrInstallTextDrawer();
    dc = CreateCompatibleDC(0);
    graph->drawContext->reference = dc;
    graph->drawContext->target = dc;
    bgrSetLabelSource(&labels);
    bgrSetLabelTexts(&kTexts);
    texts[1] = "Sales";
  }
  void TearDown() override {
    bgrSetLabelTexts(nullptr);
    bgrSetLabelSource(nullptr);
    current = nullptr;
    DeleteDC(dc);
    GraphTest::TearDown();
  }

  // The graph as a rendering finds it: `type` with `series` series of
  // `categories` points each, the size, margins and test face throughout.
  void makeGraph(int16_t type, int32_t series, int32_t categories, int16_t legendPosition, int32_t width = 400,
                 int32_t height = 300) {
    bgrSetGraphType(type, 0, graph);
    for (int32_t s = 1; s <= series; ++s) {
      const std::string name = "Series " + std::to_string(s);
      BgrSeries* made = bgrGraphSeries(bgrAddSeries(name.c_str(), 0, graph), graph);
      for (int32_t c = 1; c <= categories; ++c)
        bgrSeriesAddPointText(made, 0, ("C" + std::to_string(c)).c_str(), 10.0 * c);
    }
    graph->legend->position = legendPosition;
    graph->width = width;
    graph->height = height;
    graph->marginX = static_cast<int32_t>(std::trunc(width * 0.08 + 0.5));
    graph->marginY = static_cast<int32_t>(std::trunc(height * 0.08 + 0.5));
    BgrAxis* values = graph->valuesAxis;
    values->autoscale = 0;
    values->minimum = 0;
    values->maximum = 100;
    values->majorStep = 50;
    bgrAutoscaleAxes(graph);
    for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) useTestFace(bgrDisplayItemPart(item, graph));
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) useTestFace(axis->labelPart);
    useTestFace(graph->axisTextPart);
  }

  static void useTestFace(BgrTextPart* part) {
    if (part) strcpy(part->logFont.lfFaceName, TEST_FONT_FACE);
  }

  // Display items: 1 title, 8 legend entries, 9 pie labels; texts[item].
  static BgrValue* fakeText(BgrGraph* graph, int16_t item, int32_t, int32_t) {
    ++current->textsMade[item];
    if (current->duringText) {
      auto once = std::move(current->duringText);
      current->duringText = nullptr;
      once();
    }
    auto found = current->texts.find(item);
    if (found == current->texts.end()) return nullptr;
    return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, bgrDisplayItemPart(item, graph),
                                       found->second.c_str());
  }

  // Renderings so far: each asks for the title text once to lay it out and
  // once to show it.
  int renderings() { return textsMade[1] / 2; }

  static constexpr BgrLabelTexts kTexts = {fakeText};
  static inline LayoutTest* current = nullptr;

  HDC dc = 0;
  FakeLabels labels;
  std::map<int16_t, int> textsMade;     // display item: texts asked for
  std::function<void()> duringText;  // run inside the next text asked for
  std::map<int16_t, std::string> texts{{8, "LLLLLLLL"}, {9, "PPPP"}};
};
