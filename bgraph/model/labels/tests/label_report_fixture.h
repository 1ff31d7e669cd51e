// A graph drawn for a live report control under the control tests'
// recording parent, with a responder that counts message boxes, for the
// label report tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/text/text_attributes.h"
#include "control/api/item_getters.h"
#include "control/notify/notify_codes.h"
#include "control/window/tests/control_window_fixture.h"
#include "platform/responder.h"
#include "runtime/memory/pool_heap.h"

class CountingResponder : public Responder {
 public:
  int messageBox(HWND, const std::string&, const std::string&, UINT) override {
    ++boxes;
    return 1;
  }
  int boxes = 0;
};

class LabelReportTest : public ControlWindowTest {
 protected:
  LabelReportTest() : scoped(responder) {
    owner = control(threeRows());
    heap = shPoolCreate(0);
    graph = bgrCreateGraph(nullptr, heap, owner, 400, 300);
  }
  ~LabelReportTest() override {
    bgrDestroyGraph(graph);
    shPoolDestroy(heap);
  }

  void setExpression(int16_t item, const std::string& expression) {
    bgrSetLabelExpression(expression.c_str(), bgrDisplayItemPart(item, graph));
  }

  // The text of display item `item` in the label report's row, the report
  // brought up to date first as a rendering does.
  std::string label(int16_t item) {
    EXPECT_EQ(bgrCreateLabelReport(graph), 0);
    return cell(bgrLabelColumn(item, graph));
  }

  // The text of `column` in the label report's row.
  std::string cell(int16_t column) {
    HWND window = 0;
    EXPECT_EQ(bgrLabelReportWindow(&window, graph), 0);
    char text[512] = "";
    gfApiGetItemString(window, 1, column, text, static_cast<int>(sizeof text));
    return text;
  }

  // The number in `column` of the label report's row.
  double cellNumber(int16_t column) {
    double number = -99;
    gfApiGetItemNumber(graph->labelReport, 1, column, &number, 0, 0);
    return number;
  }

  int itemErrorsHeard() const {
    int count = 0;
    for (const Notification& n : heard) count += n.control == owner && n.code == GFN_ITEMERROR ? 1 : 0;
    return count;
  }

  CountingResponder responder;
  ScopedResponder scoped;
  HWND owner = 0;
  PoolHeap* heap = nullptr;
  BgrGraph* graph = nullptr;
};

