// A label source for tests that shows each tick itself: numbers as %g,
// dates as year-month-day hour:minute, names as they are; it records each
// tick and each context it was given.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"

// Stands in for the label source of the tick walk and answers each request with plain text, so a
// test can compare whole walks as lists of strings. The walk sets a series or category context,
// then calls evaluate; both calls append to public vectors that grow until a test clears them. The
// two flags make the source refuse, either before a walk step or at the text.
class FakeLabels : public BgrLabelSource {
 public:
  bool ready(BgrGraph*) override { return available; }
  int16_t setSeriesContext(int32_t n, BgrGraph*) override {
    contexts.push_back("series " + std::to_string(n));
    return 0;
  }
  int16_t setCategoryContext(int32_t n, BgrGraph*) override {
    contexts.push_back("category " + std::to_string(n));
    return 0;
  }
  BgrValue* evaluate(BgrGraph* graph, int16_t item, const BgrValue* tick, BgrTextPart* holder) override {
    if (failText) return nullptr;
    // A null tick is a request for a title, which is answered by item number and not recorded in
    // ticks.
    std::string text = tick ? show(tick) : "Title " + std::to_string(item);
    if (tick) ticks.push_back(text);
    return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, holder, text.c_str());
  }

  static std::string show(const BgrValue* tick) {
    char buffer[64];
    double number = 0;
    DateTimeValue when{};
    const char* text = nullptr;
    // A number is tried first, then a date, and text last, so a value is shown by the first form
    // it can give.
    if (tick->getNumber(&number) == 0) {
      std::snprintf(buffer, sizeof buffer, "%g", number);
    } else if (tick->getDateTime(&when) == 0) {
      std::snprintf(buffer, sizeof buffer, "%d-%d-%d %d:%02d", when.year + 1900, when.month + 1, when.day, when.hour,
                    when.minute);
    } else {
      tick->getText(&text);
      return text ? text : "";
    }
    return buffer;
  }

  bool available = true;
  // Makes evaluate return null while ready still answers true.
  bool failText = false;
  std::vector<std::string> ticks;
  std::vector<std::string> contexts;
};
