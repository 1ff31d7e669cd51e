// Object aggregates: each graph computes only the slots of the object list
// that its own expressions registered, over the rows it covers.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine_module.h"
#include "expr/aggregates/aggregate_compute.h"
#include "expr/aggregates/aggregate_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compiles a report with two graphs and three data rows, computes the aggregates of one graph at a
// time and reads the shared value slots after each step. The graphs run in the reverse of their
// slot order and over different rows, so a compute that touched the other graph's slot would show
// up as a wrong number.
constexpr const char* kSource =
    "release 6;\r\n"
    "summary(height=220)\r\n"
    "table(column=(type=char(20) name=city dbname=\"city\") column=(type=number name=area dbname=\"area\"))\r\n"
    "graph(name=areas band=summary x=\"1\" y=\"1\" height=\"100\" width=\"300\" graphtype=\"7\""
    " category=\"city\" values=\"sum(area for graph)\")\r\n"
    "graph(name=counts band=summary x=\"1\" y=\"110\" height=\"100\" width=\"300\" graphtype=\"7\""
    " category=\"city\" values=\"count(area for graph)\")\r\n"
    "data(\"Bonn\", 141, \"Kiel\", 119, \"Ulm\", 118)";

ObjectRecord* named(ReportObject* report, const char* name) {
  // The callback answers 1 for the wanted object and passes over objects without a name, which
  // strcmp could not take.
  auto same = [](ReportObject*, ObjectRecord* object, void* wanted) {
    return object->name != nullptr && std::strcmp(object->name, static_cast<const char*>(wanted)) == 0 ? 1 : 0;
  };
  return forEachObject(report, const_cast<char*>(name), same, 0);
}

double slotValue(const ReportObject* report, int slot) {
  const void* value = report->objectAggregateValues->values[slot];
  // A slot without a value reads as -1, a number that neither aggregate can give for this data.
  return value != nullptr ? *static_cast<const double*>(value) : -1;
}

TEST(ObjectAggregatesTest, EachObjectComputesItsOwnSlots) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  ASSERT_NE(report, nullptr) << error;
  TableRecord* table = report->table;
  // The aggregates run over the primary rows, so the rows of the data statement are put there
  // first.
  table->primary.rows = table->dataRows;
  table->primary.count = table->primary.capacity = table->dataRowCount;
  ObjectRecord* areas = named(report, "areas");
  ObjectRecord* counts = named(report, "counts");
  ASSERT_NE(areas, nullptr);
  ASSERT_NE(counts, nullptr);
  ASSERT_EQ(report->objectAggregates->count, 2);
  // The end row is exclusive: rows 1 and 2 are counted, which gives 2 and not 3.
  gfComputeAggregates(report, counts, 1, 3);
  ASSERT_NE(report->objectAggregateValues, nullptr);
  EXPECT_EQ(report->objectAggregateValues->values[0], nullptr) << "the other graph's slot waits for it";
  EXPECT_EQ(slotValue(report, 1), 2);
  gfComputeAggregates(report, areas, 0, 3);
  // All three areas: 141 + 119 + 118 = 378.
  EXPECT_EQ(slotValue(report, 0), 378);
  EXPECT_EQ(slotValue(report, 1), 2) << "left as the counts graph computed it";
  shPoolDestroy(report->heap);
}

}  // namespace
