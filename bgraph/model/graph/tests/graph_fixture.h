// A graph made in a pool heap of the test's own, with the engine's strings
// and a WIN.INI of the test's own, for the graph model tests.
#pragma once

#include <gtest/gtest.h>

#include "bgraph/model/graph/graph.h"
#include "bgraph/text/tests/graph_text_fixture.h"

class GraphTest : public GraphTextTest {
 protected:
  void SetUp() override {
    GraphTextTest::SetUp();
    graph = bgrCreateGraph(nullptr, heap, 0, 400, 300);
    ASSERT_NE(graph, nullptr);
  }
  void TearDown() override {
    bgrDestroyGraph(graph);
    GraphTextTest::TearDown();
  }

  BgrGraph* graph = nullptr;
};
