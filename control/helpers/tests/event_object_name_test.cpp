// Event object names: the name, a generated name kept by the object, "#n"
// for columns and "gridform" for the report itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/helpers/event_object_name.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "platform/kernel/clock.h"
#include "runtime/memory/pool_heap.h"

namespace {

using EventObjectNameTest = HelpersTest;

// The column comes first in the detail band and has a name; the text follows and deliberately has
// none, so the tests reach both through firstObject and next.
const char kReport[] =
    "gridform(units=1)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=long name=n dbname=\"t.n\"))\r\n"
    "column(name=amount band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\r\n"
    "text(band=detail x=\"60\" y=\"0\" width=\"50\" height=\"20\" text=\"x\")\r\n";

// Takes over the returned pool text: copies it, frees it and gives the copy, so that the
// comparisons leave nothing behind.
std::string taken(ReportObject* report, char* text) {
  std::string copy = text != nullptr ? text : "(null)";
  shPoolFree(report->heap, text);
  return copy;
}

TEST_F(EventObjectNameTest, NamesForObjectsAndColumns) {
  ReportObject* r = report(kReport);
  ASSERT_NE(r, nullptr);
  ObjectRecord* named = r->detail->firstObject;
  ObjectRecord* unnamed = named->next;
  ASSERT_EQ(unnamed->name, nullptr);
  // A name beats a column number, and a number beats a generated name. With neither an object nor
  // a number, the report's own name is expected.
  struct Case {
    ObjectRecord* object;
    int16_t column;
    const char* expected;
  };
  const Case cases[] = {
      {named, 0, "amount"},
      {named, 3, "amount"},
      {unnamed, 7, "#7"},
      {nullptr, 12, "#12"},
      {nullptr, -1, "#4294967295"},  // read as an unsigned 32-bit number
      {nullptr, 0, "gridform"},
  };
  for (const Case& c : cases) EXPECT_EQ(taken(r, gfEventObjectName(r, c.object, c.column)), c.expected);
  EXPECT_EQ(unnamed->name, nullptr) << "a column number names the object without naming it";
}

TEST_F(EventObjectNameTest, AnUnnamedObjectKeepsTheNameItIsGiven) {
  // The clock is fixed until clockRelease, so the generated name does not depend on when the test
  // runs.
  clockFix(LocalTime{2026, 1, 1, 12, 0, 0}, 5000);
  ReportObject* r = report(kReport);
  ASSERT_NE(r, nullptr);
  ObjectRecord* unnamed = r->detail->firstObject->next;
  const std::string first = taken(r, gfEventObjectName(r, unnamed, 0));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(first.rfind("obj_", 0), 0u) << first;
  ASSERT_NE(unnamed->name, nullptr);
  EXPECT_EQ(first, unnamed->name);
  // The second call must return the kept name instead of generating another.
  EXPECT_EQ(taken(r, gfEventObjectName(r, unnamed, 0)), first);
  clockRelease();
}

}  // namespace
