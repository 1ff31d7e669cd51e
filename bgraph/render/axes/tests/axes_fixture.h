// A graph with a hand-made layout and a label source that shows each tick
// itself, for the axis drawing tests.
#pragma once

#include <initializer_list>

#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/tests/fake_labels.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/model/series/series.h"

class AxesTest : public ScaleTest {
 protected:
  void SetUp() override {
    ScaleTest::SetUp();
    bgrSetLabelSource(&labels);
    layOut(100, 40, 240, 180);
  }
  void TearDown() override {
    bgrSetLabelSource(nullptr);
    ScaleTest::TearDown();
  }

  // The plot area at (x, y, width, height); the chart region around it, the
  // horizontal labels 30 pixels high below it, the vertical labels 40
  // pixels wide to its left and the depth labels 40 wide to its right.
  void layOut(int32_t x, int32_t y, int32_t width, int32_t height) {
    setArea(2, x - 60, y - 10, width + 120, height + 60);
    setArea(6, x, y + height, width, 30);
    setArea(7, x - 40, y, 40, height);
    setArea(8, x + width, y, 40, height);
    setArea(9, x, y, width, height);
    graph->plotCentreXValue = x + width / 2;
    graph->plotCentreYValue = y + height / 2;
  }

  void setArea(int n, int32_t x, int32_t y, int32_t width, int32_t height) {
    graph->layout->x[n] = x;
    graph->layout->y[n] = y;
    graph->layout->width[n] = width;
    graph->layout->height[n] = height;
  }

  void addCategories(std::initializer_list<const char*> names) {
    for (const char* name : names) bgrCategoryAddText(graph->categories, name, 0, 1);
  }

  void addSeries(std::initializer_list<const char*> names) {
    for (const char* name : names) bgrAddSeries(name, 0, graph);
  }

  // The values axis fixed to minimum..maximum in steps of `step`.
  BgrAxis* fixedValues(double minimum, double maximum, double step) {
    BgrAxis* axis = graph->valuesAxis;
    axis->autoscale = 0;
    axis->minimum = minimum;
    axis->maximum = maximum;
    axis->majorStep = step;
    return axis;
  }

  FakeLabels labels;
};
