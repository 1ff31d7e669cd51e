// Graph values for the value tests: an owner object in the test's heap, a
// holder shared as an axis would share it, and short ways to make and read
// values.
#pragma once

#include <string>

#include "bgraph/text/tests/graph_text_fixture.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/value.h"
#include "format/date_time.h"

class ValueTest : public GraphTextTest {
 protected:
  void SetUp() override {
    GraphTextTest::SetUp();
    holder = shObjectNew<BgrTextPart>(heap, tag);
  }
  void TearDown() override {
    holder->shObjectDelete(SH_DELETE_FREE);
    GraphTextTest::TearDown();
  }

  // The value's text through its display format.
  static std::string text(BgrValue* value, int size = 64) {
    char buffer[256] = {};
    return value->formatText(buffer, size, 0, nullptr);
  }

  static std::string formatTextOf(const BgrTextPart* part) {
    return part && part->displayFormat.text ? part->displayFormat.text : "";
  }

  // Gives `part` a format text that does not compile, and no compiled
  // format.
  void breakFormat(BgrTextPart* part) {
    shStringAssignText("[Nonsense]", &part->displayFormat);
    shPoolFree(heap, part->compiledFormat);
    part->compiledFormat = nullptr;
  }

  static DateTimeValue date(int year, int month, int day, int hour = kNoTimePart, int minute = 0, int second = 0,
                            int32_t microseconds = 0) {
    DateTimeValue value{};
    fmtMakeDateTime(&value, year, month, day, hour, minute, second, microseconds);
    return value;
  }

  static DateTimeValue time(int hour, int minute, int second = 0, int32_t microseconds = 0) {
    DateTimeValue value{};
    fmtMakeDateTime(&value, 1900, 1, 1, hour, minute, second, microseconds);
    value.year = kNoDatePart;
    return value;
  }

  BgrDateTimeValue* dateTimeValue(const DateTimeValue& payload) {
    return shObjectNew<BgrDateTimeValue>(heap, tag, holder, &payload);
  }

  BgrTextPart* holder = nullptr;  // data type 1, "[General]"
};
