// Tick labels for the graph benchmarks: each label a copy of its tick, and
// the empty text for anything else, so that axis walks and renderings run
// without a label report.
#pragma once

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"

class CopyLabels : public BgrLabelSource {
 public:
  bool ready(BgrGraph*) override { return true; }
  int16_t setSeriesContext(int32_t, BgrGraph*) override { return 0; }
  int16_t setCategoryContext(int32_t, BgrGraph*) override { return 0; }
  BgrValue* evaluate(BgrGraph* graph, int16_t, const BgrValue* tick, BgrTextPart* holder) override {
    return tick ? tick->clone() : shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, holder, "");
  }
};
