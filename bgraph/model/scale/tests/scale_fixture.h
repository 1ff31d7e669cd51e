// A graph with values the test makes and frees, for the axis scaling,
// label walk and position tests.
#pragma once

#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/number_value.h"
#include "format/date_time.h"

class ScaleTest : public GraphTest {
 protected:
  void TearDown() override {
    for (BgrValue* value : made) bgrDeleteObject(value);
    GraphTest::TearDown();
  }

  BgrValue* number(double x) { return keep(shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, x)); }

  // A date (hour < 0: without time), a time (year 0: without date) or both.
  BgrDateTimeValue* when(int year, int month, int day, int hour = -1, int minute = 0, int second = 0,
                         int32_t microseconds = 0) {
    DateTimeValue payload{};
    fmtMakeDateTime(&payload, year, month, day, hour < 0 ? kNoTimePart : hour, minute, second, microseconds);
    if (year == 0) payload.year = kNoDatePart;
    auto* value = shObjectNew<BgrDateTimeValue>(heap, graph->ownerTag, nullptr, &payload);
    keep(value);
    return value;
  }

  template <typename Value>
  Value* keep(Value* value) {
    made.push_back(value);
    return value;
  }

  static DateTimeValue payloadOf(const BgrValue* value) {
    DateTimeValue payload{};
    value->getDateTime(&payload);
    return payload;
  }

  std::vector<BgrValue*> made;
};
