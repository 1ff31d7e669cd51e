// A graph with a hand-made layout, labels in the fixed-metric test face
// that show each tick itself, and a reader that lists the elements the axes
// made, for the axis drawing tests.
#pragma once

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/text/text_part.h"
#include "platform/gdi/gdi.h"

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
    dc = CreateCompatibleDC(0);
    graph->drawContext->reference = dc;
    graph->marginX = 32;
    graph->marginY = 24;
    layOut(100, 40, 240, 180);
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) {
      axis->majorTickLength = 4;
      axis->minorTickLength = 2;
      strcpy(axis->labelPart->logFont.lfFaceName, TEST_FONT_FACE);
      axis->labelPart->logFont.lfHeight = 10;
      axis->labelPart->autoSize = 0;
    }
  }
  void TearDown() override {
    bgrResetDrawContext(graph->drawContext);
    bgrSetLabelSource(nullptr);
    DeleteDC(dc);
    ScaleTest::TearDown();
  }

  // Switches to graph type `type` and builds its 3D view for the layout.
  void useType(int16_t type) {
    bgrSetGraphType(type, 0, graph);
    bgrBuildViewMatrix(graph->drawContext->view);
  }

  // Labels rotated by `escapement` tenths of a degree on every axis.
  void rotateLabels(int16_t escapement) {
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis})
      axis->labelPart->logFont.lfEscapement = escapement;
  }

  // One line per element the axes made, in the order they were made:
  //   line x1,y1 x2,y2 s<style> k<key> c<code>
  //   line3d x1,y1,z1 x2,y2,z2 s<style> c<code>
  //   quad3d|outline3d x,y,z x,y,z x,y,z x,y,z fill<n>|s<style> c<code>
  //   text|text3d "<text>" x,y[,z] a<alignment>/<vertical> box l,t,w,h [clip] [series]
  std::vector<std::string> elements(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next) {
      const std::string line = describe(static_cast<BgrElement*>(link));
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  static std::string describe(BgrElement* element) {
    std::ostringstream out;
    const auto point = [&out](const BgrPoint3D& p) { out << p.x << "," << p.y << "," << p.z << " "; };
    if (auto* line = dynamic_cast<BgrLineElement*>(element)) {
      out << "line " << line->x1 << "," << line->y1 << " " << line->x2 << "," << line->y2 << " s" << line->penStyle
          << " k" << line->depthKey;
    } else if (auto* line3d = dynamic_cast<BgrLine3DElement*>(element)) {
      out << "line3d ";
      point(line3d->from);
      point(line3d->to);
      out << "s" << line3d->penStyle;
    } else if (auto* quad = dynamic_cast<BgrQuad3DElement*>(element)) {
      out << "quad3d ";
      for (const BgrPoint3D& corner : quad->corners) point(corner);
      out << "fill" << quad->fillSelector;
    } else if (auto* outline = dynamic_cast<BgrQuadOutline3DElement*>(element)) {
      out << "outline3d ";
      for (const BgrPoint3D& corner : outline->corners) point(corner);
      out << "s" << outline->penStyle;
    } else if (auto* text = dynamic_cast<BgrTextElementBase*>(element)) {
      const char* shown = nullptr;
      text->value->getText(&shown);
      out << (text->kind() == BGR_ELEMENT_TEXT_3D ? "text3d" : "text") << " \"" << (shown ? shown : "") << "\" ";
      if (auto* flat = dynamic_cast<BgrTextElement*>(text)) out << flat->x << "," << flat->y;
      if (auto* deep = dynamic_cast<BgrText3DElement*>(text))
        out << deep->anchor.x << "," << deep->anchor.y << "," << deep->anchor.z;
      out << " a" << text->horizontalAlign << "/" << text->verticalAlign << " box " << text->boxX << ","
          << text->boxY << "," << text->boxWidth << "," << text->boxHeight;
      if (text->clipCount) out << " clip";
      if (text->series) out << " series";
      return out.str();
    }
    out << " c" << element->selectionCode;
    return out.str();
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
  HDC dc = 0;
};
