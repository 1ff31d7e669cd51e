// A 400 x 300 graph with a fixed plot area and series the test fills, for
// the plot tests: the values axis is given its range by hand, so that
// element positions follow from the plot area alone; screen points compare
// and print.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <optional>
#include <vector>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/tests/scale_fixture.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/elements/element.h"
#include "platform/gdi/tests/canvas.h"

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << "," << p.y << ")"; }

class PlotTest : public ScaleTest {
 protected:
  void SetUp() override {
    ScaleTest::SetUp();
    graph->drawContext->reference = canvas.dc();
    graph->drawContext->target = canvas.dc();
    graph->overlap = 0.0;
    graph->spacing = 1.0;
    graph->depth = 1.0;
    plotArea(50, 40, 300, 200);
    valuesRange(0, 10);
  }

  // Area 9 of the layout; area 6 (the horizontal axis labels) as wide.
  void plotArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    BgrLayout* layout = graph->layout;
    layout->x[9] = x;
    layout->y[9] = y;
    layout->width[9] = width;
    layout->height[9] = height;
    layout->x[6] = x;
    layout->width[6] = width;
  }

  void valuesRange(double minimum, double maximum, int16_t scaleType = 0) {
    BgrAxis* axis = graph->valuesAxis;
    axis->autoscale = 0;
    axis->dataType = 2;
    axis->minimum = minimum;
    axis->maximum = maximum;
    axis->scaleType = scaleType;
  }

  // The elements of kind T made so far, in creation order.
  template <typename T>
  std::vector<T*> made() const {
    std::vector<T*> found;
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next) {
      if (T* element = dynamic_cast<T*>(link)) found.push_back(element);
    }
    return found;
  }

  // Forgets the elements made so far.
  void clearElements() { bgrResetDrawContext(graph->drawContext); }

  // A series with one point per category c01, c02, ...; an empty optional
  // leaves the point null.
  BgrSeries* series(const char* name, std::initializer_list<std::optional<double>> values) {
    BgrSeries* made = bgrGraphSeries(bgrAddSeries(name, 0, graph), graph);
    int32_t n = 0;
    for (const std::optional<double>& value : values) {
      char category[16];
      std::snprintf(category, sizeof category, "c%02d", ++n);
      bgrSeriesAddPointText(made, 0, category, value.value_or(0));
      if (!value) bgrSeriesClearPoint(n, made);
    }
    return made;
  }

  Canvas canvas{400, 300};
};
